/*
 * Tests the single-item ST calculation through PricingTest's `st` helper, with sales built by
 * `venda` from SC at value 100. Each test compares the MVA, ST base, ST value, CST and fiscal
 * operation id with numbers derived through `mvaAjustada`. The tests also check the messages,
 * whether the run was aborted, and how many statements each case sends.
 */
#include "PricingFixture.h"

namespace {
// A value of 100 lets the ST base and value be read as percentages of the sale.
CalculoStUnicaParams venda(qint64 cliente, const QString& destino, qint64 produto, double valor = 100)
{
    CalculoStUnicaParams p;
    p.EstadoOrigem = QStringLiteral("SC");
    p.EstadoDestino = destino;
    p.CodigoCliente = cliente;
    p.CodigoProduto = produto;
    p.vlProdutos = valor;
    return p;
}

// MVA adjusted to the interstate rate I and the destination rate A (+R surcharge, -D reduction).
double mvaAjustada(double mva, double I, double A) { return ((1 + mva / 100) * (1 - I / 100) / (1 - A / 100) - 1) * 100; }
}  // namespace

using CalculoStTest = PricingTest;

TEST_F(CalculoStTest, RioDeJaneiroAdjustsTheMvaWithItsSurcharge)
{
    // Traced: mvaAjustada(40, 12, 22) = (1.4 × 0.88 / 0.78 − 1) × 100 ≈ 57.9487. This is the
    // destination rate 20 reported below with A raised to 22.
    const StRun run = st(venda(1007, "RJ", 501));
    ASSERT_TRUE(run.r.Resultado);
    EXPECT_NEAR(run.r.VlIvaSt, 57.9487, 5e-5);
    EXPECT_NEAR(run.r.VlIvaSt, mvaAjustada(40, 12, 22), 1e-12);
    EXPECT_EQ(run.r.alIcmsDestinatario, 20);
    // Base = 100 + 57.9487 = 157.9487. ST = 20 % of it (31.5897) minus the own ICMS 12 at the
    // interstate rate, about 19.59.
    EXPECT_NEAR(run.r.OBaseIcmsSt, 100 + run.r.VlIvaSt, 1e-12);
    EXPECT_NEAR(run.r.ValorSt, run.r.OBaseIcmsSt * 0.20 - 12, 1e-12);
    EXPECT_EQ(run.r.CST, 10);
    EXPECT_EQ(run.r.IdCfop, 27);
    EXPECT_EQ(run.r.Cfop, "");
    EXPECT_EQ(run.r.vlProdutos, 100);
}

TEST_F(CalculoStTest, MvaAdjustmentByStateRegimeAndBenefit)
{
    struct Caso {
        const char* nome;
        CalculoStUnicaParams p;
        double mva;
    };
    // Copies the sale and overrides only origin and branch, so the same customer and product can
    // be replayed from another branch.
    auto filial = [](CalculoStUnicaParams p, const char* origem, TFilial f) {
        p.EstadoOrigem = origem;
        p.Filial = f;
        return p;
    };
    const CalculoStUnicaParams filialSP = filial(venda(1010, "SP", 503), "SP", TFilial::tfFilialSP);
    const Caso casos[] = {
        {"SP benefit keeps the MVA of a normal reseller", venda(1009, "SP", 501), 30},
        {"no benefit for a final consumer", venda(1016, "SP", 501), mvaAjustada(30, 12, 18)},
        {"no benefit for a simple-regime customer", venda(1010, "SP", 501), mvaAjustada(30, 12, 18)},
        {"valid incentive lowers a destination rate of 18", venda(1009, "SP", 503), mvaAjustada(30, 12, 18 - 4)},
        {"an incentive valid until today is over", venda(1017, "MG", 503), mvaAjustada(30, 12, 18)},
        {"PR simple regime: adjusted MVA x 0.3", venda(1008, "PR", 501), mvaAjustada(35, 12, 19) * 0.3},
        {"AL: surcharge 1; unknown customer counts as simple", venda(9999, "AL", 501), mvaAjustada(45, 7, 20)},
        // (1.35 x 0.88 / 0.81 - 1) x 100 = 46.667, x 0.3
        {"PR, unknown customer counts as simple", venda(9999, "PR", 501), 14},
        {"MT retail: IVA, no adjustment", venda(1012, "MT", 501), 50},
        {"MT wholesale: IVAAtacadistaMT", venda(1013, "MT", 501), 60},
        {"SP branch, simple customer: adjusted with the SP rate", filialSP, mvaAjustada(30, 18, 18 - 4)},
        {"RJ branch to SP, simple customer: adjusted, then x 0.3",
         filial(venda(1010, "SP", 503), "RJ", TFilial::tfFilialRJ), mvaAjustada(30, 12, 18 - 4) * 0.3},
        {"RJ branch to SP, normal customer: adjusted only", filial(venda(1009, "SP", 503), "RJ", TFilial::tfFilialRJ),
         mvaAjustada(30, 12, 18 - 4)},
        {"Canoas branch to SP: not adjusted", filial(venda(1009, "SP", 503), "SC", TFilial::tfFilialCanoas), 30},
        // the adjustment compares the state exactly; the lookups ignore its case
        {"state typed 'sp'", venda(1020, "sp", 501), 30},
    };
    // SCOPED_TRACE names the failing case. An empty message list is required, so a case that
    // reaches an error path fails even with the right MVA.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const StRun run = st(c.p);
        ASSERT_TRUE(run.r.Resultado);
        EXPECT_TRUE(run.mensagens.isEmpty());
        EXPECT_NEAR(run.r.VlIvaSt, c.mva, 1e-12);
    }
    // Pins the PR simple-regime entry to a number: (1.35 × 0.88 / 0.81 − 1) × 100 ≈ 46.667, and ×
    // 0.3 = 14.
    EXPECT_NEAR(st(venda(1008, "PR", 501)).r.VlIvaSt, 14, 1e-12);
}

TEST_F(CalculoStTest, StValueWithIpiAndTheSaoPauloBranchReduction)
{
    // Product 503: IPI 10 from its first price-list row; destination rate 18 lowered by 4.
    const StRun matriz = st(venda(1009, "SP", 503));
    // IPI raises the value to 110. MVA adjusted with A = 14 gives (1.3 × 0.88 / 0.86 − 1) × 100 ≈
    // 33.02, so the base ≈ 146.33 and the ST ≈ 26.34 − 12.
    const double base = 110 * (1 + mvaAjustada(30, 12, 14) / 100);
    EXPECT_NEAR(matriz.r.OBaseIcmsSt, base, 1e-9);
    EXPECT_NEAR(matriz.r.ValorSt, base * 0.18 - 12, 1e-9);
    EXPECT_EQ(matriz.r.CST, 10);

    CalculoStUnicaParams p = venda(1009, "SP", 503);
    p.EstadoOrigem = "SP";
    p.Filial = TFilial::tfFilialSP;
    // From the SP branch to a normal customer the MVA is not adjusted, so the base is 110 × 1.3 =
    // 143.
    const StRun normal = st(p);
    EXPECT_EQ(normal.r.VlIvaSt, 30);
    EXPECT_NEAR(normal.r.OBaseIcmsSt, 143, 1e-9);
    // own ICMS on two thirds of the value
    EXPECT_NEAR(normal.r.ValorSt, 143 * 0.18 - 100 * (1 - 0.3333) * 0.18, 1e-9);
    // CST 70 and id 29 go with the reduced own ICMS. The simple-regime customer below returns to
    // CST 10.
    EXPECT_EQ(normal.r.CST, 70);
    EXPECT_EQ(normal.r.IdCfop, 29);

    // Same branch, simple-regime customer: the own ICMS is the full 18 % of 100, with no
    // reduction.
    p.CodigoCliente = 1010;
    const StRun simples = st(p);
    EXPECT_NEAR(simples.r.ValorSt, simples.r.OBaseIcmsSt * 0.18 - 18, 1e-9);
    EXPECT_EQ(simples.r.CST, 10);
}

TEST_F(CalculoStTest, FiscalOperationIds)
{
    struct Caso {
        TFilial filial;
        int idCfop;
        TTipoMovimento movimento;
        int esperado;
    };
    // Outputs only: at the matrix, sale ids 0 and 17 become 27 and 18 is kept, while entries get
    // 31. At the SP branch 17 is kept, 18 becomes 29 and entries get 35.
    const Caso casos[] = {
        {TFilial::tfMatriz, 0, TTipoMovimento::tmSaida, 27},   {TFilial::tfMatriz, 18, TTipoMovimento::tmSaida, 18},
        {TFilial::tfMatriz, 17, TTipoMovimento::tmSaida, 27},  {TFilial::tfMatriz, 5, TTipoMovimento::tmEntrada, 31},
        {TFilial::tfFilialSP, 17, TTipoMovimento::tmSaida, 17}, {TFilial::tfFilialSP, 18, TTipoMovimento::tmSaida, 29},
        {TFilial::tfFilialSP, 5, TTipoMovimento::tmEntrada, 35},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.idCfop);
        // SP-branch cases reuse the SP sale with origin SP; matrix cases use the RJ sale. Each
        // therefore reaches the CST shown in the previous test.
        CalculoStUnicaParams p = c.filial == TFilial::tfFilialSP ? venda(1009, "SP", 503) : venda(1007, "RJ", 501);
        if (c.filial == TFilial::tfFilialSP)
            p.EstadoOrigem = "SP";
        p.Filial = c.filial;
        p.IdCfop = c.idCfop;
        p.TipoMovimento = c.movimento;
        EXPECT_EQ(st(p).r.IdCfop, c.esperado);
    }
}

TEST_F(CalculoStTest, ProductWithoutMvaHasNoSt)
{
    // An entry with id 5 and a product without MVA: every ST field stays 0 and the id passes
    // through. The destination rate is still filled in.
    CalculoStUnicaParams p = venda(1007, "RJ", 502);
    p.IdCfop = 5;
    p.TipoMovimento = TTipoMovimento::tmEntrada;
    const StRun run = st(p);
    EXPECT_TRUE(run.r.Resultado);
    EXPECT_EQ(run.r.VlIvaSt, 0);
    EXPECT_EQ(run.r.ValorSt, 0);
    EXPECT_EQ(run.r.OBaseIcmsSt, 0);
    EXPECT_EQ(run.r.CST, 0);
    EXPECT_EQ(run.r.IdCfop, 5);
    EXPECT_EQ(run.r.alIcmsDestinatario, 20);
    EXPECT_TRUE(run.mensagens.isEmpty());
}

TEST_F(CalculoStTest, MissingRatesAndRegistrations)
{
    // Missing internal rate: the result is false but the run is not aborted. The message shows the
    // destination state as both origin and destination.
    const StRun semInterna = st(venda(1014, "TO", 501));
    EXPECT_FALSE(semInterna.r.Resultado);
    EXPECT_FALSE(semInterna.abortado);
    EXPECT_EQ(semInterna.mensagens, QStringList{"Aliquota de Icms não foi localizada\r\nUF Origem TO\r\nUF Destino TO"});

    // A missing interstate rate, and below a missing MT registration, both abort the run with one
    // message.
    const StRun semInterestadual = st(venda(1018, "ES", 501));
    EXPECT_TRUE(semInterestadual.abortado);
    EXPECT_EQ(semInterestadual.mensagens,
              QStringList{"Não foi localizado Aliquota de ICMS para Estado Destino!\r\nEstado Origem SC\r\nEstado Destino ES"});

    const StRun mt = st(venda(1011, "MT", 501));
    EXPECT_TRUE(mt.abortado);
    EXPECT_EQ(mt.mensagens,
              QStringList{"Cliente do Estado do MT não cadastrado na Tela Substituição Tributaria Clientes MT"});

    // Product 504: no result, no message and no abort, with the MVA left at 0.
    const StRun duplicada = st(venda(1009, "SP", 504));
    EXPECT_FALSE(duplicada.r.Resultado);
    EXPECT_FALSE(duplicada.abortado);
    EXPECT_TRUE(duplicada.mensagens.isEmpty());
    EXPECT_EQ(duplicada.r.VlIvaSt, 0);
}

TEST_F(CalculoStTest, StatementsOnlyForTheStepsThatCanChangeTheResult)
{
    struct Caso {
        const char* nome;
        CalculoStUnicaParams p;
        quint64 statements;
    };
    const Caso casos[] = {
        // internal rate, MVA
        {"no MVA", venda(1007, "RJ", 502), 2},
        // + regime, interstate rate, IPI; a rate of 20 needs no incentive, RJ no SP benefit
        {"RJ", venda(1007, "RJ", 501), 5},
        // + incentive (rate 18), final consumer, SP benefit
        {"SP benefit", venda(1009, "SP", 501), 8},
        // a simple-regime customer never keeps the benefit
        {"SP simple", venda(1010, "SP", 501), 6},
        // MT registration; MT is not adjusted
        {"MT", venda(1012, "MT", 501), 6},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const StRun run = st(c.p);
        ASSERT_TRUE(run.r.Resultado);
        // An exact count, so any lookup added to or skipped on a path changes it. The comments in
        // the table list which steps each case adds.
        EXPECT_EQ(run.statements, c.statements);
    }
}
