/*
 * Checks TPrecoVenda's sale-price calculation against worked numbers. Each run goes through the
 * fixture's preco(), which calculates with both lookup implementations and requires them to agree.
 * Each test starts from exemploBase(), changes one or two parameters, then reads the result
 * struct, named fields through campo(), the messages and the abort flag. The two local helpers
 * rebuild the expected price. markupSemLucro adds commission, fixed cost, ICMS, PIS and COFINS
 * reduced by the ICMS, and freight; grossUp turns a markup percentage into a price. A few tests
 * build TPrecoVenda directly over DirectLookups to reach its static helpers, its members or an
 * exception.
 */
#include "PricingFixture.h"

#include "DirectLookups.h"
#include "LoadedLookups.h"
#include "MessageRecorder.h"
#include "SilentAbort.h"

#include <stdexcept>

namespace {
// The gross-up: price = cost x M / (100 - M) + cost.
double grossUp(double custo, double markup) { return custo * markup / (100 - markup) + custo; }
// The worked example's markup for an ICMS rate, without profit, DIFAL or IPI.
double markupSemLucro(double icms) { return 5 + 3 + icms + 1.65 * (1 - icms / 100) + 7.6 * (1 - icms / 100) + 2; }
}  // namespace

using PrecoVendaTest = PricingTest;

// With ICMS 12, markupSemLucro(12) is 5 + 3 + 12 + 1.452 + 6.688 + 2 = 30.14. The profit 10 makes
// it 40.14, and grossUp(10, 40.14) = 401.4 / 59.86 + 10 = 16.7056. The PIS and COFINS fields are
// their rates times 0.88.
TEST_F(PrecoVendaTest, WorkedExamples)
{
    const PrecoRun semCliente = preco(exemploBase());
    EXPECT_NEAR(semCliente.r.Resultado, 16.7056, 5e-5);
    EXPECT_NEAR(semCliente.campo("Markup"), 40.14, 1e-12);
    EXPECT_NEAR(semCliente.campo("AlPisExBIcms"), 1.452, 1e-12);
    EXPECT_NEAR(semCliente.campo("AlCofinsExBIcms"), 6.688, 1e-12);
    EXPECT_EQ(semCliente.consumidorFinal, TConsumidorFinal::tcfNao);
    EXPECT_TRUE(semCliente.mensagens.isEmpty());

    CalculaPrecoVendaParams p = exemploBase();
    p.IdCliente = 1002;  // a CPF in MG: internal rate 18, FCP 2
    const PrecoRun pessoa = preco(p);
    EXPECT_NEAR(pessoa.r.Resultado, 19.1122, 5e-5);
    // The MG person raises ICMS from 12 to 17, so the markup without profit is 34.6775. Profit 10
    // and the DIFAL term 18 + 2 - 17 = 3 bring it to 47.6775.
    EXPECT_NEAR(pessoa.campo("Markup"), 47.6775, 1e-12);
    EXPECT_EQ(pessoa.r.rAlIcms, 17);
    EXPECT_EQ(pessoa.r.AlIcmsUFDest, 18);
    EXPECT_EQ(pessoa.r.AlFcp, 2);
    EXPECT_EQ(pessoa.consumidorFinal, TConsumidorFinal::tcfSim);

    // IR 15 + CSLL 5 gross the profit up: 10 / 0.8 = 12.5; markup 30.14 + 12.5 = 42.64;
    // price 10 x 42.64 / 57.36 + 10.
    p = exemploBase();
    p.rIR = 15;
    p.rCsll = 5;
    const PrecoRun tributado = preco(p);
    EXPECT_NEAR(tributado.campo("Lucro"), 12.5, 1e-12);
    EXPECT_NEAR(tributado.r.Resultado, 17.4338, 5e-5);
}

TEST_F(PrecoVendaTest, FinalConsumerByCpfOrFlagInAndOutsideSC)
{
    // Each case gives the customer and the row's ICMS, then the expected final-consumer flag,
    // resulting ICMS, destination rate and FCP.
    struct Caso {
        qint64 cliente;
        double icmsEntrada;
        bool consumidor;
        double icms;
        double difal;
        double fcp;
    };
    const Caso casos[] = {
        {1002, 12, true, 17, 18, 2},  // CPF outside SC: +5, DIFAL and FCP
        {1019, 12, true, 17, 18, 2},  // CPF typed with a leading blank
        {1002, 18, true, 18, 18, 2},  // only a 12 % rate is raised
        {1002, 12.5, true, 17.5, 18, 2},  // 12.x counts as 12
        {1003, 12, true, 12, 18, 2},  // company flagged final consumer outside SC keeps 12
        {1004, 12, true, 17, 0, 0},   // flagged in SC: +5, no DIFAL
        {1005, 12, true, 17, 0, 0},   // CPF in SC
        {1001, 12, false, 12, 0, 0},  // reseller
        {9999, 12, false, 12, 0, 0},  // unknown customer
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cliente);
        CalculaPrecoVendaParams p = exemploBase();
        p.IdCliente = c.cliente;
        p.rAlIcms = c.icmsEntrada;
        // IPI 5 on every case, so the rule at the expected price is tried for both consumers and
        // resellers.
        p.rAlIpi = 5;
        const PrecoRun run = preco(p);
        EXPECT_EQ(run.consumidorFinal, c.consumidor ? TConsumidorFinal::tcfSim : TConsumidorFinal::tcfNao);
        EXPECT_EQ(run.r.rAlIcms, c.icms);
        EXPECT_EQ(run.r.AlIcmsUFDest, c.difal);
        EXPECT_EQ(run.r.AlFcp, c.fcp);
        // IPI enters the price of final consumers only
        const double ipi = c.consumidor ? 5 : 0;
        EXPECT_EQ(run.campo("AlIpi"), ipi);
        // The DIFAL term is destination rate plus FCP minus the ICMS used. For example, it is 18 +
        // 2 - 17 = 3 for a CPF in MG and 18 + 2 - 12 = 8 for customer 1003. Without a destination
        // rate it is 0.
        const double difal = c.difal > 0 ? c.difal + c.fcp - c.icms : 0;
        // The expected price is rebuilt from the parts on cost 10 with profit 10. The 1e-12
        // tolerance means the calculation must follow this same sum, not just land near it.
        EXPECT_NEAR(run.r.Resultado, grossUp(10, markupSemLucro(c.icms) + ipi + difal + 10), 1e-12);
    }
}

TEST_F(PrecoVendaTest, GoiasFcpDependsOnTheFiscalClassificationOnly)
{
    CalculaPrecoVendaParams p = exemploBase();
    p.IdCliente = 1006;  // CPF in GO, whose AliquotaFCP row says 2
    p.ClassficacaoFiscal = 21069010;
    // The FCP follows the classification, 1 for this one and 0 for the next, never the 2 of the
    // state's row. The destination rate 19 is kept either way.
    EXPECT_EQ(preco(p).r.AlFcp, 1);
    p.ClassficacaoFiscal = 19021900;
    const PrecoRun outro = preco(p);
    EXPECT_EQ(outro.r.AlFcp, 0);
    EXPECT_EQ(outro.r.AlIcmsUFDest, 19);
}

TEST_F(PrecoVendaTest, FinalConsumerWithoutInternalRateAbortsAfterItsMessage)
{
    CalculaPrecoVendaParams p = exemploBase();
    p.IdCliente = 1014;  // CPF in TO, which has no internal rate
    const PrecoRun run = preco(p);
    // The abort leaves no result to check; the lookup's error text is the only message.
    EXPECT_TRUE(run.abortado);
    EXPECT_EQ(run.mensagens, QStringList{"Erro função RetDiferencialAliquota"});
}

TEST_F(PrecoVendaTest, FreightOnTheCustomersAccountAndPromoterExemption)
{
    CalculaPrecoVendaParams p = exemploBase();
    p.TipoFrete = TTipoFreteContaCliente::tfccSim;
    p.ManterPorcFrete = 4;
    PrecoRun fob = preco(p);
    // FOB freight replaces the row's 2 by ManterPorcFrete 4 and raises the profit by a tenth, 10
    // to 11. The markup becomes 30.14 - 2 + 4 + 11 = 43.14.
    EXPECT_EQ(fob.r.AlFreteCobrado, 4);
    EXPECT_NEAR(fob.campo("Lucro"), 11, 1e-12);
    EXPECT_NEAR(fob.r.Resultado, grossUp(10, markupSemLucro(12) - 2 + 4 + 11), 1e-12);

    p.PDescontoFrete = 1.5;  // a freight discount replaces the FOB rule
    const PrecoRun desconto = preco(p);
    // With a discount of 1.5 the charged freight is the row's 2 minus 1.5, and the profit returns
    // to 10.
    EXPECT_EQ(desconto.r.AlFreteCobrado, 0.5);
    EXPECT_EQ(desconto.campo("Lucro"), 10);

    p.PDescontoFrete = 0;
    p.PedidoBonif = TPedBonificadoOuBrindes::tpbobSim;  // bonus keeps the row's freight, profit still x 1.1
    const PrecoRun bonus = preco(p);
    EXPECT_EQ(bonus.r.AlFreteCobrado, 2);
    EXPECT_NEAR(bonus.campo("Lucro"), 11, 1e-12);

    CalculaPrecoVendaParams promotor = exemploBase();
    promotor.pCPromotor = 3;
    EXPECT_EQ(preco(promotor).campo("PCustoPromotor"), 3);
    promotor.IsentaCustoPromotor = TIsentaCustoPromotor::ticpSim;
    const PrecoRun isento = preco(promotor);
    // Exemption zeroes the promoter cost and raises the profit by a tenth, as FOB freight does.
    EXPECT_EQ(isento.campo("PCustoPromotor"), 0);
    EXPECT_NEAR(isento.campo("Lucro"), 11, 1e-12);
}

TEST_F(PrecoVendaTest, SaoPauloBranchRateByRegime)
{
    CalculaPrecoVendaParams p = exemploBase();
    p.Filial = TFilial::tfFilialSP;
    p.PercRedBCIcms = 7;
    // At the SP branch under the normal regime a 12 % row keeps 12, but the received reduction 7
    // is replaced by 33.3333.
    const PrecoRun normal = preco(p);
    EXPECT_EQ(normal.r.rAlIcms, 12);
    EXPECT_EQ(normal.r.PercRedBCIcms, 33.3333);

    p.Tributacao = TTributacao::ttSimples;
    // Under Simples the SP branch prices with ICMS 18 and no reduction, so the price is
    // grossUp(10, markupSemLucro(18) + 10).
    const PrecoRun simples = preco(p);
    EXPECT_EQ(simples.r.rAlIcms, 18);
    EXPECT_EQ(simples.r.PercRedBCIcms, 0);
    EXPECT_NEAR(simples.r.Resultado, grossUp(10, markupSemLucro(18) + 10), 1e-12);

    // A row without ICMS, or the head office, leave the reduction as received.
    p.rAlIcms = 0;
    EXPECT_EQ(preco(p).r.PercRedBCIcms, 7);
    p = exemploBase();
    p.PercRedBCIcms = 7;
    EXPECT_EQ(preco(p).r.PercRedBCIcms, 7);
}

TEST_F(PrecoVendaTest, RioDeJaneiroBranchByVersion)
{
    // For ICMS 12: (12 - 1.21) x 10 / 100 + 1.21 = 2.289, so the expected incentive is -(12 -
    // 2.289) = -9.711.
    const double incentivo = -(12 - ((12 - 1.21) * 10 / 100 + 1.21));
    struct Caso {
        const char* nome;
        qint64 cliente;
        QString estadoTabela;
        int versao;
        TTributacao regime;
        double custo;
        double custoFixo;
        double lucro;
        double incentivoTTD;
    };
    // The cost is 10 times the freight factor the case names (1.03 MG, 1.02 SP and the SC list,
    // 1.025 PR), and also times 100/88 in the version 11 cases outside RJ. The fixed cost rises
    // from 3 to 4.5 except for the RJ customer. The profit takes the margin only in version 9 with
    // an exactly matching state. The incentive applies outside version 12 and outside RJ.
    const Caso casos[] = {
        {"v11 MG: freight, then 100/88, no margin", 1017, "", 11, TTributacao::ttNormal, 10 * 1.03 * 100 / 88, 4.5, 10,
         incentivo},
        {"v9 SP simple: margin 2", 1010, "", 9, TTributacao::ttSimples, 10 * 1.02, 4.5, 12, incentivo},
        {"v11 SP simple: no margin", 1010, "", 11, TTributacao::ttSimples, 10 * 1.02 * 100 / 88, 4.5, 10, incentivo},
        {"v9 PR: margin 1", 1008, "", 9, TTributacao::ttNormal, 10 * 1.025, 4.5, 11, incentivo},
        {"v12 MG: freight and fixed cost only", 1017, "", 12, TTributacao::ttNormal, 10 * 1.03, 4.5, 10, 0},
        {"v11 RJ customer: nothing applies", 1007, "", 11, TTributacao::ttNormal, 10, 3, 10, 0},
        {"v9 price list for SC: margin 1", 0, "SC", 9, TTributacao::ttNormal, 10 * 1.02, 4.5, 11, incentivo},
        // the margin compares the state exactly; the freight and the rest ignore its case
        {"v9 state typed 'sp'", 1020, "", 9, TTributacao::ttSimples, 10 * 1.02, 4.5, 10, incentivo},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        CalculaPrecoVendaParams p = exemploBase();
        p.Filial = TFilial::tfFilialRJ;
        p.IdCliente = c.cliente;
        p.EstadoDestinoTabelaPreco = c.estadoTabela;
        p.idVersaoTabela = c.versao;
        p.Tributacao = c.regime;
        const PrecoRun run = preco(p);
        // An abort stops the whole test here, before campo() reads fields that would not exist.
        ASSERT_FALSE(run.abortado);
        EXPECT_NEAR(run.campo("Custo"), c.custo, 1e-12);
        EXPECT_NEAR(run.campo("CustoFixo"), c.custoFixo, 1e-12);
        EXPECT_NEAR(run.campo("Lucro"), c.lucro, 1e-12);
        EXPECT_NEAR(run.campo("IncentivoIcmsTTD"), c.incentivoTTD, 1e-12);
        // The price is the gross-up of the adjusted cost, not of 10, with the markup the run
        // reports.
        EXPECT_NEAR(run.r.Resultado, grossUp(c.custo, run.campo("Markup")), 1e-12);
    }

    CalculaPrecoVendaParams semFrete = exemploBase();
    semFrete.Filial = TFilial::tfFilialRJ;
    semFrete.IdCliente = 1018;  // ES has no transfer freight
    // ES has no transfer-freight row, so the RJ branch cannot price and aborts with that single
    // message.
    const PrecoRun run = preco(semFrete);
    EXPECT_TRUE(run.abortado);
    EXPECT_EQ(run.mensagens, QStringList{"Frete Transferencia FilialRJ não carregado, impossível prosseguir!"});
}

TEST_F(PrecoVendaTest, CustomerSurchargeOrReduction)
{
    CalculaPrecoVendaParams p = exemploBase();
    p.PorcClienteAcrescimoTabela = -2;
    // A reduction of 2 lowers the profit to 8 and the markup by 4, twice the reduction. A
    // surcharge of 2 leaves the profit at 10 and adds 2 to the markup once.
    const PrecoRun reducao = preco(p);
    EXPECT_EQ(reducao.campo("Lucro"), 8);
    EXPECT_NEAR(reducao.campo("Markup"), 40.14 - 4, 1e-12);
    EXPECT_EQ(reducao.r.PorcClienteAcrescimoTabela, -2);

    p.PorcClienteAcrescimoTabela = 2;
    const PrecoRun acrescimo = preco(p);
    EXPECT_EQ(acrescimo.campo("Lucro"), 10);
    EXPECT_NEAR(acrescimo.campo("Markup"), 40.14 + 2, 1e-12);
}

TEST_F(PrecoVendaTest, BonusOrderCarriesOnlyTaxesAndTheRowsFreight)
{
    CalculaPrecoVendaParams p = exemploBase();
    p.PedidoBonif = TPedBonificadoOuBrindes::tpbobSim;
    p.IdCliente = 1003;  // final consumer in MG: ICMS 12, DIFAL 18, FCP 2
    p.rAlIpi = 5;
    p.PDescontoFrete = 1;
    p.ValorLiquidoDigitado = 5;
    p.Quantidade = 3;
    p.ValorST = 1.5;
    p.PorcJuros = 4;
    const PrecoRun consumidor = preco(p);
    // A bonus order for a final consumer keeps only DIFAL 18, FCP 2, IPI 5 and the row's freight
    // 2. The freight discount, commission, fixed cost, PIS, COFINS and profit drop out.
    EXPECT_NEAR(consumidor.campo("Markup"), 18 + 2 + 5 + 2, 1e-12);
    EXPECT_NEAR(consumidor.r.Resultado, grossUp(10, 27), 1e-12);
    // Per unit the allowance loses the cost 10 plus, on the typed 5, the 2 % freight, 12 % ICMS
    // and 5 % IPI, plus the ST 1.5 / 3 = 0.5. That is 11.45, and times 3 units gives -34.35.
    EXPECT_NEAR(consumidor.r.ValorVerba, -(10 + 5 * 0.02 + 5 * 0.12 + 5 * 0.05 + 0.5) * 3, 1e-12);
    EXPECT_EQ(consumidor.campo("verbaJuros"), 0) << "a bonus order pays no interest";

    p.IdCliente = 1001;
    // A reseller's bonus order keeps only ICMS 12 and freight 2.
    EXPECT_NEAR(preco(p).campo("Markup"), 12 + 2, 1e-12);
}

TEST_F(PrecoVendaTest, AllowanceSignsAndSwitches)
{
    CalculaPrecoVendaParams p = exemploBase();
    p.IdCliente = 1003;
    p.pCPromotor = 2;
    p.rPorcComissaoSubordinada = 1;
    p.rIR = 15;
    p.rCsll = 9;
    p.Quantidade = 7;
    // The list price is taken with promoter, subordinate commission, IR and CSLL all set, so the
    // zero below holds with every cost present.
    const double lista = preco(p).r.Resultado;

    // Selling at the list price neither generates nor consumes allowance.
    p.ValorLiquidoDigitado = lista;
    EXPECT_NEAR(preco(p).r.ValorVerba, 0, 1e-9);

    p.ValorLiquidoDigitado = lista + 1;
    const double acima = preco(p).r.ValorVerba;
    EXPECT_GT(acima, 0);
    p.TipoMovimento = TTipoMovimento::tmEntrada;
    // An entry mirrors an exit: the same amount with the opposite sign.
    EXPECT_EQ(preco(p).r.ValorVerba, -acima);
    p.TipoMovimento = TTipoMovimento::tmSaida;

    p.ValorLiquidoDigitado = lista - 1;
    EXPECT_LT(preco(p).r.ValorVerba, 0);

    p.LiberaCalculoVerba = TLiberaCalculoVerbaProduto::tlcvpSim;
    // Either switch, or a typed price of 0, turns the allowance off regardless of the difference
    // from the list.
    EXPECT_EQ(preco(p).r.ValorVerba, 0);
    p.LiberaCalculoVerba = TLiberaCalculoVerbaProduto::tlcvpNao;
    p.IsencaCalculoVerba = TIsencaCalculoVerba::ticvSim;
    EXPECT_EQ(preco(p).r.ValorVerba, 0);
    p.IsencaCalculoVerba = TIsencaCalculoVerba::ticvNao;
    p.ValorLiquidoDigitado = 0;
    EXPECT_EQ(preco(p).r.ValorVerba, 0);

    // Interest, bank-slip discount and the ST per unit.
    CalculaPrecoVendaParams q = exemploBase();
    q.ValorLiquidoDigitado = 20;
    q.Quantidade = 2;
    q.PorcJuros = 3;
    q.PorcDescontoBoleto = 1;
    q.ValorST = 4;
    const PrecoRun custos = preco(q);
    // Interest is 3 % of the typed 20 = 0.6. The slip discount is 1 % of 20 plus the ST per unit 4
    // / 2 = 2, i.e. 0.22.
    EXPECT_NEAR(custos.campo("verbaJuros"), 0.6, 1e-12);
    EXPECT_NEAR(custos.campo("verbaDescontoboleto"), 0.22, 1e-12);
    // Per unit: 20 - 10 cost - 2.4 ICMS - 0.2904 PIS - 1.3376 COFINS - 1 commission - 0.4 freight
    // - 0.22 slip - 0.6 interest - 16.7056 x 13 % (fixed cost and profit) = 1.5803; two units.
    EXPECT_NEAR(custos.r.ValorVerba, 3.1605, 5e-5);
    // An entry pays no interest: -(1.5803 + 0.6) x 2.
    q.TipoMovimento = TTipoMovimento::tmEntrada;
    const PrecoRun entrada = preco(q);
    EXPECT_EQ(entrada.campo("verbaJuros"), 0);
    EXPECT_NEAR(entrada.r.ValorVerba, -4.3605, 5e-5);
    q.TipoMovimento = TTipoMovimento::tmSaida;

    // No quantity: no allowance, never a division by zero.
    q.Quantidade = 0;
    const PrecoRun semQuantidade = preco(q);
    // With no quantity the ST is not spread per unit, so the slip discount is 1 % of 20 alone =
    // 0.2.
    EXPECT_EQ(semQuantidade.r.ValorVerba, 0);
    EXPECT_NEAR(semQuantidade.campo("verbaDescontoboleto"), 0.2, 1e-12);
}

TEST_F(PrecoVendaTest, RealProfitOnlyWhenAsked)
{
    CalculaPrecoVendaParams p = exemploBase();
    p.ValorLiquidoDigitado = 20;
    p.PorcDescontoBoleto = 1;
    p.PorcJuros = 2;
    p.rIR = 15;
    p.rCsll = 9;
    p.rLucroReal = 99;
    EXPECT_EQ(preco(p).r.rLucroReal, 99) << "left as received";

    // Only with CalculaLucroReal set is rLucroReal computed; otherwise the input 99 comes back.
    p.CalculaLucroReal = true;
    const PrecoRun run = preco(p);
    // CustoMarkup is the markup without profit, 30.14, plus slip 1 and interest 2, applied to the
    // typed price: 33.14 % of 20 = 6.628.
    const double custoMarkup = (30.14 + 1 + 2) * 20 / 100;
    EXPECT_NEAR(run.campo("CustoMarkup"), custoMarkup, 1e-12);
    // Real profit is what remains of 20 after cost 10 and 6.628, less IR 15 + CSLL 9: 3.372 x 0.76
    // = 2.56272.
    EXPECT_NEAR(run.r.rLucroReal, (20 - 10 - custoMarkup) * (1 - 0.24), 1e-12);
    EXPECT_EQ(run.campo("LucroReal"), run.r.rLucroReal);
    // The unit monetary profit is the plain profit rate, 10 % of the price, not the grossed-up
    // one.
    EXPECT_NEAR(run.r.LucroMonetarioUnt, run.r.Resultado * 10 / 100, 1e-12);
}

TEST_F(PrecoVendaTest, SpecialTaxConditionAndTtdIncentive)
{
    CalculaPrecoVendaParams p = exemploBase();
    p.IdCliente = 1015;
    p.ClienteCodicaoEspecialTributacao = TCliCondEspecialTributacao::tccetSim;
    // Customer 1015's special-condition row overrides ICMS, PIS, COFINS and IPI and raises the
    // profit by a tenth.
    const PrecoRun especial = preco(p);
    EXPECT_EQ(especial.r.rAlIcms, 7);
    EXPECT_EQ(especial.campo("AlPis"), 0.65);
    EXPECT_EQ(especial.campo("AlCofins"), 3);
    EXPECT_EQ(especial.campo("AlIpi"), 4);
    EXPECT_NEAR(especial.campo("Lucro"), 11, 1e-12);

    p.IdCliente = 1001;  // no row: nothing changes
    const PrecoRun semLinha = preco(p);
    EXPECT_EQ(semLinha.r.rAlIcms, 12);
    EXPECT_EQ(semLinha.campo("Lucro"), 10);

    CalculaPrecoVendaParams ttd = exemploBase();
    ttd.UsaTTD = true;
    // TTD gives -8.3 at ICMS 12. It gives nothing when a CPF in SC makes the ICMS 17, and nothing
    // in version 11.
    EXPECT_EQ(preco(ttd).campo("IncentivoIcmsTTD"), -8.3);
    ttd.IdCliente = 1005;  // ICMS 17: no incentive
    EXPECT_EQ(preco(ttd).campo("IncentivoIcmsTTD"), 0);
    ttd.IdCliente = 0;
    ttd.idVersaoTabela = 11;
    EXPECT_EQ(preco(ttd).campo("IncentivoIcmsTTD"), 0);
}

TEST_F(PrecoVendaTest, ImpossibleMarkupsAreRefused)
{
    CalculaPrecoVendaParams p = exemploBase();
    p.rComissao = 70;  // markup 105.14
    // Any markup of 100 or more is refused before the gross-up, whose divisor 100 - M would be
    // zero or negative.
    PrecoRun run = preco(p);
    EXPECT_TRUE(run.abortado);
    EXPECT_EQ(run.mensagens, QStringList{QString::fromUtf8(TPrecoVenda::kMsgMarkup)});

    p = exemploBase();
    p.rAlPis = 0;
    p.rAlCofins = 0;
    p.rLucro = 78;  // 5 + 3 + 12 + 2 + 78: exactly 100
    // The limit itself is refused, not only values above it.
    EXPECT_TRUE(preco(p).abortado);

    p = exemploBase();
    p.rIR = 66;
    p.rCsll = 34;
    // IR and CSLL summing to 100 would divide the profit by 1 - 1 = 0.
    run = preco(p);
    EXPECT_TRUE(run.abortado);
    EXPECT_EQ(run.mensagens, QStringList{QString::fromUtf8(TPrecoVenda::kMsgIrCsll)});

    p = exemploBase();
    p.TipoSistema = TTipoSistema::tsInterno;
    DirectLookups lookups(db);
    TPrecoVenda pv(lookups);
    // This error is a thrown std::invalid_argument, not a SilentAbort, so preco()'s capture would
    // not catch it; the calculator is built directly.
    EXPECT_THROW(pv.CalculaPrecoVenda(p), std::invalid_argument);
}

TEST_F(PrecoVendaTest, PerCallStatementsAndNoLeftoversBetweenCalculations)
{
    // Final consumer, RJ branch and special condition: the seven lookups.
    CalculaPrecoVendaParams p = exemploBase();
    p.IdCliente = 1003;
    p.Filial = TFilial::tfFilialRJ;
    p.idVersaoTabela = 11;
    p.ClienteCodicaoEspecialTributacao = TCliCondEspecialTributacao::tccetSim;
    p.CalculaLucroReal = true;
    p.ValorLiquidoDigitado = 30;
    p.Quantidade = 1;
    // Final consumer, RJ freight, special condition and real profit each add lookups on top of the
    // final-consumer check.
    EXPECT_EQ(preco(p).statements, 7u);
    EXPECT_EQ(preco(exemploBase()).statements, 1u) << "without a customer only the final-consumer test runs";

    DirectLookups lookups(db);
    TPrecoVenda pv(lookups);
    // The same instance is reused so that the second calculation must clear what the first left in
    // its members.
    pv.CalculaPrecoVenda(p);
    ASSERT_NE(pv.CalIncentivoIcmsFilialRJ, 0);
    ASSERT_NE(pv.CustoMarkup, 0);
    ASSERT_NE(pv.verbaLucro, 0);
    CalculaPrecoVendaParams simples = exemploBase();
    simples.LiberaCalculoVerba = TLiberaCalculoVerbaProduto::tlcvpSim;
    pv.CalculaPrecoVenda(simples);
    EXPECT_EQ(pv.CalIncentivoIcmsFilialRJ, 0);
    EXPECT_EQ(pv.CustoMarkup, 0);
    EXPECT_EQ(pv.verbaLucro, 0);
    EXPECT_EQ(pv.Verba, 0);
}

TEST_F(PrecoVendaTest, HelpersOfTheCalculation)
{
    // base 100; effective ICMS 18 - 18 x 33.3333 % = 12.000006
    EXPECT_NEAR(TPrecoVenda::BasePisCofins(10, 10, 18, 33.3333, 1.65), 100 - 12.000006, 1e-9);
    // Without reduction the base is 100 - 12 = 88; a PIS rate of 0 makes the base 0.
    EXPECT_EQ(TPrecoVenda::BasePisCofins(10, 10, 12, 0, 1.65), 88);
    EXPECT_EQ(TPrecoVenda::BasePisCofins(10, 10, 12, 0, 0), 0);

    for (TFilial f : {TFilial::tfMatriz, TFilial::tfFilialSP, TFilial::tfFilialCanoas, TFilial::tfFilialRJ})
        EXPECT_EQ(TPrecoVenda::RetFilialId(TPrecoVenda::RetIdFilial(f)), f);
    EXPECT_EQ(TPrecoVenda::RetIdFilial(TFilial::tfFilialRJ), 4);
    // An id with no branch maps to tfNenhum instead of failing.
    EXPECT_EQ(TPrecoVenda::RetFilialId(9), TFilial::tfNenhum);

    DirectLookups lookups(db);
    TPrecoVenda pv(lookups);
    double custoFixo = -1, pedidoMinimo = -1, frete = -1, comissao = -1, promotor = -1;
    // For wholesale customer 1001 each out-parameter gets its margin; the promoter value also
    // carries the bank-slip discount.
    EXPECT_TRUE(pv.CalClienteAtacado(1001, custoFixo, pedidoMinimo, frete, comissao, promotor));
    EXPECT_EQ(custoFixo, 2);
    EXPECT_EQ(pedidoMinimo, 500);
    EXPECT_EQ(frete, 1);
    EXPECT_EQ(comissao, 0.5);
    EXPECT_NEAR(promotor, 0.3 + 1.5, 1e-12) << "promoter margin plus the bank-slip discount";

    LoadedLookups contexto(db, {1001}, {});
    TPrecoVenda carregado(contexto);
    double margens[5] = {-1, -1, -1, -1, -1};
    // The loaded context, filled for 1001 only, must give the same margins without a statement.
    EXPECT_TRUE(carregado.CalClienteAtacado(1001, margens[0], margens[1], margens[2], margens[3], margens[4]));
    EXPECT_EQ(margens[0], custoFixo);
    EXPECT_EQ(margens[4], promotor);

    custoFixo = -1;
    // A customer that is not wholesale still returns true; only the outputs stay untouched.
    EXPECT_TRUE(pv.CalClienteAtacado(1002, custoFixo, pedidoMinimo, frete, comissao, promotor));
    EXPECT_EQ(custoFixo, -1) << "not a wholesale customer: unchanged";

    Database semBanco(QStringLiteral("pricing-sem-banco"));
    ConnectionProfile perfil = s_schema->profile();
    perfil.database = QStringLiteral("nao_existe_zz");
    semBanco.setProfile(perfil);
    DirectLookups quebrado(semBanco);
    TPrecoVenda falha(quebrado);
    MessageRecorder recorder;
    // A database name that cannot be opened makes the lookup fail: false and exactly one message
    // with the function's name.
    EXPECT_FALSE(falha.CalClienteAtacado(1001, custoFixo, pedidoMinimo, frete, comissao, promotor));
    ASSERT_EQ(recorder.texts().size(), 1);
    EXPECT_TRUE(recorder.last().startsWith("Erro função CalClienteAtacado ")) << recorder.last().toStdString();
}
