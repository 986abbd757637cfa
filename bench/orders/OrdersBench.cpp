// Typing an order's items: statements and time per item at an added latency, with the
// order's context loaded once and with one statement per question; the context load, a
// level change and opening the screen.
// Needs the server of scripts/db.sh (VORTAN_TEST_DB_* select it); builds its own database.
#include "ContextoPedido.h"
#include "Database.h"
#include "EntradaItem.h"
#include "LatencyProxy.h"
#include "MedidaPedidos.h"
#include "MessageRecorder.h"
#include "Session.h"
#include "TestDatabase.h"
#include "TotaisPedido.h"
#include "Udm.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {
// Delay the proxy adds in each direction to every statement's round trip.
constexpr int kLatenciaMs = 20;
// Products inserted and items typed per order.
constexpr int kProdutos = 30;

// Types kProdutos items of list 9 for customer 1008 (PR: ST and TTD); returns the mean
// of every item after the first.
Medida digitaPedido(Database& db, ContextoPedido& ctx, const Sessao& s)
{
    // Empties the representative's working items so both contexts start typing into an empty
    // order.
    db.execute(QStringLiteral("delete from temp_itens_pedido where id_representante = :i"), {{"i", s.codigoRep}});
    // Customer 1008 in PR on list 9, matching the ST rows and history inserted for these products.
    EstadoPedido e;
    e.EdCodigo = QStringLiteral("1008");
    e.EdEstado = QStringLiteral("PR");
    e.CodigoTabela = 9;
    e.DbJuros = e.JurosPrazo = 1.5;
    PrecoItem preco(e, s, ctx);
    ItensTemp temp(db, s.codigoRep);
    TotaisPedido totais(e, s, preco, temp, db);
    EntradaItem entrada(e, s, preco, temp, totais, db);
    // Loads the working items, empty after the delete above.
    temp.CarregaTempItensPedido();
    e.EdCodigoProduto = QStringLiteral("20001");
    preco.CarregaProduto(20001, true);
    // Each item reloads the product held in e, sets quantity 3 and runs the quantity and
    // percentage steps the screen runs when the item is entered.
    auto item = [&] {
        preco.CarregaProduto(e.produto(), false);
        e.EdQuantidade = QStringLiteral("3");
        entrada.ValidaQuantidade();
        entrada.EntraEdPorc();
    };
    // The first item runs outside the measure, so mede averages the other kProdutos - 1 = 29
    // items.
    item();
    return mede(db, item, kProdutos - 1);
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MessageRecorder silencio;
    TestDatabase banco(QStringLiteral("order"));
    // Only the pricing fixture is loaded here, not the orders fixture CarregaFixturesPedido adds.
    banco.runFile(sourcePath(QStringLiteral("tests/pricing/fixture.sql")));
    // kProdutos products on list 9 with their PR ST rows and one earlier sale of each to customer
    // 1008.
    banco.run(QStringLiteral(
                  "INSERT INTO tabela (id, codigo_produto, produto, classificacao_fiscal, un, c1, c2, c3, c4, l1, l2, "
                  "l3, l4, custofixo, pis, cofins, frete, icms, ipi, custo, CustoTTD01, UsaTTD, versao, ativo, tipo, "
                  "familia, sequenciaTabela) SELECT 9, 20000 + seq, CONCAT('Produto ', seq), '19021900', 'CX', 5, 4, "
                  "3, 2, 10, 8, 6, 4, 3, 1.65, 7.6, 2, 12, seq MOD 3, 10 + seq / 10, 8 + seq / 10, seq MOD 2, 12, 1, "
                  "seq MOD 3 + 1, 'massas', seq FROM seq_1_to_%1;"
                  "INSERT INTO substituicao_tributaria2 (CODIGO, UF, MVA, Beneficio43sp) SELECT 20000 + seq, 'PR', "
                  "35, 0 FROM seq_1_to_%1;"
                  "INSERT INTO hist_venda (DATA, CODCLI, CODPRO, QUANT, UNIT, PORCOM) SELECT '2024-01-10', 1008, "
                  "20000 + seq, 2, 20, 5 FROM seq_1_to_%1;")
                  .arg(kProdutos));

    Sessao s;
    s.codigoRep = 7;
    s.LibVendeFracao = s.LibPreco = QStringLiteral("S");
    s.PorcPromotor = 2;

    LatencyProxy proxy(banco.profile().host, quint16(banco.profile().port), kLatenciaMs);
    // The connection goes through the proxy, so every statement pays the added delay.
    const ConnectionProfile p = PeloProxy(banco, proxy);
    Database db(QStringLiteral("bench-orders"));
    db.setProfile(p);
    db.afterConnect = MyConnection1AfterConnect;
    db.open();

    std::printf("Items of an order at %d ms added each way, %d items (PR customer, ST and TTD)\n", kLatenciaMs,
                kProdutos);
    std::unique_ptr<ContextoCarregado> carregado;
    // Built inside the measure, once, so its statements and time are the context load's cost.
    const Medida carga = mede(db, [&] { carregado = std::make_unique<ContextoCarregado>(db, 9, 1008); });
    // Same typing against the loaded context, then against ContextoDireto, which queries the
    // database per call.
    const Medida comContexto = digitaPedido(db, *carregado, s);
    ContextoDireto direto(db);
    const Medida porChamada = digitaPedido(db, direto, s);

    EstadoPedido e;
    e.EdCodigo = QStringLiteral("1008");
    e.EdEstado = QStringLiteral("PR");
    e.CodigoTabela = 9;
    e.EdCodigoProduto = QStringLiteral("20002");
    // Uses the loaded context, so level changes are counted against it.
    PrecoItem preco(e, s, *carregado);
    preco.CarregaProduto(20002, false);
    int nivel = 1;
    // nivel++ % 4 + 1 gives levels 2, 3, 4, 1, 2, 3, 4, 1 over the 8 runs, each level twice,
    // averaged per change.
    const Medida nivelCarregado = mede(db, [&] { preco.MudaNivel(nivel++ % 4 + 1); }, 8);
    ItensTemp temp(db, s.codigoRep);
    // Opening is measured as the emptying of the working tables alone, run once.
    const Medida abertura = mede(db, [&] { temp.LimpaTemporarias(); });

    std::printf("%-40s %12s %10s\n", "action", "statements", "ms");
    std::printf("%-40s %12.1f %10.1f\n", "context load", carga.statements, carga.ms);
    std::printf("%-40s %12.1f %10.1f\n", "item, loaded context", comContexto.statements, comContexto.ms);
    std::printf("%-40s %12.1f %10.1f\n", "item, per call", porChamada.statements, porChamada.ms);
    std::printf("%-40s %12.1f %10.1f\n", "level change, loaded context", nivelCarregado.statements, nivelCarregado.ms);
    std::printf("%-40s %12.1f %10.1f\n", "opening (working tables emptied)", abertura.statements, abertura.ms);
    // Figures repeat the table's means for the tracked values.
    figura("statements per typed item (loaded context)", comContexto.statements, "statements");
    figura("time per typed item at 20 ms (loaded context)", comContexto.ms, "ms");
    figura("statements per typed item (per call)", porChamada.statements, "statements");
    figura("time per typed item at 20 ms (per call)", porChamada.ms, "ms");
    figura("statements to load the order context", carga.statements, "statements");
    figura("time to load the order context at 20 ms", carga.ms, "ms");
    figura("statements per level change (loaded context)", nivelCarregado.statements, "statements");
    figura("statements to open the order screen", abertura.statements, "statements");
    return 0;
}
