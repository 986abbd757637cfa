#pragma once

// What the order benchmarks share: an action's statements and time, the `figure:` line, the
// order database with its fixtures, and a profile through the latency proxy.
#include "Database.h"
#include "LatencyProxy.h"
#include "TestDatabase.h"

#include <QElapsedTimer>

#include <cstdio>
#include <functional>

struct Medida {
    double statements = 0;
    double ms = 0;
};

// Mean statements on `db` and milliseconds of `vezes` runs of `acao`.
inline Medida mede(Database& db, const std::function<void()>& acao, int vezes = 1)
{
    const quint64 antes = db.statementCount();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < vezes; ++i)
        acao();
    return {double(db.statementCount() - antes) / vezes, double(t.elapsed()) / vezes};
}

inline void figura(const char* nome, double valor, const char* unidade)
{
    std::printf("figure: %s = %.1f %s\n", nome, valor, unidade);
}

// The pricing and order fixtures every order benchmark starts from.
inline void CarregaFixturesPedido(TestDatabase& banco)
{
    banco.runFile(sourcePath(QStringLiteral("tests/pricing/fixture.sql")));
    banco.runFile(sourcePath(QStringLiteral("tests/orders/fixture.sql")));
}

// `n` products on price list 9 (codes 20001…), with their ST row for PR and their weight.
inline void CarregaProdutosLista(TestDatabase& banco, int n)
{
    banco.run(QStringLiteral(
                  "INSERT INTO tabela (id, codigo_produto, produto, classificacao_fiscal, un, c1, c2, c3, c4, l1, l2, "
                  "l3, l4, custofixo, pis, cofins, frete, icms, ipi, custo, CustoTTD01, UsaTTD, versao, ativo, tipo, "
                  "familia, sequenciaTabela) SELECT 9, 20000 + seq, CONCAT('Produto ', seq), '19021900', 'CX', 5, 4, "
                  "3, 2, 10, 8, 6, 4, 3, 1.65, 7.6, 2, 12, seq MOD 3, 10 + seq / 10, 8 + seq / 10, seq MOD 2, 12, 1, "
                  "1, 'massas', seq FROM seq_1_to_%1;"
                  "INSERT INTO substituicao_tributaria2 (CODIGO, UF, MVA, Beneficio43sp) SELECT 20000 + seq, 'PR', "
                  "35, 0 FROM seq_1_to_%1;"
                  "INSERT INTO Produto (Codigo, Descricao, un, peso, Volume) SELECT 20000 + seq, 'Produto', 'CX', "
                  "seq MOD 7 + 1, 0.01 FROM seq_1_to_%1;")
                  .arg(n));
}

// `banco`'s profile, reached through `proxy`.
inline ConnectionProfile PeloProxy(const TestDatabase& banco, const LatencyProxy& proxy)
{
    ConnectionProfile p = banco.profile();
    p.host = QStringLiteral("127.0.0.1");
    p.port = proxy.port();
    return p;
}
