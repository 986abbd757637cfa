// Totals, discount, allowance, gifts, exchanges and saving an order of 1, 20 and 200 items:
// statements per action and time at 20 ms added each way on the link.
// Needs the server of scripts/db.sh (VORTAN_TEST_DB_* select it); builds its own databases.
#include "BrindesTrocas.h"
#include "CabecalhoPedido.h"
#include "ContextoPedido.h"
#include "Database.h"
#include "EntradaItem.h"
#include "GravacaoPedido.h"
#include "LatencyProxy.h"
#include "MedidaPedidos.h"
#include "MessageRecorder.h"
#include "SaldoVerba.h"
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
// Delay in ms the proxy adds in each direction for the measured connection `db`. LatencyProxy
// replaces it with VORTAN_BENCH_LATENCY_MS when that variable is set, while the figure line
// printed in the loop still says 20 ms.
constexpr int kLatenciaMs = 20;
// Size of the product list loaded into the order database. The largest order, of 200 items, types
// codes 20001 to 20200 in digita.
constexpr int kProdutos = 200;

// The order screen's working objects on one connection.
struct Tela {
    // Members are built in declaration order, so each one handed to a later constructor (e, preco,
    // temp, totais, cab) must stay declared above the member that receives it. Reordering the
    // fields would pass objects that are not yet built.
    Tela(Database& db, const Sessao& s, ContextoPedido& ctx)
        : preco(e, s, ctx), temp(db, s.codigoRep), totais(e, s, preco, temp, db), entrada(e, s, preco, temp, totais, db),
          cab(e, s, db), gravacao(e, s, cab, temp, totais, db), bt(e, s, preco, db)
    {
        // The order header that every measurement shares: customer 1008 and list 9, matching the
        // ContextoCarregado calls in main, a PR customer, a 30-day term and freight on the
        // customer's account, as the printed banner says.
        e.EdCodigo = QStringLiteral("1008");
        e.EdEstado = QStringLiteral("PR");
        e.CodigoTabela = 9;
        e.DbJuros = e.JurosPrazo = 1.5;
        e.CbFormaPagamento = QStringLiteral("Boleto");
        e.DbPrazo = 2;
        e.CodigoPrazo = QStringLiteral("2");
        e.DbPrazoTexto = QStringLiteral("30 DIAS");
        e.CBFreteContaCliente = true;
        e.DBLTransportadora = 1;
    }
    // Declared first because every other member's constructor receives it.
    EstadoPedido e;
    PrecoItem preco;
    ItensTemp temp;
    TotaisPedido totais;
    EntradaItem entrada;
    CabecalhoPedido cab;
    GravacaoPedido gravacao;
    BrindesTrocas bt;
};

// Types `n` items on the direct connection (typing is measured by the items benchmark).
void digita(Database& db, const Sessao& s, ContextoPedido& ctx, int n)
{
    // Empties the temporary item, gift and exchange tables, so each order size starts from no
    // items instead of adding to the previous size's order.
    db.execute(QStringLiteral("delete from temp_itens_pedido"));
    db.execute(QStringLiteral("delete from temp_brinde"));
    db.execute(QStringLiteral("delete from temp_troca"));
    Tela t(db, s, ctx);
    t.temp.CarregaTempItensPedido();
    // For n = 20, this enters products 20001 to 20020 with quantity 3 each, one EntraEdPorc per
    // item.
    for (int i = 1; i <= n; ++i) {
        t.e.EdCodigoProduto = QString::number(20000 + i);
        t.preco.CarregaProduto(20000 + i, false);
        t.e.EdQuantidade = QStringLiteral("3");
        t.entrada.EntraEdPorc();
    }
}

// Prints one table row aligned under the header printed in main: the action left-aligned in 34
// columns, then item count, statement count and milliseconds with one decimal.
void linha(const char* acao, int itens, const Medida& m)
{
    std::printf("%-34s %6d %12llu %10.1f\n", acao, itens, static_cast<unsigned long long>(m.statements), m.ms);
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MessageRecorder silencio;
    // Besides the fixtures and the product list, list 9 gets a gift product 29999 (tipo 3) and an
    // exchange product 1201. The loop uses these as the gift and exchange codes.
    TestDatabase banco(QStringLiteral("order"));
    CarregaFixturesPedido(banco);
    CarregaProdutosLista(banco, kProdutos);
    banco.run(QStringLiteral(
                  "INSERT INTO tabela (id, codigo_produto, produto, classificacao_fiscal, un, custofixo, pis, cofins, "
                  "frete, icms, custo, versao, ativo, tipo, familia, sequenciaTabela) VALUES "
                  "(9, 29999, 'Brinde', '19021900', 'UN', 3, 1.65, 7.6, 2, 12, 4, 12, 1, 3, 'Brindes', 999), "
                  "(9, 1201, 'Troca', '19021900', 'CX', 3, 1.65, 7.6, 2, 12, 4, 12, 1, 1, 'massas', 998);"));
    // Back-office database, used only through `retaguarda` by CalculaTotaisPedidos after the loop.
    TestDatabase erp(QStringLiteral("erp"));

    Sessao s;
    s.codigoRep = 7;
    s.LibVendeFracao = s.LibPreco = QStringLiteral("S");
    s.PorcPromotor = 2;

    // Direct connection with its own loaded context. It is used only to type the items, so typing
    // costs no added latency and is left out of the figures.
    Database direto(QStringLiteral("bench-totais-direto"));
    direto.setProfile(banco.profile());
    direto.afterConnect = MyConnection1AfterConnect;
    direto.open();
    ContextoCarregado ctxDireto(direto, 9, 1008);

    // The measured connection `db` uses a profile built from this proxy by PeloProxy, so each of
    // its statements pays the added delay. Loading `ctx` on it happens before any mede call, so
    // that cost is not reported.
    LatencyProxy proxy(banco.profile().host, quint16(banco.profile().port), kLatenciaMs);
    const ConnectionProfile p = PeloProxy(banco, proxy);
    Database db(QStringLiteral("bench-totais"));
    db.setProfile(p);
    db.afterConnect = MyConnection1AfterConnect;
    db.open();
    ContextoCarregado ctx(db, 9, 1008);
    Database retaguarda(QStringLiteral("bench-totais-erp"));
    retaguarda.setProfile(erp.profile());
    retaguarda.open();

    std::printf("Order totals and saving at %d ms added each way (PR customer, ST, customer freight)\n", kLatenciaMs);
    std::printf("%-34s %6s %12s %10s\n", "action", "items", "statements", "ms");
    for (int n : {1, 20, 200}) {
        // Both connections reach the same order database, so the items typed directly are what
        // CarregaTempItensPedido reads back through the proxy.
        digita(direto, s, ctxDireto, n);
        Tela t(db, s, ctx);
        t.temp.CarregaTempItensPedido();
        // A comma-decimal 5% discount set before the totals, so that RecalculaPedido has a
        // discount left to apply.
        t.e.EdDesconto = QStringLiteral("5,00");
        linha("SomaItens", n, mede(db, [&] { t.totais.SomaItens(); }));
        linha("RecalculaPedido (discount left)", n, mede(db, [&] { t.totais.RecalculaPedido(); }));
        linha("At. Verbas (customer freight)", n, mede(db, [&] { t.totais.AtualizaTotais(); }));
        // Gift code of the row inserted into list 9 in main. The exchange lambda sets code 1201 in
        // the same way.
        t.e.EdBrindeCodigo = QStringLiteral("29999");
        linha("adding a gift", n, mede(db, [&] {
                  t.bt.CarregaBrinde();
                  t.e.EdBrindeQuantidade = QStringLiteral("2");
                  t.bt.GravaBrinde();
              }));
        linha("adding an exchange", n, mede(db, [&] {
                  t.e.EdTrocaCodigo = QStringLiteral("1201");
                  t.bt.CarregaProdutoTroca();
                  t.e.EdTrocaQuantidade = QStringLiteral("1");
                  t.bt.InsereTroca();
              }));
        quint64 inicio = 0;
        Medida grava;
        QElapsedTimer relogio;
        // GravaPedido's own count starts when Grava reaches step 0. The work Grava does before
        // that step is included only in `clique`, which covers the whole call.
        t.gravacao.AntesDoPasso = [&](int passo) {
            if (passo == 0) {
                inicio = db.statementCount();
                relogio.start();
            }
        };
        const Medida clique = mede(db, [&] { t.gravacao.Grava(); });
        // GravaPedido from its START to the screen reset, which reads the emptied items.
        grava.statements = db.statementCount() - inicio - 1;
        // The clock runs until Grava returns, so this time covers everything after step 0,
        // including the reset.
        grava.ms = double(relogio.elapsed());
        linha("GravaPedido", n, grava);
        linha("Gravar click", n, clique);
        std::printf("figure: Gravar time at 20 ms, %d items = %.1f ms\n", n, clique.ms);
        std::printf("figure: GravaPedido statements, %d items = %llu statements\n", n,
                    static_cast<unsigned long long>(grava.statements));
    }
    // Measured once, outside the per-size loop, so the items column shows 0. Statements from both
    // connections are added, because the call is given both. Only `statements` is set here.
    Medida saldo;
    saldo.statements = 0;
    const quint64 antes = db.statementCount() + retaguarda.statementCount();
    CalculaTotaisPedidos(db, retaguarda, s.codigoRep);
    saldo.statements = db.statementCount() + retaguarda.statementCount() - antes;
    linha("CalculaTotaisPedidos", 0, saldo);
    return 0;
}
