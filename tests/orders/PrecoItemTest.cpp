// Item pricing from the per-order context against one statement per question, and the
// pricing rules of the items page.
#include "PedidoFixture.h"

#include "ExplicacaoPreco.h"
#include "Formato.h"
#include "JanelaPorQuePreco.h"
#include "MessageRecorder.h"
#include "SilentAbort.h"

#include <QMap>
#include <QTableWidget>

namespace {
// A named pricing scenario: a header and the items typed under it.
struct CenarioPedido {
    const char* nome;
    Cabecalho cabecalho;
    QList<Digitado> itens;
};

// Builds a header with customer, state and price list set; every other field keeps its default.
Cabecalho cab(qint64 cliente, const char* estado, int tabela)
{
    Cabecalho c;
    c.cliente = cliente;
    c.estado = QString::fromLatin1(estado);
    c.tabela = tabela;
    return c;
}

// Each scenario varies one header condition or item pattern against the SC reseller with list 1.
QList<CenarioPedido> cenarios()
{
    Cabecalho fob = cab(1001, "SC", 1);
    fob.freteConta = true;
    Cabecalho direta = cab(1001, "SC", 1);
    direta.entregaDireta = true;
    Cabecalho isenta = cab(1005, "SC", 1);
    isenta.isentaPromotor = true;
    isenta.descBoleto = 1.5;
    Cabecalho bonus = cab(1001, "SC", 1);
    bonus.bonificado = true;
    bonus.juros = 0;
    // Each entry gives a product code and quantity; a nonzero third value picks a level, and a
    // fourth, when given, replaces the price.
    const QList<Digitado> mix{{503, "2"}, {501, "3", 0, "30,00"}, {507, "1", 2}};
    return {
        {"SC reseller", cab(1001, "SC", 1), mix},
        {"PR simple regime with ST and TTD", cab(1008, "PR", 2), {{501, "5"}, {503, "2", 3}}},
        {"GO outside the TTD states", cab(1006, "GO", 3), {{501, "2"}, {503, "1", 0, "99,90"}}},
        {"SC final consumer", cab(1004, "SC", 1), {{503, "1"}, {501, "2"}}},
        {"special tax condition", cab(1015, "SC", 1), mix},
        {"customer-paid freight", fob, mix},
        {"direct delivery", direta, mix},
        {"promoter exemption and surcharge", isenta, {{503, "1"}, {507, "2"}}},
        {"bonus order", bonus, mix},
        {"levels T1 to T4", cab(1001, "SC", 1), {{503, "1", 1}, {501, "1", 2}, {507, "1", 3}, {508, "1", 4}}},
        {"last typed price of the same type", cab(1001, "SC", 1), {{501, "1", 0, "40,00"}, {507, "1"}, {508, "2"}}},
    };
}
}  // namespace

TEST_F(PedidoFixture, LoadedContextTypesTheSameOrderAsOneStatementPerQuestion)
{
    // SCOPED_TRACE tags each failure with the scenario name, and SCOPED_TRACE(i) below adds the
    // item index.
    for (const CenarioPedido& c : cenarios()) {
        SCOPED_TRACE(c.nome);
        // Run a types the scenario with the flag set to true before any loaded context exists; run
        // b types it after a ContextoCarregado has been built, and every value shown must match.
        const PedidoDigitado a = digita(c.cabecalho, c.itens, true);

        // The statement counter is read before and after building the context, so loading it is
        // held to at most five statements.
        const quint64 antes = db.statementCount();
        ContextoCarregado carregado(db, c.cabecalho.tabela, c.cabecalho.cliente);
        EXPECT_LE(db.statementCount() - antes, 5u) << "context load";
        const PedidoDigitado b = digita(c.cabecalho, c.itens, false);

        ASSERT_EQ(a.itens.size(), b.itens.size());
        for (qsizetype i = 0; i < a.itens.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(a.itens[i].valorMostrado, b.itens[i].valorMostrado);
            EXPECT_EQ(a.itens[i].comissaoMostrada, b.itens[i].comissaoMostrada);
            EXPECT_EQ(a.itens[i].lttd, b.itens[i].lttd);
            EXPECT_EQ(a.itens[i].preco, b.itens[i].preco);
            EXPECT_EQ(a.itens[i].mensagens, b.itens[i].mensagens);
        }
        EXPECT_EQ(a.linhas, b.linhas);
        EXPECT_EQ(a.linhas.size(), c.itens.size()) << "every item is written";
        // History, insert, allowance update and reload; nothing for pricing, ST or the next product.
        EXPECT_EQ(b.statements, 4u * quint64(c.itens.size()));
        // Run a must run more statements than run b, showing that the loaded context replaces
        // per-question lookups.
        EXPECT_GT(a.statements, b.statements);
        // Only the PR customer has an ST item, so this check applies to PR alone.
        if (c.cabecalho.estado == u"PR") {
            EXPECT_GT(db.scalar(QStringLiteral("select VLSubTributaria from temp_itens_pedido where CODIGO = 501"))
                          .toDouble(),
                      0)
                << "an item with ST";
        }
    }
}

TEST_F(PedidoFixture, LevelTtdAndTheLastTypedPrice)
{
    // A loaded context for list 1 and customer 1001, the SC reseller.
    ContextoCarregado ctx(db, 1, 1001);
    EstadoPedido e = estadoPara(cab(1001, "SC", 1));
    PrecoItem preco(e, sessao, ctx);
    MessageRecorder recorder;

    e.EdCodigoProduto = QStringLiteral("501");
    ASSERT_TRUE(preco.CarregaProduto(501, false));
    const double t1 = e.PrecoProduto;
    EXPECT_EQ(e.EdPorc, QStringLiteral("5,00"));
    EXPECT_EQ(e.Lttd, QStringLiteral("Produto")) << "SC is not a TTD state";
    EXPECT_EQ(e.CustoProduto, 10);

    // TipoUltimoProduto and UltimoValorDigitado are set by hand to stand for a price of 40 typed
    // for a product of type 1.
    e.TipoUltimoProduto = 1;
    e.UltimoValorDigitado = 40;
    preco.MudaNivel(2);
    EXPECT_EQ(e.EdPorc, QStringLiteral("4,00"));
    EXPECT_EQ(e.rComissao, QStringLiteral("c2"));
    EXPECT_LT(e.PrecoProduto, t1) << "lower commission and profit";
    EXPECT_EQ(e.EdValor, FormatFloat(QStringLiteral("0.00"), e.PrecoProduto)) << "a level change shows the price";
    // A level change resets TipoUltimoProduto to 0 and shows the recalculated price in EdValor.
    EXPECT_EQ(e.TipoUltimoProduto, 0);

    // The type marker is set again so product 507 can reuse the 40,00, while product 508 is priced
    // from its own cost.
    e.TipoUltimoProduto = 1;
    e.EdCodigoProduto = QStringLiteral("507");
    ASSERT_TRUE(preco.CarregaProduto(507, false));
    EXPECT_EQ(e.EdValor, QStringLiteral("40,00")) << "same type keeps the last typed price";
    e.EdCodigoProduto = QStringLiteral("508");
    ASSERT_TRUE(preco.CarregaProduto(508, false));
    EXPECT_NE(e.EdValor, QStringLiteral("40,00")) << "another type is priced";
    EXPECT_TRUE(recorder.texts().isEmpty());
}

TEST_F(PedidoFixture, TtdCostOnlyInTheFiveStates)
{
    struct Caso {
        qint64 cliente;
        const char* estado;
        int tabela;
        double custo;
        const char* lttd;
    };
    // PR uses cost 8 with the TTD benefit label; GO keeps cost 10 and the plain label.
    for (const Caso& c : {Caso{1008, "PR", 2, 8, "Produto: Beneficio TTD"}, Caso{1006, "GO", 3, 10, "Produto"}}) {
        SCOPED_TRACE(c.estado);
        ContextoDireto ctx(db);
        EstadoPedido e = estadoPara(cab(c.cliente, c.estado, c.tabela));
        PrecoItem preco(e, sessao, ctx);
        e.EdCodigoProduto = QStringLiteral("501");
        ASSERT_TRUE(preco.CarregaProduto(501, false));
        EXPECT_EQ(e.CustoProduto, c.custo);
        // UsaTTD must be set exactly in the case where cost 8 replaces the base cost of 10.
        EXPECT_EQ(e.UsaTTD, c.custo == 8);
        EXPECT_EQ(e.Lttd, QString::fromUtf8(c.lttd));
    }
}

TEST_F(PedidoFixture, WithoutAnInterstateRateNothingIsPriced)
{
    // The direct context and the loaded one must fail in the same way.
    for (bool carregado : {false, true}) {
        SCOPED_TRACE(carregado);
        std::unique_ptr<ContextoPedido> ctx;
        if (carregado)
            ctx = std::make_unique<ContextoCarregado>(db, 1, 1018);
        else
            ctx = std::make_unique<ContextoDireto>(db);
        EstadoPedido e = estadoPara(cab(1018, "ES", 1));
        PrecoItem preco(e, sessao, *ctx);
        MessageRecorder recorder;
        e.EdCodigoProduto = QStringLiteral("501");
        // CarregaProduto throws SilentAbort after showing the rate error, and the price stays 0.
        EXPECT_THROW(preco.CarregaProduto(501, false), SilentAbort);
        EXPECT_EQ(recorder.texts(), QStringList{QString::fromUtf8("Erro Função RetAlIcms, Aliquota ICms não encontrado")});
        EXPECT_EQ(e.PrecoProduto, 0);
    }
}

TEST_F(PedidoFixture, AnInactiveRowIsShownByNameButNotPriced)
{
    ContextoCarregado ctx(db, 1, 1001);
    EstadoPedido e = estadoPara(cab(1001, "SC", 1));
    PrecoItem preco(e, sessao, ctx);
    MessageRecorder recorder;
    e.EdCodigoProduto = QStringLiteral("503");
    ASSERT_TRUE(preco.CarregaProduto(503, false));
    const double anterior = e.PrecoProduto;

    // With the second argument true the inactive product is only shown by name, and the call
    // reports success.
    EXPECT_TRUE(preco.CarregaProduto(502, true));
    EXPECT_EQ(e.EdProduto, QStringLiteral("Produto 502 inativo"));
    e.EdCodigoProduto = QStringLiteral("502");
    // Pricing the same inactive product with the second argument false is refused with
    // kMsgNaoEncontrado.
    EXPECT_FALSE(preco.CarregaProduto(502, false));
    EXPECT_EQ(recorder.texts(), QStringList{QString::fromUtf8(PrecoItem::kMsgNaoEncontrado)});
    EXPECT_EQ(e.PrecoProduto, anterior) << "the previous product's price is not reused for it";
    EXPECT_NE(e.idRecTabela, 3) << "the inactive row is never the row to write";

    // A level click with no code prices nothing and says nothing.
    recorder.clear();
    e.EdCodigoProduto.clear();
    preco.MudaNivel(3);
    EXPECT_TRUE(recorder.texts().isEmpty());
    EXPECT_EQ(e.PrecoProduto, anterior);
}

TEST_F(PedidoFixture, WhyThisPriceGivesTheItemsPriceAndAllowanceWithoutStatements)
{
    struct Caso {
        Cabecalho cabecalho;
        QList<Digitado> itens;
    };
    Cabecalho bonus = cab(1001, "SC", 1);
    bonus.bonificado = true;
    // SC; PR with ST and TTD; RJ with TTD; a final consumer in MG with DIFAL and FCP; bonus.
    const Caso casos[] = {{cab(1001, "SC", 1), {{503, "2"}, {501, "3", 2, "30,00"}}},
                          {cab(1008, "PR", 2), {{501, "5", 0, "31,50"}}},
                          {cab(1007, "RJ", 1), {{501, "4", 3}}},
                          {cab(1003, "MG", 1), {{503, "2"}}},
                          {bonus, {{507, "4"}}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cabecalho.cliente);
        PedidoAberto pedido(db, sessao, estadoPara(c.cabecalho));
        EstadoPedido& e = pedido.e;
        PrecoItem& preco = pedido.preco;
        ItensTemp& temp = pedido.temp;
        ContextoPedido& ctx = pedido.pedido.contexto();
        // The temp tables are emptied and reloaded for each case, so the record count equals the
        // items typed in that case.
        temp.LimpaTemporarias();
        temp.CarregaTempItensPedido();
        MessageRecorder recorder;
        QList<double> precos;
        for (const Digitado& d : c.itens) {
            e.EdCodigoProduto = QString::number(d.codigo);
            preco.CarregaProduto(d.codigo, false);
            if (d.nivel)
                preco.MudaNivel(d.nivel);
            // The price is captured right after pricing and any level change, before a typed value
            // replaces EdValor; for 501 typed at "30,00" the explanation must still give the
            // calculated price.
            precos.append(e.PrecoProduto);
            e.EdQuantidade = d.quantidade;
            if (!d.valor.isEmpty())
                e.EdValor = d.valor;
            // Each call adds one temp row, whose VERBA and VLSubTributaria the loop below reads
            // back.
            pedido.entrada.EntraEdPorc();
        }
        ASSERT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join('|').toStdString();
        const DataSet& itens = temp.itens();
        ASSERT_EQ(itens.RecordCount(), c.itens.size());
        for (int i = 0; i < itens.RecordCount(); ++i) {
            SCOPED_TRACE(i);
            const quint64 antes = db.statementCount();
            // The pricing parameters are rebuilt from temp row i alone.
            const CalculaPrecoVendaParams p = ParametrosItemTemp(preco, itens, i);
            const ExplicacaoPreco x =
                ExplicaPreco(ctx.lookups(), p, itens.Value(i, QStringLiteral("VLSubTributaria")).toDouble());
            // Building the explanation runs no statements, since it uses only the context's
            // lookups.
            EXPECT_EQ(db.statementCount(), antes);
            EXPECT_NEAR(x.preco, precos[i], 1e-9);
            EXPECT_NEAR(x.verba, itens.Value(i, QStringLiteral("VERBA")).toDouble(), 0.001);

            // The rates shown add up to the markup that gives the price.
            double soma = 0;
            for (const ParcelaMarkup& parcela : x.parcelas)
                soma += parcela.taxa;
            EXPECT_NEAR(soma, x.markup, 1e-9);
            // Price is cost plus cost·M/(100−M): with cost 10 and M 20 that is 10 + 200/80 = 12,5.
            EXPECT_NEAR(p.rCusto * x.markup / (100 - x.markup) + p.rCusto, x.preco, 1e-9);
            // One row each, after the cost and before the markup.
            ASSERT_GT(x.linhas.size(), x.parcelas.size() + 1);
            // Row 0 is the cost, rows 1 to n are the parcels in order, each formatted like "1,3695
            // %", and the row after them is "Markup M".
            for (int n = 0; n < x.parcelas.size(); ++n) {
                EXPECT_EQ(x.linhas[n + 1].rotulo, x.parcelas[n].rotulo);
                EXPECT_EQ(x.linhas[n + 1].valor,
                          FormatFloat(QStringLiteral("0.00##"), x.parcelas[n].taxa) + QStringLiteral(" %"));
            }
            EXPECT_EQ(x.linhas[x.parcelas.size() + 1].rotulo, QStringLiteral("Markup M"));
        }
    }
}

TEST_F(PedidoFixture, WhyThisPriceOfAnItemDoesNotDependOnWhatWasPricedLast)
{
    // A final consumer in MG (DIFAL, FCP, ICMS 17): the grid's item explained by a pricer that
    // has priced nothing yet, as when an order is opened again.
    PedidoAberto pedido(db, sessao, estadoPara(cab(1003, "MG", 1)));
    EstadoPedido& e = pedido.e;
    PrecoItem& preco = pedido.preco;
    ItensTemp& temp = pedido.temp;
    ContextoPedido& ctx = pedido.pedido.contexto();
    temp.LimpaTemporarias();
    temp.CarregaTempItensPedido();
    MessageRecorder recorder;
    e.EdCodigoProduto = QStringLiteral("503");
    ASSERT_TRUE(preco.CarregaProduto(503, false));
    const double digitado = e.PrecoProduto;
    e.EdQuantidade = QStringLiteral("2");
    pedido.entrada.EntraEdPorc();
    ASSERT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join('|').toStdString();
    ASSERT_EQ(temp.itens().RecordCount(), 1);
    const double verba = temp.itens().Value(0, QStringLiteral("VERBA")).toDouble();

    // A fresh pricer on the same state and context that has priced nothing yet; its explanation
    // must still match the price typed and the stored allowance.
    PrecoItem reaberto(e, sessao, ctx);
    const ExplicacaoPreco x = ExplicaPreco(ctx.lookups(), ParametrosItemTemp(reaberto, temp.itens(), 0),
                                           temp.itens().Value(0, QStringLiteral("VLSubTributaria")).toDouble());
    EXPECT_NEAR(x.preco, digitado, 1e-9);
    EXPECT_NEAR(x.verba, verba, 0.001);
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join('|').toStdString();
}

TEST_F(PedidoFixture, WhyThisPriceShowsPisAndCofinsWithoutIcmsAndTheSubordinateCommission)
{
    // SC: ICMS 17, so PIS 1,65 and COFINS 7,60 enter as 1,3695 and 6,308.
    ContextoCarregado ctx(db, 1, 1001);
    EstadoPedido e = estadoPara(cab(1001, "SC", 1));
    PrecoItem preco(e, sessao, ctx);
    e.EdCodigoProduto = QStringLiteral("503");
    ASSERT_TRUE(preco.CarregaProduto(503, false));
    // The explanation uses the parameters of the last CarregaProduto, with 0 as the ST value.
    const ExplicacaoPreco x = ExplicaPreco(ctx.lookups(), preco.ultimosParametros(), 0);
    QMap<QString, QString> mostrado;
    for (const LinhaExplicacao& l : x.linhas)
        mostrado.insert(l.rotulo, l.valor);
    // Each rate is scaled by 1 − 0,17: 1,65 × 0,83 = 1,3695 and 7,60 × 0,83 = 6,308.
    EXPECT_EQ(mostrado.value(QStringLiteral("PIS (sem ICMS na base)")), QStringLiteral("1,3695 %"));
    EXPECT_EQ(mostrado.value(QStringLiteral("COFINS (sem ICMS na base)")), QStringLiteral("6,308 %"));
    EXPECT_EQ(mostrado.value(QString::fromUtf8("Comissão subordinada")), QStringLiteral("0,50 %"));
    EXPECT_EQ(mostrado.value(QStringLiteral("ICMS")), QStringLiteral("17,00 %"));

    // The window is built from the explanation, and its grid must show every label and value row
    // for row.
    JanelaPorQuePreco tela(x);
    auto* grade = tela.findChild<QTableWidget*>(QStringLiteral("GridExplicacao"));
    ASSERT_NE(grade, nullptr);
    ASSERT_EQ(grade->rowCount(), x.linhas.size());
    for (int n = 0; n < x.linhas.size(); ++n) {
        EXPECT_EQ(grade->item(n, 0)->text(), x.linhas[n].rotulo);
        EXPECT_EQ(grade->item(n, 1)->text(), x.linhas[n].valor);
    }
}
