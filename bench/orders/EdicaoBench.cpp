// Editing, deleting and duplicating a saved order of 1, 20 and 200 items (3 gifts, 2
// exchanges): statements per action on the main connection and time at 20 ms added each
// way, beside the copies made one row at a time (the reference the tests compare with).
// Needs the server of scripts/db.sh (VORTAN_TEST_DB_* select it); builds its own databases.
#include "CabecalhoPedido.h"
#include "Database.h"
#include "EdicaoPedido.h"
#include "EdicaoReferencia.h"
#include "ItensTemp.h"
#include "LatencyProxy.h"
#include "MedidaPedidos.h"
#include "MessageRecorder.h"
#include "Session.h"
#include "TestDatabase.h"
#include "Udm.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>
#include <tuple>

namespace {
// Every timed connection goes through a proxy with this latency. Set-up and clean-up use the
// direct connection.
constexpr int kLatenciaMs = 20;
// List 9 gets this many products, 20001 to 20200, which is enough for the largest order of 200
// items.
constexpr int kProdutos = 200;

// A saved order of `itens` products of list 9 with 3 gifts and 2 exchanges, written directly.
qint64 criaPedido(Database& db, int itens, const char* status = "G")
{
    // The status is bound, so the same insert makes both saved ("G") and transmitted ("E") orders.
    // `lastInsertId` gives the new order's id for the child rows.
    const qint64 id = db.query(QStringLiteral(
                                   "insert into pedido (id_cliente, total, desconto, liquido, tipo_pagamento, "
                                   "codigo_prazo, verba, comissao, porcentagem_comissao, observacao, email_nfe, "
                                   "data_emissao, status, id_representante, FreteContaCliente, IdTransportadoraFob, "
                                   "TransportadoraFob, ManterPorcFrete, VlFreteFob) values (1001, 1000, 10, 990, 2, 2, "
                                   "25, 30, 3, 'bancada', 'nfe@revenda.com.br', '2026-01-05', :s, 7, 1, 14, "
                                   "'Transportadora Quatorze', 1.25, 12)"),
                               {{"s", QString::fromLatin1(status)}})
                          .lastInsertId()
                          .toLongLong();
    // One `INSERT … SELECT` over `seq_1_to_n` adds n items, products 20000 + seq, all of list 9.
    db.execute(QStringLiteral(
                   "insert into itens_pedido (id_pedido, codigo_produto, tabela, codigo_item_tabela, quantidade, valor, "
                   "valor_desconto, porcentagem, p_comissao_subordinada, verba, custo, custo_fixo, icms, pis, cofins, "
                   "frete, promotor, desconto, p_desc_boleto, lucro, p_lucro, juros, bonificado, BasePisCofins, "
                   "UsaTTD, classificacaoFiscal, ipi, vlIpi, VlSubTributaria) select :id, 20000 + seq, 9, 1, 3, "
                   "10 + seq / 10, 10 + seq / 10, 5, 0.5, 0.3, 8, 3, 12, 1.65, 7.6, 2, 2, 0, 0, 1.2, 10, 1.5, 0, "
                   "30, 0, 19021900, 0, 0, 1.1 from seq_1_to_%1")
                   .arg(itens),
               {{"id", id}});
    // The gift products 29999, 29998 and 29997 and the exchange product 1201 are the extra rows
    // `main` adds to list 9.
    db.execute(QStringLiteral("insert into brinde (id_pedido, codigo_produto, quantidade, valor, UsaTTD) values "
                              "(:id, 29999, 2, 4.75, 0), (:id, 29998, 1, 3.5, 0), (:id, 29997, 4, 1.25, 0)"),
               {{"id", id}});
    db.execute(QStringLiteral("insert into troca (id_pedido, codigo_produto, motivo_troca, quantidade) values "
                              "(:id, 1201, 1, 2), (:id, 1201, 2, 3)"),
               {{"id", id}});
    return id;
}

// Empties the three work tables through the connection it is given. `main` uses the direct one, so
// these deletes stay out of the counts on `db`.
void limpaTrabalho(Database& db)
{
    db.execute(QStringLiteral("delete from temp_itens_pedido"));
    db.execute(QStringLiteral("delete from temp_brinde"));
    db.execute(QStringLiteral("delete from temp_troca"));
}

// A negative `ms` marks a figure with no time of its own, such as the transaction count, and
// prints "-".
void linha(const char* acao, int itens, const Medida& m)
{
    if (m.ms < 0)
        std::printf("%-44s %6d %12llu %10s\n", acao, itens, static_cast<unsigned long long>(m.statements), "-");
    else
        std::printf("%-44s %6d %12llu %10.1f\n", acao, itens, static_cast<unsigned long long>(m.statements), m.ms);
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MessageRecorder silencio;
    TestDatabase banco(QStringLiteral("order"));
    CarregaFixturesPedido(banco);
    // Only `%1` is a placeholder here. It sets the number of list products, 20001 to 20200.
    banco.run(QStringLiteral(
                  "INSERT INTO tabela (id, codigo_produto, produto, classificacao_fiscal, un, custofixo, pis, cofins, "
                  "frete, icms, custo, versao, ativo, tipo, familia, sequenciaTabela) SELECT 9, 20000 + seq, "
                  "CONCAT('Produto D''', seq), '19021900', 'CX', 3, 1.65, 7.6, 2, 12, 8, 12, 1, 1, 'massas', seq FROM "
                  "seq_1_to_%1;"
                  "INSERT INTO tabela (id, codigo_produto, produto, classificacao_fiscal, un, custofixo, pis, cofins, "
                  "frete, icms, custo, versao, ativo, tipo, familia, sequenciaTabela) VALUES "
                  "(9, 29999, 'Brinde 1', '19021900', 'UN', 3, 1.65, 7.6, 2, 12, 4, 12, 1, 3, 'Brindes', 999), "
                  "(9, 29998, 'Brinde 2', '19021900', 'UN', 3, 1.65, 7.6, 2, 12, 4, 12, 1, 3, 'Brindes', 998), "
                  "(9, 29997, 'Brinde 3', '19021900', 'UN', 3, 1.65, 7.6, 2, 12, 4, 12, 1, 3, 'Brindes', 997), "
                  "(9, 1201, 'Troca', '19021900', 'CX', 3, 1.65, 7.6, 2, 12, 4, 12, 1, 1, 'massas', 996);"
                  "INSERT INTO tabela_RelRep (CODIGO_REP, CODIGO_TABELA, DESCRICAO) VALUES (7, 9, 'Bancada');"
                  "INSERT INTO representante (id, nome) VALUES (7, 'Representante 7');")
                  .arg(kProdutos));

    Sessao s;
    s.codigoRep = 7;
    s.ManterPorcentagemFrete = 1.25;

    // Used for set-up and clean-up only. Its statements are not counted on `db`, which holds the
    // measured figures.
    Database direto(QStringLiteral("bench-edicao-direto"));
    direto.setProfile(banco.profile());
    direto.afterConnect = MyConnection1AfterConnect;
    direto.open();

    LatencyProxy proxy(banco.profile().host, quint16(banco.profile().port), kLatenciaMs);
    const ConnectionProfile p = PeloProxy(banco, proxy);
    // The connection every measure is taken on, through the proxy.
    Database db(QStringLiteral("bench-edicao"));
    db.setProfile(p);
    db.afterConnect = MyConnection1AfterConnect;
    db.open();

    std::printf("Editing, deleting and duplicating a saved order at %d ms added each way (3 gifts, 2 exchanges)\n",
                kLatenciaMs);
    std::printf("%-44s %6s %12s %10s\n", "action", "items", "statements", "ms");
    // The 20-item measures, printed last as the headline figures.
    std::tuple<Medida, Medida, Medida, Medida, Medida, Medida, Medida> figuras;
    // New screen objects for each size, so no state from one order size carries into the next.
    for (int n : {1, 20, 200}) {
        EstadoPedido e;
        CabecalhoPedido cab(e, s, db);
        ItensTemp temp(db, s.codigoRep);
        EdicaoPedido edicao(e, s, cab, temp, db);
        cab.CarregaTabelasPrecos();

        // Editing: the whole click, and its transaction from START to COMMIT.
        limpaTrabalho(direto);
        // A fresh saved order before each measure, so each action starts from the same rows.
        qint64 id = criaPedido(direto, n);
        quint64 inicio = 0;
        // Gets only a statement count, from the hook. The -1 time makes `linha` print "-".
        Medida transacao{0, -1};
        // The hook records the count at step 0 and, at step 5, stores the count since then plus
        // one. The captured `inicio` is shared with the delete hook below.
        edicao.AntesDoPasso = [&](int passo) {
            if (passo == 0)
                inicio = db.statementCount();
            if (passo == 5)
                transacao.statements = db.statementCount() - inicio + 1;
        };
        const Medida edita = mede(db, [&] {
            if (!edicao.EditaPedido(id))
                std::printf("edit failed: %s\n", qPrintable(silencio.texts().join(u'|')));
        });
        // Cleared so that later calls, such as the copies and the duplicate, do not overwrite
        // `inicio` or `transacao`.
        edicao.AntesDoPasso = {};
        linha("EditaPedido (click)", n, edita);
        linha("  its transaction, START to COMMIT", n, transacao);

        // The same copies one row at a time, as the screen made them before.
        limpaTrabalho(direto);
        id = criaPedido(direto, n);
        const Medida umAUm = mede(db, [&] {
            Transaction t(db);
            referencia::CarregaItensEdicao(db, id, 1.5);
            referencia::CarregaTrocasEdicao(db, id, s.codigoRep);
            referencia::CarregaBrindesEdicao(db, id, s.codigoRep);
            t.commit();
        });
        linha("  copies one row at a time (reference)", n, umAUm);
        // The set-based copies read the order id from the state, so it is set first. The work
        // tables are emptied again because the reference pass just filled them.
        e.IdPedidoEdicao = id;
        limpaTrabalho(direto);
        const Medida emConjunto = mede(db, [&] {
            Transaction t(db);
            edicao.CarregaItensEdicao();
            edicao.CarregaTrocasEdicao();
            edicao.CarregaBrindesEdicao();
            t.commit();
        });
        linha("  copies set-based", n, emConjunto);

        // Deleting after the question, answered Yes.
        silencio.answers.enqueue(true);
        Medida exclui;
        edicao.AntesDoPasso = [&](int passo) {
            if (passo == 0)
                inicio = db.statementCount();
            if (passo == 5)
                exclui.statements = db.statementCount() - inicio + 1;
        };
        // Only the time is taken from `mede`. The statement count comes from the hook's step 0 to
        // step 5 span.
        exclui.ms = mede(db, [&] { edicao.Exclui(id, QStringLiteral("G")); }).ms;
        edicao.AntesDoPasso = {};
        linha("ExcluiPedido (after Yes)", n, exclui);

        // Duplicating a transmitted order, and the same copy one row at a time.
        id = criaPedido(direto, n, "E");
        const Medida duplica = mede(db, [&] { edicao.DuplicaPedido(id); });
        linha("DuplicaPedido", n, duplica);
        const Medida duplicaUmAUm = mede(db, [&] {
            Transaction t(db);
            referencia::DuplicaPedido(db, id);
            t.commit();
        });
        linha("  one row at a time (reference)", n, duplicaUmAUm);

        // Keeps the 20-item measures for the headline figures printed after the loop.
        if (n == 20)
            figuras = {edita, transacao, umAUm, emConjunto, exclui, duplica, duplicaUmAUm};
    }
    // Has to match the size stored above.
    const int n = 20;
    const auto& [edita, transacao, umAUm, emConjunto, exclui, duplica, duplicaUmAUm] = figuras;
    std::printf("figure: edit transaction statements, %d items = %llu statements\n", n,
                static_cast<unsigned long long>(transacao.statements));
    std::printf("figure: edit click statements, %d items = %llu statements\n", n,
                static_cast<unsigned long long>(edita.statements));
    std::printf("figure: edit time at 20 ms, %d items = %.1f ms\n", n, edita.ms);
    std::printf("figure: edit copies one by one statements, %d items = %llu statements\n", n,
                static_cast<unsigned long long>(umAUm.statements));
    std::printf("figure: edit copies one by one time at 20 ms, %d items = %.1f ms\n", n, umAUm.ms);
    std::printf("figure: edit copies set-based statements, %d items = %llu statements\n", n,
                static_cast<unsigned long long>(emConjunto.statements));
    std::printf("figure: edit copies set-based time at 20 ms, %d items = %.1f ms\n", n, emConjunto.ms);
    std::printf("figure: delete statements, %d items = %llu statements\n", n,
                static_cast<unsigned long long>(exclui.statements));
    std::printf("figure: delete time at 20 ms, %d items = %.1f ms\n", n, exclui.ms);
    std::printf("figure: duplicate statements, %d items = %llu statements\n", n,
                static_cast<unsigned long long>(duplica.statements));
    std::printf("figure: duplicate time at 20 ms, %d items = %.1f ms\n", n, duplica.ms);
    std::printf("figure: duplicate one by one statements, %d items = %llu statements\n", n,
                static_cast<unsigned long long>(duplicaUmAUm.statements));
    std::printf("figure: duplicate one by one time at 20 ms, %d items = %.1f ms\n", n, duplicaUmAUm.ms);
    return 0;
}
