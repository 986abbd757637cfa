// Totals of the order being typed, the order discount spread over the items, the
// allowance after the discount, and the minimum-value rules.
#include "PedidoFixture.h"

#include "Formato.h"
#include "MessageRecorder.h"
#include "TotaisPedido.h"
#include "UnitCalculoFretePedido.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// The totals query over the working items, as the screen used to reopen it.
const QString kSqlSoma = QStringLiteral(
    "select ifnull(sum(quantidade),0) as quantidade, ifnull(sum(quantidade*valor),0) as valor, "
    "ifnull(sum(verba),0) as verba, ifnull(sum(custo),0) as custo, ifnull(sum(icms),0) as icms, "
    "ifnull(sum(pis),0) as pis, ifnull(sum(cofins),0) as cofins, ifnull(sum(ir),0) as ir, "
    "ifnull(sum(csll),0) as csll, ifnull(sum(frete),0) as frete, ifnull(sum(VLSubTributaria),0) as VLSubTributaria, "
    "ifnull(sum(vlipi),0) as vlipi, ifnull(sum(desconto),0) as desconto, "
    "ifnull(sum(p_desc_boleto),0) as p_desc_boleto, ifnull(sum(promotor*(quantidade*valor)/100),0) as promotor, "
    "ifnull(sum(quantidade*valor*p_comissao/100),0) as comissao, "
    "ifnull(sum(p_lucro*quantidade*valor/100),0) as lucro, "
    "ifnull(sum(lucro)/sum(quantidade*valor)*100,0) as porc_lucro, "
    "ifnull(sum(juros*(quantidade*valor)/100),0) as juros, "
    "ifnull(sum((icms+pis+cofins+ir+csll)*(quantidade*valor)/100),0) as impostos "
    "from temp_itens_pedido where id_representante = :i");

// One order typed on the items page with its totals.
double coluna(Database& db, const QString& sql, int rep, const char* nome)
{
    // Binds :i to the representative and reads the named column of the first row; returns -1 when
    // the query yields no row.
    QSqlQuery q = db.query(sql, {{"i", rep}});
    return q.next() ? q.value(QString::fromLatin1(nome)).toDouble() : -1;
}

// Reads one column of every working item, with no representative filter, in id order; the tests
// read index 0 as the first item typed. The column name is pasted into the SQL, so only literal
// names are passed.
QList<double> colunaItens(Database& db, const char* nome)
{
    QList<double> out;
    QSqlQuery q = db.query(QStringLiteral("select %1 from temp_itens_pedido order by id").arg(QString::fromLatin1(nome)));
    while (q.next())
        out.append(q.value(0).toDouble());
    return out;
}
}  // namespace

// Three items: 501 at 3 × 30,00, 503 without a price argument, and 507 at 5 × 20,50; the 3 %
// boleto discount feeds EdDescontoBoleto.
TEST_F(PedidoFixture, TotalsFollowEachItemAndMatchTheTotalsQuery)
{
    Cabecalho c;
    c.descBoleto = 3;
    PedidoAberto o(db, sessao, estadoPara(c));
    o.digita(501, QStringLiteral("3"), QStringLiteral("30,00"));
    EXPECT_EQ(o.e.EdValorProdutos, QStringLiteral("90,00")) << "the insert refreshes the totals";
    o.digita(503, QStringLiteral("2"));
    o.digita(507, QStringLiteral("5"), QStringLiteral("20,50"));
    // LUCRO and DESCONTO are written straight to the table, so the rows in memory are reloaded
    // before summing; otherwise SomaLinhas would work from stale values and disagree with
    // kSqlSoma.
    db.execute(QStringLiteral("update temp_itens_pedido set LUCRO = 7.5, DESCONTO = 1.25 where CODIGO = 503"));
    o.temp.CarregaTempItensPedido();

    // The counter is taken after the reload so that only SomaLinhas and SomaItens are measured,
    // and both must run without any query.
    const quint64 antes = db.statementCount();
    const SomaPedido s = SomaLinhas(o.temp.itens());
    o.totais.SomaItens();
    EXPECT_EQ(db.statementCount(), antes) << "summed from the rows in memory";

    // Each field of the in-memory sum is compared with the same column of the SQL totals within
    // 1e-9, porc_lucro included, which divides sum(lucro) by sum(quantidade*valor).
    QSqlQuery q = db.query(kSqlSoma, {{"i", sessao.codigoRep}});
    ASSERT_TRUE(q.next());
    const std::pair<const char*, double> colunas[] = {
        {"quantidade", s.quantidade}, {"valor", s.valor},       {"verba", s.verba},
        {"custo", s.custo},           {"icms", s.icms},         {"pis", s.pis},
        {"cofins", s.cofins},         {"ir", s.ir},             {"csll", s.csll},
        {"frete", s.frete},           {"VLSubTributaria", s.VLSubTributaria},
        {"vlipi", s.vlipi},           {"desconto", s.desconto}, {"p_desc_boleto", s.p_desc_boleto},
        {"promotor", s.promotor},     {"comissao", s.comissao}, {"lucro", s.lucro},
        {"porc_lucro", s.porc_lucro}, {"juros", s.juros},       {"impostos", s.impostos}};
    for (const auto& [nome, valor] : colunas)
        EXPECT_NEAR(valor, q.value(QString::fromLatin1(nome)).toDouble(), 1e-9) << nome;
    // Without ST or IPI in the fixture, the total check below could not tell whether they are
    // added.
    EXPECT_GT(s.VLSubTributaria + s.vlipi, 0) << "the fixture has ST or IPI to sum";

    EXPECT_EQ(o.e.EdValorProdutos, FormatFloat(QStringLiteral("0.00"), s.valor));
    EXPECT_EQ(o.e.EdDescontoBoleto, FormatFloat(QStringLiteral("0.00"), s.valor * 3 / 100));
    // The total adds ST and IPI to the products and takes away the item discounts; the boleto
    // discount is shown apart and does not enter it.
    EXPECT_EQ(o.e.EdValorTotal,
              FormatFloat(QStringLiteral("0.00"), s.VLSubTributaria + s.valor + s.vlipi - s.desconto));
    EXPECT_EQ(o.e.DBComissao, FormatFloat(QStringLiteral("0.00"), s.comissao));
    EXPECT_EQ(o.e.VerbaPedido, StrToFloat(o.e.EdVerba));

    // Removes the first working row by its id through the entry object.
    o.entrada.ExcluiItem(o.temp.itens().Value(0, QStringLiteral("id")).toLongLong());
}

TEST_F(PedidoFixture, WithoutItemsEveryTotalIsZero)
{
    PedidoAberto o(db, sessao, estadoPara({}));
    o.e.EdDesconto = QStringLiteral("10,00");
    // Every message box is caught; the texts are joined into the failure report, so any message
    // from RecalculaPedido or CalculaFreteFob on an empty order shows up there.
    MessageRecorder recorder;
    o.totais.RecalculaPedido();
    o.totais.CalculaFreteFob();
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join(u'|').toStdString();
    // Every box, the typed 10,00 discount included, must read 0,00 afterwards.
    for (const QString* caixa : {&o.e.EdValorProdutos, &o.e.EdVerba, &o.e.DBComissao, &o.e.EdValorTotal,
                                 &o.e.EdImpostos, &o.e.EdDesconto, &o.e.EdValorFreteFob, &o.e.EdPercFreteFob})
        EXPECT_EQ(*caixa, QStringLiteral("0,00"));
    // With no rows the profit percentage is 0, not the result of dividing zero by zero.
    EXPECT_EQ(SomaLinhas(o.temp.itens()).porc_lucro, 0);
    const ComissaoPedido cp = CalculaComissaoPedido(o.e);
    EXPECT_EQ(cp.comissao, 0);
    EXPECT_EQ(cp.porcentagem, 0);
}

TEST_F(PedidoFixture, AnOrderDiscountIsSpreadInRoundedItemSharesAndClearedWhenEmptied)
{
    PedidoAberto o(db, sessao, estadoPara({}));
    for (qint64 codigo : {501, 503, 507})
        o.digita(codigo, QStringLiteral("1"), QStringLiteral("100,00"));
    ASSERT_EQ(o.e.EdValorProdutos, QStringLiteral("300,00"));
    o.e.EdDesconto = QStringLiteral("10,00");

    // Spreading the discount over three items and refreshing the totals is held to three
    // statements.
    const quint64 antes = db.statementCount();
    o.totais.RecalculaPedido();
    EXPECT_LE(db.statementCount() - antes, 3u);
    // Each item's share is 10 × 100 / 300 = 3.333, rounded to 3.33; the three shares add to 9.99,
    // and the box is rewritten to that sum instead of keeping 10,00.
    EXPECT_EQ(colunaItens(db, "DESCONTO"), (QList<double>{3.33, 3.33, 3.33}));
    EXPECT_EQ(o.e.EdDesconto, QStringLiteral("9,99"));
    // The expected total subtracts the sum of the shares, 9.99, not the 10 that was typed.
    EXPECT_EQ(o.e.EdValorTotal, FormatFloat(QStringLiteral("0.00"), 300 - 9.99 + StrToFloat(o.e.EdTotalST) +
                                                                         StrToFloat(o.e.EdTotalIPI)));
    // IPI on the net value: product 507 has 5 %.
    EXPECT_NEAR(colunaItens(db, "VLIPI")[2], 5 * (100 - 3.33) / 100, 1e-9);

    // Spreading 9,99 again gives exactly 3.33 per item, so a second recalculation leaves the box
    // unchanged instead of drifting further.
    o.totais.RecalculaPedido();
    EXPECT_EQ(o.e.EdDesconto, QStringLiteral("9,99")) << "spreading the spread discount again is stable";

    // A cleared box is read as zero: every item share returns to 0 and the box is written back as
    // 0,00.
    o.e.EdDesconto.clear();
    o.totais.RecalculaPedido();
    EXPECT_EQ(colunaItens(db, "DESCONTO"), (QList<double>{0, 0, 0})) << "an emptied box counts 0";
    EXPECT_EQ(o.e.EdDesconto, QStringLiteral("0,00"));
}

TEST_F(PedidoFixture, TheAllowanceAfterADiscountUsesEachItemsOwnStAndIsTheSameLoadedOrNot)
{
    // Runs: statement by statement, loaded, and loaded with another product's ST and list
    // version left on the screen by the last pricing.
    // A bank-slip discount: the way ST reaches the allowance of a normal order.
    Cabecalho c;
    c.descBoleto = 1.5;
    // One allowance list per run. All three must match, so neither the loaded path nor stale
    // ValorSt and Versao values left on the screen may change the result.
    QList<double> verbas[3];
    for (int n = 0; n < 3; ++n) {
        // The working items are emptied before each run, so every run types the same two items
        // from scratch.
        db.execute(QStringLiteral("delete from temp_itens_pedido"));
        PedidoAberto o(db, sessao, estadoPara(c), {.contextoDireto = n == 0});
        o.digita(501, QStringLiteral("4"), QStringLiteral("40,00"));
        o.digita(503, QStringLiteral("2"), QStringLiteral("45,00"));
        // The allowances priced at entry, before the 15,00 discount, kept for the comparison
        // below.
        const QList<double> antes = colunaItens(db, "VERBA");
        o.e.EdDesconto = QStringLiteral("15,00");
        // Only run 2 leaves another product's ST (999) and list version (77) on the screen; the
        // allowance must still come from each item's own values.
        o.e.ValorSt = n == 2 ? 999 : 0;
        o.e.Versao = n == 2 ? 77 : 0;
        o.totais.RecalculaPedido();
        verbas[n] = colunaItens(db, "VERBA");
        ASSERT_EQ(verbas[n].size(), 2);
        EXPECT_LT(verbas[n][0], antes[0]) << "a discount lowers the allowance";
        EXPECT_EQ(verbas[n][1], 0) << "a product whose allowance the list releases earns none";
        // EdVerba shows the sum of the item allowances after the recalculation.
        EXPECT_EQ(o.e.EdVerba, FormatFloat(QStringLiteral("0.00"), verbas[n][0] + verbas[n][1]));
    }
    EXPECT_EQ(verbas[0], verbas[1]);
    EXPECT_EQ(verbas[1], verbas[2]);
}

TEST_F(PedidoFixture, WithoutADiscountTheRecalculatedAllowanceIsTheOnePricedAtEntry)
{
    // The PR customer has ICMS 12 where the head office's own state has 17, and ST on 501;
    // 503 is typed last, so its ST (none) is the one left on the screen.
    struct Caso {
        qint64 cliente;
        const char* estado;
    };
    // Each customer is run once, with its state passed in the header: SC for 1001 and PR for 1008.
    for (const Caso& caso : {Caso{1001, "SC"}, Caso{1008, "PR"}}) {
        SCOPED_TRACE(caso.estado);
        db.execute(QStringLiteral("delete from temp_itens_pedido"));
        Cabecalho c;
        c.cliente = caso.cliente;
        c.estado = QString::fromLatin1(caso.estado);
        c.descBoleto = 1.5;
        PedidoAberto o(db, sessao, estadoPara(c));
        o.digita(501, QStringLiteral("3"), QStringLiteral("40,00"));
        o.digita(503, QStringLiteral("2"), QStringLiteral("45,00"));
        const QList<double> naEntrada = colunaItens(db, "VERBA");
        ASSERT_EQ(naEntrada.size(), 2);
        EXPECT_NE(naEntrada[0], 0);
        // For PR the first item carries ST, unlike the last item typed, so a recalculation that
        // read the screen's ST instead of the item's would show up here.
        if (c.estado == u"PR") {
            EXPECT_GT(colunaItens(db, "VLSubTributaria")[0], 0);
        }
        o.totais.RecalculaPedido();
        const QList<double> recalculadas = colunaItens(db, "VERBA");
        // With no discount, each recalculated allowance must match its entry value within 0.0005,
        // a tolerance below the third decimal.
        for (int n = 0; n < 2; ++n)
            EXPECT_NEAR(recalculadas[n], naEntrada[n], 0.0005) << n;
    }
}

TEST_F(PedidoFixture, ADiscountedItemsPisCofinsBaseAndStAreOnItsNetValue)
{
    // Customer 1008 (PR, simple regime): ICMS 12; 501 has MVA 35, adjusted to
    // (1.35 × 0.88 / 0.81 − 1) × 100 = 46.667 and cut to 30 %: 14. ST = (v × 1.14) × 19 % − v × 12 %
    // = 0.0966 × v. Shares of 0,50 over 10,00: 0,125 and 0,375, rounded half away from zero.
    Cabecalho c;
    c.cliente = 1008;
    c.estado = QStringLiteral("PR");
    PedidoAberto o(db, sessao, estadoPara(c));
    o.digita(503, QStringLiteral("1"), QStringLiteral("2,50"));
    o.digita(501, QStringLiteral("1"), QStringLiteral("7,50"));
    ASSERT_EQ(o.e.EdValorProdutos, QStringLiteral("10,00"));
    o.e.EdDesconto = QStringLiteral("0,50");
    o.totais.RecalculaPedido();
    // 0.5 × 2.5 / 10 = 0.125 rounds to 0.13, and 0.5 × 7.5 / 10 = 0.375 rounds to 0.38; their sum
    // of 0.51 replaces the 0,50 typed.
    EXPECT_EQ(colunaItens(db, "DESCONTO"), (QList<double>{0.13, 0.38}));
    EXPECT_EQ(o.e.EdDesconto, QStringLiteral("0,51"));
    const QList<double> base = colunaItens(db, "BasePisCofins");
    const QList<double> st = colunaItens(db, "VLSubTributaria");
    ASSERT_EQ(base.size(), 2);
    // The PIS/COFINS base is expected on the unrounded net value: (2.5 − 0.125) × 0.88 = 2.09 and
    // (7.5 − 0.375) × 0.88 = 6.27. The ST below uses the rounded share instead.
    EXPECT_NEAR(base[0], (2.5 - 0.125) * 0.88, 1e-9);
    EXPECT_NEAR(base[1], (7.5 - 0.375) * 0.88, 1e-9);
    // 503 has no ST; the ST of 501 is 0.0966 × (7.5 − 0.38) = 0.0966 × 7.12 ≈ 0.6878.
    EXPECT_EQ(st[0], 0);
    EXPECT_NEAR(st[1], 0.0966 * (7.5 - 0.38), 1e-9);
}

TEST_F(PedidoFixture, WeightVolumeAndCustomerFreight)
{
    Cabecalho c;
    c.freteConta = true;
    PedidoAberto o(db, sessao, estadoPara(c));
    o.digita(501, QStringLiteral("3"), QStringLiteral("30,00"));
    o.e.EdPeso.clear();  // the insert leaves it empty
    // AtualizaTotais, which fills weight, volume and customer freight, is held to seven
    // statements.
    const quint64 antes = db.statementCount();
    o.totais.AtualizaTotais();
    EXPECT_LE(db.statementCount() - antes, 7u);
    // The reference weight joins each working item to its product's peso: 3 units of 501 give
    // 37.5, which is 12.5 per unit.
    const double peso = coluna(db,
                               QStringLiteral("select sum(a.QUANTIDADE * b.peso) as p from temp_itens_pedido a join "
                                              "Produto b on b.Codigo = a.CODIGO where a.ID_REPRESENTANTE = :i"),
                               sessao.codigoRep, "p");
    EXPECT_EQ(o.e.EdPeso, QStringLiteral("37,50"));
    EXPECT_EQ(o.e.EdVolume, QStringLiteral("0,12"));
    EXPECT_EQ(peso, 37.5);
    double frete = 0;
    // Freight is priced directly with the products value of 90 and the weight just read; the
    // screen must show the same amount.
    CalFretePedido(db, 1, 1001, 0, 90, peso, 1, frete);
    EXPECT_GT(frete, 0) << "the fixture prices this freight";
    EXPECT_EQ(o.e.EdValorFreteFob, FormatFloat(QStringLiteral("0.00"), frete));
    // The percentage is freight × 100 / 90, or 0 when no freight is priced.
    EXPECT_EQ(o.e.EdPercFreteFob, FormatFloat(QStringLiteral("0.00"), frete > 0 ? frete * 100 / 90 : 0));
}

TEST(OrderRules, MinimumOrderDirectDeliveryAndCommission)
{
    Sessao s;
    s.PedidoMinimo = 500;
    EstadoPedido e;
    // The minimum is inclusive: 499.99 is refused with the minimum formatted in the message, and
    // 500 passes.
    EXPECT_EQ(ValidaPedidoMinimo(e, s, 499.99).mensagem,
              QString::fromUtf8("Pedido Mínimo permitido no valor de 500,00"));
    EXPECT_TRUE(ValidaPedidoMinimo(e, s, 500).ok());
    e.cbBonificado = true;
    EXPECT_TRUE(ValidaPedidoMinimo(e, s, 1).ok()) << "a bonus order passes whatever its value";

    e.ValorMinimoEntregaDireta = 800;
    // Direct delivery is checked only when ticked; at 800 it passes, and at 799.99 the message
    // ends with the required minimum.
    EXPECT_TRUE(ValidaEntregaDireta(e, 100).isEmpty()) << "not ticked";
    e.CBEntregaDireta = true;
    EXPECT_TRUE(ValidaEntregaDireta(e, 800).isEmpty());
    EXPECT_TRUE(ValidaEntregaDireta(e, 799.99).endsWith(QStringLiteral("valor mínimo de: 800,00")));

    struct Caso {
        const char* comissao;
        const char* produtos;
        const char* desconto;
        double esperada;
        double porcentagem;
    };
    // The percentage is commission over products, 10 × 100 / 200 = 5. A 20,00 discount cuts the
    // commission to 5 % of 180, which is 9. An empty discount box counts as 0. Zero products give
    // 0 for both values instead of dividing by zero.
    const Caso casos[] = {{"10,00", "200,00", "0,00", 10, 5},
                          {"10,00", "200,00", "20,00", 9, 5},
                          {"10,00", "200,00", "", 10, 5},
                          {"0,00", "0,00", "5,00", 0, 0}};
    for (const Caso& c : casos) {
        e.DBComissao = QString::fromLatin1(c.comissao);
        e.EdValorProdutos = QString::fromLatin1(c.produtos);
        e.EdDesconto = QString::fromLatin1(c.desconto);
        const ComissaoPedido cp = CalculaComissaoPedido(e);
        EXPECT_NEAR(cp.comissao, c.esperada, 1e-9) << c.desconto;
        EXPECT_NEAR(cp.porcentagem, c.porcentagem, 1e-9) << c.desconto;
    }
}
