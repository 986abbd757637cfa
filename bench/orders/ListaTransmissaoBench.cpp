// The order list page and transmission: statements (order connection / back office) and time
// per action at 20 ms added each way, for orders of 20 items, 3 gifts and 2 exchanges; the
// transmission also statement by statement as the old screen sent it, for comparison.
// Needs the server of scripts/db.sh (VORTAN_TEST_DB_* select it); builds its own databases.
#include "Database.h"
#include "LatencyProxy.h"
#include "MedidaPedidos.h"
#include "ListaPedidos.h"
#include "MessageRecorder.h"
#include "SaldoVerba.h"
#include "Session.h"
#include "TestDatabase.h"
#include "TransmissaoPedidos.h"
#include "Udm.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

namespace {
// Delay the proxy adds in each direction to every statement's round trip.
constexpr int kLatenciaMs = 20;
// Representative owning orders 45001..45020 of the fixture insert.
constexpr int kRep = 45;
// Runs averaged per action.
constexpr int kVezes = 5;

// Means per run of statements on the order connection, statements on the back office and
// milliseconds.
struct MedidaDupla {
    double principal = 0;
    double retaguarda = 0;
    double ms = 0;
};

// Mean of `vezes` runs; `prepara` runs before each, outside the measure.
MedidaDupla mede(Database& db, Database& ext, const std::function<void()>& acao, const std::function<void()>& prepara = {},
            int vezes = kVezes)
{
    // Sums over all runs, divided by vezes at the end; vezes must be above zero.
    MedidaDupla m;
    for (int i = 0; i < vezes; ++i) {
        // prepara runs before the counters and the timer are read, so neither its statements on db
        // or ext nor its time count.
        if (prepara)
            prepara();
        const quint64 a = db.statementCount(), b = ext.statementCount();
        QElapsedTimer t;
        t.start();
        acao();
        m.ms += double(t.elapsed());
        m.principal += double(db.statementCount() - a);
        m.retaguarda += double(ext.statementCount() - b);
    }
    // Turns sums into means: 10 statements over 5 runs prints 2.0.
    m.principal /= vezes;
    m.retaguarda /= vezes;
    m.ms /= vezes;
    return m;
}

void linha(const char* acao, const MedidaDupla& m)
{
    // Widths match the header printed before the table.
    std::printf("%-52s %8.1f %8.1f %10.1f\n", acao, m.principal, m.retaguarda, m.ms);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MessageRecorder silencio;
    TestDatabase banco(QStringLiteral("order"));
    CarregaFixturesPedido(banco);
    // Ten saved and ten transmitted orders of 20 items, 3 gifts and 2 exchanges each.
    banco.run(QStringLiteral(
        "INSERT INTO pedido (id, id_cliente, status, id_representante, codigo_prazo, total, liquido, verba, "
        "tipo_pagamento, data_emissao) SELECT 45000 + seq, 1001, IF(seq <= 10, 'G', 'E'), %1, 2, 1000, 1000, 10, 2, "
        "'2026-03-01' FROM seq_1_to_20;"
        "INSERT INTO itens_pedido (id_pedido, codigo_produto, tabela, quantidade, valor) SELECT 45000 + a.seq, "
        "500 + b.seq, 1, 1, 50 FROM seq_1_to_20 a, seq_1_to_20 b;"
        "INSERT INTO brinde (id_pedido, codigo_produto, quantidade, valor) SELECT 45000 + seq, 506, 2, 1.5 FROM "
        "seq_1_to_20 UNION ALL SELECT 45000 + seq, 509, 1, 2 FROM seq_1_to_20 UNION ALL SELECT 45000 + seq, 501, 1, "
        "3 FROM seq_1_to_20;"
        "INSERT INTO troca (id_pedido, codigo_produto, motivo_troca, quantidade) SELECT 45000 + seq, 1201, 1, 2 FROM "
        "seq_1_to_20 UNION ALL SELECT 45000 + seq, 1201, 2, 1 FROM seq_1_to_20;")
                  .arg(kRep));
    // Back-office database, read through ext by the balance statements.
    TestDatabase erp(QStringLiteral("erp"));

    Sessao s;
    s.codigoRep = kRep;
    s.versaoAtual = QStringLiteral("1.0");

    // Direct connection outside the proxy: the reset runs without added delay and its statements
    // never touch db's or ext's counters.
    Database direto(QStringLiteral("bench-lista-direto"));
    direto.setProfile(banco.profile());
    direto.open();
    // Puts orders 45001..45010 back to 'G' and the rest to 'E', so every run transmits the same
    // saved orders instead of finding none left after the first.
    auto restaura = [&] {
        direto.execute(QStringLiteral("update pedido set status = IF(id <= 45010, 'G', 'E') where id_representante = "
                                      ":i"),
                       {{"i", kRep}});
    };

    LatencyProxy proxy(banco.profile().host, quint16(banco.profile().port), kLatenciaMs);
    const ConnectionProfile p = PeloProxy(banco, proxy);
    Database db(QStringLiteral("bench-lista"));
    db.setProfile(p);
    db.afterConnect = MyConnection1AfterConnect;
    db.open();
    // The back office goes through the same proxy, so its statements pay the same delay.
    const ConnectionProfile pe = PeloProxy(erp, proxy);
    Database ext(QStringLiteral("bench-lista-erp"));
    ext.setProfile(pe);
    ext.open();

    ListaPedidos lista(db, kRep);
    TransmissaoPedidos t(db, s);
    // What the screen does after the transaction: the list, then the balance.
    auto atualiza = [&] {
        // Same order as the screen: list first, then the balance on both connections.
        lista.Abre();
        CalculaTotaisPedidos(db, ext, kRep);
    };

    const MedidaDupla abre = mede(db, ext, [&] { lista.Abre(); });
    // Column indexes of the gift and exchange columns; the clicks below hit row 0 in those
    // columns.
    const int brindes = lista.pedidos().FieldIndex(QStringLiteral("Brindes"));
    const int trocas = lista.pedidos().FieldIndex(QStringLiteral("Trocas"));
    const MedidaDupla cliqueB = mede(db, ext, [&] { lista.TextoClique(0, brindes); });
    const MedidaDupla cliqueT = mede(db, ext, [&] { lista.TextoClique(0, trocas); });
    // Measures the list read plus the balance, the work the screen repeats after a transmission.
    const MedidaDupla totais = mede(db, ext, atualiza);

    t.Atualiza = {};
    // 45001 is a saved order; restaura runs before each run so the same order is transmitted every
    // time.
    const MedidaDupla um = mede(db, ext, [&] { t.TransmitePedidos(45001); }, restaura);
    // 0 stands for the whole batch, as on the E. Pedidos row.
    const MedidaDupla todos = mede(db, ext, [&] { t.TransmitePedidos(0); }, restaura);
    t.Atualiza = atualiza;
    const MedidaDupla umClique = mede(db, ext, [&] { t.TransmitePedidos(45001); }, restaura);
    const MedidaDupla todosClique = mede(db, ext, [&] { t.TransmitePedidos(0); }, restaura);

    // The old screen: a transaction on each connection around the update and the whole
    // balance read statement by statement inside them, then the list once more.
    const SqlParams rep{{"i", kRep}};
    auto antigo = [&](qint64 id) {
        // Opens a transaction on each connection before the update, as the old screen did.
        db.begin();
        ext.begin();
        SqlParams u = rep;
        // Transmission date taken from the clock at each run.
        u.insert(QStringLiteral("data"), QDate::currentDate());
        u.insert(QStringLiteral("versao"), QStringLiteral("D 1.0"));
        QString sql = QStringLiteral("update pedido set status = 'E', data_transmissao = :data, versao = :versao "
                                     "where id_representante = :i and status = 'G'");
        // With id 0 the filter stays off and all of the representative's saved orders are updated.
        if (id != 0) {
            sql += QStringLiteral(" and id = :id");
            u.insert(QStringLiteral("id"), id);
        }
        db.execute(sql, u);
        // The list is read inside the transaction and once more after both commits.
        lista.Abre();
        db.query(QStringLiteral("SELECT ifnull(SUM(liquido),0)AS total FROM pedido a WHERE a.id_representante = :i "
                                "AND STATUS = 'G'"), rep);
        db.query(QStringLiteral("SELECT SUM(a.verba)AS verbaPedido FROM pedido a WHERE a.id_representante = :i AND "
                                "a.status = 'G'"), rep);
        db.query(QStringLiteral("SELECT SUM(b.quantidade * b.valor * -1) AS verbaBrindes FROM pedido a INNER JOIN "
                                "brinde b ON b.id_pedido = a.id WHERE a.id_representante = :i AND a.status = 'G'"), rep);
        // Back-office statements, counted in the ConExt column.
        ext.query(QStringLiteral("SELECT ifnull(SUM(valor),0) AS valor FROM Verba a WHERE "
                                 "a.fk_PessoaRepresentante_id =  :i\nAND a.Ativo = 1"), rep);
        ext.query(QStringLiteral("SELECT IFNULL(SUM(vlverba),0)AS vendaextra FROM PreFaturamento a WHERE "
                                 "a.fk_PessoaRepresentante_id = :i"), rep);
        db.query(QStringLiteral("SELECT IFNULL(SUM(a.verba),0)AS verba, (SELECT IFNULL(SUM(quantidade * valor),0) FROM "
                                "brinde  WHERE id_pedido = a.id)AS brinde FROM pedido a WHERE a.id_representante = :i "
                                "and isentacalverba <> 1 AND a.status = 'E'"), rep);
        // Commits the order connection first, then the back office.
        db.commit();
        ext.commit();
        lista.Abre();
    };
    // Same two cases as the transaction rows, with restaura before each run.
    const MedidaDupla umAntigo = mede(db, ext, [&] { antigo(45001); }, restaura);
    const MedidaDupla todosAntigo = mede(db, ext, [&] { antigo(0); }, restaura);

    std::printf("Order list and transmission at %d ms added each way: 10 saved and 10 transmitted orders of 20 items, "
                "3 gifts, 2 exchanges\n",
                kLatenciaMs);
    std::printf("%-52s %8s %8s %10s\n", "action", "main", "ConExt", "ms");
    linha("list read", abre);
    linha("click on B (gifts)", cliqueB);
    linha("click on T (exchanges)", cliqueT);
    linha("Totais (list and balance)", totais);
    linha("F5: transmit one order (transaction)", um);
    linha("E. Pedidos: transmit all (transaction)", todos);
    linha("F5 with list and balance after the commit", umClique);
    linha("E. Pedidos with list and balance after the commit", todosClique);
    linha("F5, old screen statement by statement", umAntigo);
    linha("E. Pedidos, old screen statement by statement", todosAntigo);

    // Figures repeat values of the table: statement means for the first four, milliseconds for the
    // rest.
    figura("statements per list read", abre.principal, "statements");
    figura("statements per gift or exchange click", cliqueB.principal, "statements");
    figura("transmit statements on the order connection", todos.principal, "statements");
    figura("transmit statements on the back office", todos.retaguarda, "statements");
    figura("list read time at 20 ms", abre.ms, "ms");
    figura("gift click time at 20 ms", cliqueB.ms, "ms");
    figura("exchange click time at 20 ms", cliqueT.ms, "ms");
    figura("transmit one order time at 20 ms", um.ms, "ms");
    figura("transmit all time at 20 ms", todos.ms, "ms");
    figura("F5 with list and balance time at 20 ms", umClique.ms, "ms");
    figura("E. Pedidos with list and balance time at 20 ms", todosClique.ms, "ms");
    figura("F5 old statement-by-statement time at 20 ms", umAntigo.ms, "ms");
    figura("E. Pedidos old statement-by-statement time at 20 ms", todosAntigo.ms, "ms");
    return 0;
}
