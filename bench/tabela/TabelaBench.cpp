// Price-list generation ("Consultar") and price variation ("Calcular") of 300 products:
// statements and time of the row-by-row reference and of the batched path, directly and
// through the latency proxy (delay per direction given in ms).
// Needs the server of scripts/db.sh (VORTAN_TEST_DB_* select it); builds its own databases.
#include "Database.h"
#include "GeraTabela.h"
#include "LatencyProxy.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "Udm.h"
#include "VariacaoTabela.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <memory>

namespace {
// Replaces %1 in both databases' inserts: products 20001 to 20300.
constexpr int kProdutos = 300;

// List 40 for SP: 300 products, half with MVA in SP; representative 7 (pricing fixture)
// with customer 1015 (special taxation) as the special-conditions customer.
void preparaPedidos(TestDatabase& db)
{
    // Only even seq get an SP substitution row (150 products), with Beneficio43sp on each multiple
    // of 4. Every fifth product is exempt from the promoter cost. The tabela_RelRep row links
    // representative 7 to list 40, which consulta and variacao query.
    db.runFile(sourcePath(QStringLiteral("tests/pricing/fixture.sql")));
    db.run(QStringLiteral(
               "INSERT INTO uf (id, sigla, nome) VALUES (35, 'SP', 'São Paulo');"
               "INSERT INTO tabela (id, codigo_produto, produto, classificacao_fiscal, un, c1, c2, c3, c4, l1, l2, l3, "
               "l4, custofixo, pis, cofins, frete, icms, ipi, custo, CustoTTD01, UsaTTD, versao, ativo, "
               "sequenciaTabela, quantidade, uf, ProdutoIsentaCustoPromotor) SELECT 40, 20000 + seq, CONCAT('Produto ', "
               "seq), '19021900', 'CX', 5, 4, 3, 2, 10, 8, 6, 4, 3, 1.65, 7.6, 2, 12, seq MOD 3, 10 + seq / 10, 8 + seq "
               "/ 10, seq MOD 2, 12, 1, seq, 12, 'SP', seq MOD 5 = 0 FROM seq_1_to_%1;"
               "INSERT INTO substituicao_tributaria2 (CODIGO, UF, MVA, Beneficio43sp) SELECT 20000 + seq, 'SP', 30 + seq "
               "MOD 20, seq MOD 4 = 0 FROM seq_1_to_%1 WHERE seq MOD 2 = 0;"
               "INSERT INTO tabela_RelRep (CODIGO_REP, CODIGO_TABELA, DESCRICAO) VALUES (7, 40, 'SP - Bench');")
               .arg(kProdutos));
}

// Version 12 has all 300 products, and version 13 leaves out each seq divisible by 10, so there
// are 570 item rows. Version 13's L1 is 10 + seq mod 3, so a third of the products keep version
// 12's L1 of 10.
void preparaErp(TestDatabase& db)
{
    db.run(QStringLiteral(
               "INSERT INTO Familias (ID, Familia) VALUES (1, 'F'); INSERT INTO GrupoProduto (Id, Grupo) VALUES (1, "
               "'G'); INSERT INTO TipoProduto (ID, Tipo) VALUES (1, 'V'); INSERT INTO ClassificacaoFiscal (ID, "
               "ClassificacaoFiscal) VALUES (1, 19021900);"
               "INSERT INTO Produto (ID, Produto, fk_Familias_ID, fk_GrupoProduto_id, fk_ClassificacaoFiscal_ID) "
               "SELECT 20000 + seq, CONCAT('Produto ', seq), 1, 1, 1 FROM seq_1_to_%1;"
               "INSERT INTO TabelaPreco (id, Descricao, Estado, UsaTTD01) VALUES (1, 'SC', 'SC', 1);"
               "INSERT INTO TabelaVersao (id, descricao) VALUES (12, 'V12'), (13, 'V13');"
               "INSERT INTO TabelaItens (fk_TabelaPreco_ID, fk_TabelaVersao, fk_Produto_ID, C1, L1, custo, custoTTD01, "
               "custofixo, icms, Pis, cofins, Frete) SELECT 1, v.v, 20000 + seq, 5, 10 + (v.v - 12) * (seq MOD 3), "
               "10 + seq / 10, seq MOD 2 * 8, 3, 12, 1.65, 7.6, 2 FROM seq_1_to_%1 CROSS JOIN (SELECT 12 AS v UNION "
               "SELECT 13) v WHERE v.v = 12 OR seq MOD 10 <> 0;")
               .arg(kProdutos));
}

// The same scheme as the price-list benchmark: with atraso 0 there is no proxy, and the caller's
// pointer keeps the proxy alive.
ConnectionProfile perfil(const ConnectionProfile& base, int atraso, std::unique_ptr<LatencyProxy>& proxy)
{
    ConnectionProfile p = base;
    if (atraso > 0) {
        proxy = std::make_unique<LatencyProxy>(p.host, quint16(p.port), atraso);
        p.host = QStringLiteral("127.0.0.1");
        p.port = proxy->port();
    }
    return p;
}

// statements counts the order database, statementsExt the back office, and ms the wall time in
// milliseconds.
struct Medida {
    quint64 statements = 0;
    quint64 statementsExt = 0;
    qint64 ms = 0;
};

// Each call opens a new connection, and with it a new proxy. The count and the clock start only
// after open, so connecting is not measured. The final read of the rows is included.
Medida consulta(const TestDatabase& pedidos, ModoGeracao modo, int atraso)
{
    std::unique_ptr<LatencyProxy> proxy;
    Database db(QStringLiteral("bench-tabela"));
    db.setProfile(perfil(pedidos.profile(), atraso, proxy));
    db.afterConnect = MyConnection1AfterConnect;
    db.open();
    OpcoesTabela o;
    o.Tabela = 40;
    o.Descricao = QStringLiteral("SP - Bench");
    // Turns on the special-conditions path with customer 1015, the one with special taxation.
    o.CondicoesEspeciais = true;
    o.ClienteCondicoesEspeciais = 1015;
    o.CE.PorcClienteAcrescimoTabela = 2;
    o.CE.ReducaoFrete = 1;
    TGeraTabela gerador(db, {7, 2, 0.5}, modo);
    MessageRecorder silencio;
    const quint64 antes = db.statementCount();
    QElapsedTimer t;
    t.start();
    gerador.Consulta(o);
    // The screen then shows the rows.
    db.query(QStringLiteral("select * from TempTabela where IdRep = :i order by id"), {{"i", 7}});
    // Consultar uses one connection, so statementsExt is 0.
    return {db.statementCount() - antes, 0, t.elapsed()};
}

// Each database gets its own proxy at the same delay, so back-office statements pay the latency
// too.
Medida variacao(const TestDatabase& pedidos, const TestDatabase& erp, ModoGeracao modo, int atraso)
{
    std::unique_ptr<LatencyProxy> proxy;
    std::unique_ptr<LatencyProxy> proxyExt;
    Database db(QStringLiteral("bench-variacao"));
    db.setProfile(perfil(pedidos.profile(), atraso, proxy));
    db.afterConnect = MyConnection1AfterConnect;
    db.open();
    Database ext(QStringLiteral("bench-variacao-ext"));
    ext.setProfile(perfil(erp.profile(), atraso, proxyExt));
    ext.open();
    TCalculaVariacao calculo(db, ext, 7, modo);
    MessageRecorder silencio;
    const quint64 antes = db.statementCount();
    const quint64 antesExt = ext.statementCount();
    QElapsedTimer t;
    t.start();
    // List 1 and versions 12 and 13 are the ones preparaErp inserted.
    calculo.CalculaVariacao({1, 12, 13, 1});
    // Reads the filtered result as the screen would, and this read is counted.
    db.query(QString::fromLatin1(TCalculaVariacao::kSqlFiltrada));
    return {db.statementCount() - antes, ext.statementCount() - antesExt, t.elapsed()};
}

// Flushes after each line so a figure appears before the next, possibly slow, run starts.
void figura(const char* nome, double valor, const char* unidade)
{
    std::printf("figure: %s = %g %s\n", nome, valor, unidade);
    std::fflush(stdout);
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestDatabase pedidos(QStringLiteral("order"));
    preparaPedidos(pedidos);
    TestDatabase erp(QStringLiteral("erp"));
    preparaErp(erp);

    // The row-by-row reference runs only at 0 ms.
    const Medida ref = consulta(pedidos, ModoGeracao::PorChamada, 0);
    figura("Consultar statements, row by row", double(ref.statements), "statements");
    figura("Consultar time, row by row, 0 ms", double(ref.ms), "ms");
    for (int atraso : {0, 25}) {
        const Medida m = consulta(pedidos, ModoGeracao::EmLote, atraso);
        figura("Consultar statements, batched", double(m.statements), "statements");
        std::printf("figure: Consultar time, batched, %d ms each way = %lld ms\n", atraso, (long long)m.ms);
    }

    const Medida vref = variacao(pedidos, erp, ModoGeracao::PorChamada, 0);
    figura("Calcular statements, row by row (main + back office)", double(vref.statements + vref.statementsExt),
           "statements");
    figura("Calcular time, row by row, 0 ms", double(vref.ms), "ms");
    // One round trip per statement: at 25 ms each way the reference takes about 50 ms x its
    // statements (Consultar's would take over ten minutes, so only Calcular's is run).
    std::printf("figure: Calcular time, row by row, 25 ms each way = %lld ms\n",
                (long long)variacao(pedidos, erp, ModoGeracao::PorChamada, 25).ms);
    // The batched path runs at three delays. The back-office share is printed separately to show
    // how much of the total it takes.
    for (int atraso : {0, 25, 50}) {
        const Medida m = variacao(pedidos, erp, ModoGeracao::EmLote, atraso);
        figura("Calcular statements, batched (main + back office)", double(m.statements + m.statementsExt),
               "statements");
        figura("Calcular statements on the back office, batched", double(m.statementsExt), "statements");
        std::printf("figure: Calcular time, batched, %d ms each way = %lld ms\n", atraso, (long long)m.ms);
    }
    return 0;
}
