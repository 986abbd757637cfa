/*
 * Computes a product's sale price and the allowance (verba) of an order line. ParametrosNivel
 * turns a price-list row and one of its four levels into parameters. CalculaPrecoVenda sums the
 * percentages into a markup, grosses the cost up by it and, when allowed, calls RetValorVerba,
 * which reuses the fields the price step left in the object. Every database answer goes through
 * the PricingLookups given at construction. Data it cannot price shows a warning and throws
 * SilentAbort; any system variant other than the sales force is rejected with invalid_argument.
 */
#include "UCalculaPrecoVerba.h"

#include "Database.h"
#include "Messages.h"
#include "PricingLookups.h"
#include "SilentAbort.h"
#include "TabelaPreco.h"
#include "Texto.h"

#include <cmath>
#include <stdexcept>

// The warning is shown before the throw, so the caller only has to catch SilentAbort and stop
// quietly.
void AvisoAbortaOperacao(const QString& text)
{
    Mensagem(text, QStringLiteral("Atenção"), MsgIcon::Warning);
    throw SilentAbort();
}

void ExigeVarianteForcaVendas(TTipoSistema tipoSistema, TProjeto2019 projeto)
{
    if (tipoSistema != TTipoSistema::tsForcaVendas || projeto != TProjeto2019::tp2019Nao)
        throw std::invalid_argument("only TipoSistema tsForcaVendas with Projeto tp2019Nao is supported");
}

TPrecoVenda::TPrecoVenda(PricingLookups& lookups) : m_lookups(lookups) { ZerarCampos(); }

QList<QPair<QString, double>> TPrecoVenda::Campos() const
{
// #f turns each field's name into its label, so every pair shows the field under its own name in a
// fixed order.
#define CAMPO(f) {QStringLiteral(#f), f}
    return {CAMPO(Markup), CAMPO(CustoMarkup), CAMPO(Custo), CAMPO(Comissao), CAMPO(Lucro), CAMPO(vlLucroReal),
            CAMPO(CustoFixo), CAMPO(AlIcms), CAMPO(IncentivoIcmsTTD), CAMPO(CalIncentivoIcmsFilialRJ), CAMPO(AlPis),
            CAMPO(AlCofins), CAMPO(AlPisExBIcms), CAMPO(AlCofinsExBIcms), CAMPO(AlIr), CAMPO(AlCsll), CAMPO(AlFrete),
            CAMPO(AlIpi), CAMPO(PCustoPromotor), CAMPO(AlSimlesFilialSP), CAMPO(PrecoVenda), CAMPO(LucroReal),
            CAMPO(AlSubvencao), CAMPO(PorcComissaoSubordinada), CAMPO(Verba), CAMPO(VerbaIcms),
            CAMPO(VerbaIcmsUFDest), CAMPO(VerbaIncentivoRJ), CAMPO(verbaPis), CAMPO(verbaCofins),
            CAMPO(verbaComissao), CAMPO(verbaIPI), CAMPO(verbaFrete), CAMPO(verbaPorcPromotor),
            CAMPO(verbaPorcComissaoSubordinada), CAMPO(verbaCustoFixo), CAMPO(verbaLucro),
            CAMPO(verbaDescontoboleto), CAMPO(verbaJuros)};
#undef CAMPO
}

void TPrecoVenda::ZerarCampos()
{
    Custo = 0;
    Comissao = 0;
    Lucro = 0;
    CustoFixo = 0;
    AlIcms = 0;
    IncentivoIcmsTTD = 0;
    AlPis = 0;
    AlCofins = 0;
    AlIr = 0;
    AlCsll = 0;
    AlFrete = 0;
    AlIpi = 0;
    PCustoPromotor = 0;
    AlSimlesFilialSP = 0;
    PrecoVenda = 0;
    LucroReal = 0;
    AlSubvencao = 0;
}

// The fields ZerarCampos leaves alone; cleared so that no step skipped in this calculation
// shows a value of the previous one.
void TPrecoVenda::ZerarResultados()
{
    Markup = 0;
    CustoMarkup = 0;
    vlLucroReal = 0;
    CalIncentivoIcmsFilialRJ = 0;
    AlPisExBIcms = 0;
    AlCofinsExBIcms = 0;
    PorcComissaoSubordinada = 0;
    Verba = 0;
    VerbaIcms = 0;
    VerbaIcmsUFDest = 0;
    VerbaIncentivoRJ = 0;
    verbaPis = 0;
    verbaCofins = 0;
    verbaComissao = 0;
    verbaIPI = 0;
    verbaFrete = 0;
    verbaPorcPromotor = 0;
    verbaPorcComissaoSubordinada = 0;
    verbaCustoFixo = 0;
    verbaLucro = 0;
    verbaDescontoboleto = 0;
    verbaJuros = 0;
    ConsumidorFinal = TConsumidorFinal::tcfNao;
}

CalculaPrecoVendaResult TPrecoVenda::CalculaPrecoVenda(const CalculaPrecoVendaParams& p)
{
    ExigeVarianteForcaVendas(p.TipoSistema, p.Projeto);

    CalculaPrecoVendaResult r;
    r.rAlIcms = p.rAlIcms;
    r.AlIcmsUFDest = p.AlIcmsUFDest;
    r.AlFcp = p.AlFcp;
    r.PercRedBCIcms = p.PercRedBCIcms;
    r.PorcClienteAcrescimoTabela = p.PorcClienteAcrescimoTabela;
    r.ValorVerba = p.ValorVerba;
    r.rLucroReal = p.rLucroReal;
    r.LucroMonetarioUnt = p.LucroMonetarioUnt;
    r.AlFreteCobrado = p.AlFreteCobrado;

    // Both groups of fields are cleared before any parameter is read. One object serves many
    // calls, and a step skipped in this call must not show a value from the previous one.
    ZerarCampos();
    ZerarResultados();
    const int versao = p.idVersaoTabela;
    const bool filialRJ = p.Filial == TFilial::tfFilialRJ;

    Custo = p.rCusto;
    Comissao = p.rComissao;
    Lucro = p.rLucro;
    // A reduction lowers the profit; a surcharge does not change it.
    if (p.PorcClienteAcrescimoTabela < 0)
        Lucro = Lucro + p.PorcClienteAcrescimoTabela;
    vlLucroReal = Lucro;
    CustoFixo = p.rCustoFixo;
    AlIcms = p.rAlIcms;

    double ajuste = 0;
    ConsumidorFinal = AjusteICMSConsumidorFinalSC(p.Projeto, p.TipoSistema, p.IdCliente, AlIcms, ajuste);
    // The destination rate and FCP copied from the parameters are reset. Only a final consumer
    // gets them computed again.
    r.AlIcmsUFDest = 0;
    r.AlFcp = 0;
    if (ConsumidorFinal == TConsumidorFinal::tcfSim) {
        AlIcms = AlIcms + ajuste;
        r.AlIcmsUFDest = RetDifal(p.Projeto, p.TipoSistema, p.IdCliente, AlIcms);
        r.AlFcp = RetAlFcp(p.Projeto, p.TipoSistema, p.IdCliente, p.ClassficacaoFiscal);
    }

    AlPis = p.rAlPis;
    AlCofins = p.rAlCofins;
    if (ConsumidorFinal == TConsumidorFinal::tcfSim)
        AlIpi = p.rAlIpi;
    PorcComissaoSubordinada = p.rPorcComissaoSubordinada;

    AlFrete = p.rAlFrete;
    // Example: a row freight of 5 with a discount of 2 gives 3.
    if (p.PDescontoFrete > 0)
        AlFrete = AlFrete - p.PDescontoFrete;
    // Freight counts as FOB only when no freight discount applies. Outside a bonus order the
    // freight is then replaced by the percentage the customer keeps.
    const bool fob = p.TipoFrete == TTipoFreteContaCliente::tfccSim && p.PDescontoFrete == 0;
    if (fob && p.PedidoBonif == TPedBonificadoOuBrindes::tpbobNao)
        AlFrete = p.ManterPorcFrete;

    PCustoPromotor = p.IsentaCustoPromotor == TIsentaCustoPromotor::ticpSim ? 0 : p.pCPromotor;
    // Example: a profit of 10 becomes 11.
    if (fob || p.IsentaCustoPromotor == TIsentaCustoPromotor::ticpSim)
        Lucro = Lucro * 1.1;

    // The SP branch sells at 18 %, with a third of the base exempted for normal-regime customers.
    if (p.Filial == TFilial::tfFilialSP && p.rAlIcms > 0) {
        r.rAlIcms = 18;
        AlIcms = 18;
        if (p.Tributacao == TTributacao::ttNormal) {
            r.PercRedBCIcms = 33.3333;
            // The markup uses 12 here. r.rAlIcms is overwritten with the rate actually used when
            // the result is filled in.
            AlIcms = 12;
        } else {
            r.PercRedBCIcms = 0;
        }
    }

    AlSubvencao = 0;
    // Without a customer (price lists) the state is the price list's; the customer's is not read.
    const QString E = p.IdCliente == 0 ? p.EstadoDestinoTabelaPreco : EstadoCliente(p.IdCliente);
    // Only this test ignores case. The margin and Custo tests below compare E exactly as it came.
    const bool foraDoRJ = E.toUpper() != QLatin1String("RJ");

    double margemRJ = 0;
    // Margins applied to lists below version 12: 2 for an SP simple-regime customer on lists below
    // version 10 (0 from version 10), 1 for PR and SC, and 0 for every other state. They are added
    // only when the RJ branch sells outside RJ.
    if (versao < 12 && filialRJ) {
        if (E == QLatin1String("SP") && p.Tributacao == TTributacao::ttSimples)
            margemRJ = versao < 10 ? 2 : 0;
        else if (E == QLatin1String("PR") || E == QLatin1String("SC"))
            margemRJ = 1;
        else if (E == QLatin1String("ES"))
            margemRJ = 0;
    }

    IncentivoIcmsTTD = 0;
    if (versao < 12 && filialRJ && foraDoRJ && AlIcms > 0) {
        // Example: an AlIcms of 12 gives (12 - 1.21) * 10 / 100 + 1.21 = 2.289, so
        // IncentivoIcmsTTD = -(12 - 2.289) = -9.711.
        CalIncentivoIcmsFilialRJ = (AlIcms - 1.21) * 10 / 100 + 1.21;
        IncentivoIcmsTTD = (AlIcms - CalIncentivoIcmsFilialRJ) * (-1);
    }

    if (filialRJ && foraDoRJ) {
        Lucro = Lucro + margemRJ;
        // Example: a freight of 5 % on a cost of 100 gives 105. A state with no freight row aborts
        // inside RetFreteTransferenciaFilialRJ.
        Custo = RetFreteTransferenciaFilialRJ(p.TipoSistema, E) * Custo / 100 + Custo;
        CustoFixo = CustoFixoFilialRJ(p.TipoSistema) + CustoFixo;
    }

    // A single special-conditions row replaces the four rates and raises the profit by 10 %.
    // Without exactly one row nothing changes.
    if (p.ClienteCodicaoEspecialTributacao == TCliCondEspecialTributacao::tccetSim)
        CondicaoEspecialTributacao(p.IdCliente);

    // PIS and COFINS are charged on the price without its ICMS.
    AlPisExBIcms = AlPis > 0 ? AlPis - AlPis * AlIcms / 100 : AlPis;
    // Example: a PIS of 1.65 with an ICMS of 12 gives 1.65 - 0.198 = 1.452.
    AlCofinsExBIcms = AlCofins > 0 ? AlCofins - AlCofins * AlIcms / 100 : AlCofins;

    // Example: a cost of 100 becomes about 113.64.
    if (versao >= 10 && versao < 12 && filialRJ && E != QLatin1String("RJ"))
        Custo = Custo * 100 / 88;

    // This replaces any incentive computed above, but only when the ICMS is exactly 12.
    if (versao >= 12 && p.UsaTTD && AlIcms == 12)
        IncentivoIcmsTTD = -8.3;

    // Every entry is a percentage of the sale price. The profit is left out at this point, because
    // the real profit below needs the markup without it.
    Markup = Comissao + CustoFixo + AlIcms + AlPisExBIcms + AlCofinsExBIcms + AlFrete + AlIpi + PCustoPromotor
        + PorcComissaoSubordinada + IncentivoIcmsTTD + p.PorcClienteAcrescimoTabela;

    // The origin ICMS is swapped for the destination rate plus FCP. Example: ICMS 12, destination
    // 18 and FCP 2 add 8 to the markup.
    if (r.AlIcmsUFDest > 0)
        Markup = r.AlIcmsUFDest + r.AlFcp - AlIcms + Markup;

    // Before the profit enters the markup.
    if (p.CalculaLucroReal) {
        LucroReal = RetLucroReal(p);
        r.rLucroReal = LucroReal;
    }

    // At 100 % or more the divisor below would be zero or negative.
    if (p.rIR + p.rCsll >= 100)
        AvisoAbortaOperacao(QString::fromUtf8(kMsgIrCsll));
    // Example: a profit of 10 with IR + CSLL of 34 becomes 10 / 0.66 ≈ 15.15, so 10 is left after
    // those taxes.
    Lucro = Lucro / (1 - (p.rIR + p.rCsll) / 100);
    Markup = Markup + Lucro;

    // A bonus order carries only the taxes and the row's own freight.
    if (p.PedidoBonif == TPedBonificadoOuBrindes::tpbobSim)
        Markup = (r.AlIcmsUFDest > 0 ? r.AlIcmsUFDest : AlIcms) + p.rAlFrete + AlIpi + r.AlFcp;

    // At 100 % the gross-up divides by zero, above it the price turns negative.
    if (Markup >= 100)
        AvisoAbortaOperacao(QString::fromUtf8(kMsgMarkup));
    // This equals Custo * 100 / (100 - Markup). Example: a cost of 100 and a markup of 40 give
    // 166.67, and 40 % of that price is 66.67 above the cost.
    PrecoVenda = Custo * Markup / (100 - Markup) + Custo;

    // The profit share uses the row's level profit, not the profit adjusted above.
    r.LucroMonetarioUnt = PrecoVenda * p.rLucro / 100;
    // The allowance is computed only when the product's calculation is not released.
    // ParametrosNivel releases it for price lists, so a price list gets 0.
    r.ValorVerba = p.LiberaCalculoVerba == TLiberaCalculoVerbaProduto::tlcvpNao ? RetValorVerba(p, r) : 0;

    r.rAlIcms = AlIcms;
    r.AlFreteCobrado = AlFrete;
    r.Resultado = PrecoVenda;
    return r;
}

double TPrecoVenda::RetLucroReal(const CalculaPrecoVendaParams& p)
{
    const double V = p.ValorLiquidoDigitado;
    // Example: a net value of 200, a markup of 40, a boleto discount of 2 and interest of 3 give a
    // CustoMarkup of 90. A cost of 100 then leaves 10, and 6.6 after IR + CSLL of 34.
    CustoMarkup = (Markup + p.PorcDescontoBoleto + p.PorcJuros) * V / 100;
    vlLucroReal = V - Custo - CustoMarkup;
    vlLucroReal = vlLucroReal - vlLucroReal * (p.rIR + p.rCsll) / 100;
    return vlLucroReal;
}

double TPrecoVenda::RetValorVerba(const CalculaPrecoVendaParams& p, const CalculaPrecoVendaResult& r)
{
    const double V = p.ValorLiquidoDigitado;
    const double Q = p.Quantidade;
    // A bonus order pays no interest.
    const double J = p.PedidoBonif == TPedBonificadoOuBrindes::tpbobSim ? 0 : p.PorcJuros;
    const double D = r.AlIcmsUFDest + r.AlFcp;

    Verba = 0;
    // A value that is zero, negative or NaN returns 0. The partial allowance fields keep the zeros
    // ZerarResultados gave them.
    if (!(V > 0))
        return 0;

    // A line without quantity carries no ST per unit (and its allowance is 0 below).
    const double stUnitario = Q != 0 ? p.ValorST / Q : 0;

    VerbaIcms = V * AlIcms / 100;
    if (D > 0)
        VerbaIcmsUFDest = (D - AlIcms) * V / 100;
    VerbaIncentivoRJ = V * IncentivoIcmsTTD / 100;
    verbaPis = V * AlPisExBIcms / 100;
    verbaCofins = V * AlCofinsExBIcms / 100;
    verbaComissao = V * Comissao / 100;
    verbaFrete = V * AlFrete / 100;
    verbaPorcPromotor = V * PCustoPromotor / 100;
    verbaPorcComissaoSubordinada = V * PorcComissaoSubordinada / 100;
    // The boleto discount applies to the unit ST plus the net value.
    verbaDescontoboleto = (stUnitario + V) * p.PorcDescontoBoleto / 100;
    if (p.TipoMovimento == TTipoMovimento::tmSaida)
        verbaJuros = V * J / 100;
    if (ConsumidorFinal == TConsumidorFinal::tcfSim)
        verbaIPI = V * AlIpi / 100;
    // Fixed cost and profit are charged on the computed sale price, not on the typed value.
    verbaCustoFixo = PrecoVenda * CustoFixo / 100;
    verbaLucro = PrecoVenda * Lucro / 100;

    Verba = V - Custo - VerbaIcms - VerbaIcmsUFDest - VerbaIncentivoRJ - verbaPis - verbaCofins - verbaComissao
        - verbaFrete - verbaPorcPromotor - verbaPorcComissaoSubordinada - verbaCustoFixo - verbaLucro
        - verbaDescontoboleto - verbaJuros - verbaIPI;

    // For a bonus line the allowance is the negative of what the company pays: cost, row freight,
    // ICMS, IPI and the unit ST.
    if (p.PedidoBonif == TPedBonificadoOuBrindes::tpbobSim) {
        verbaFrete = V * p.rAlFrete / 100;
        VerbaIcms = V * AlIcms / 100;
        Verba = -(Custo + verbaFrete + VerbaIcms + verbaIPI + stUnitario);
    }
    // An entry line reverses the sign. The result is then scaled to the line's quantity, and an
    // exemption zeroes it.
    if (p.TipoMovimento == TTipoMovimento::tmEntrada)
        Verba = -Verba;
    Verba = Verba * Q;
    if (p.IsencaCalculoVerba == TIsencaCalculoVerba::ticvSim)
        Verba = 0;
    return Verba;
}

double TPrecoVenda::BasePisCofins(double Unitario, double quantidade, double AlIcms, double PercRedBCIcms,
                                  double AlPis)
{
    // A product without PIS has no base.
    if (!(AlPis > 0))
        return 0;
    const double base = Unitario * quantidade;
    // Example: a unit price of 10, a quantity of 3, ICMS 18 and a reduction of 33.3333 give an
    // effective 12.00001 %, so the base is about 30 - 3.6 = 26.4.
    const double icmsEfetivo = AlIcms - AlIcms * PercRedBCIcms / 100;
    return base - base * icmsEfetivo / 100;
}

int TPrecoVenda::RetIdFilial(TFilial filial)
{
    // RetFilialId is the inverse mapping. An unknown branch gives 0 here and tfNenhum there.
    switch (filial) {
    case TFilial::tfMatriz: return 1;
    case TFilial::tfFilialSP: return 2;
    case TFilial::tfFilialCanoas: return 3;
    case TFilial::tfFilialRJ: return 4;
    default: return 0;
    }
}

TFilial TPrecoVenda::RetFilialId(int id)
{
    switch (id) {
    case 1: return TFilial::tfMatriz;
    case 2: return TFilial::tfFilialSP;
    case 3: return TFilial::tfFilialCanoas;
    case 4: return TFilial::tfFilialRJ;
    default: return TFilial::tfNenhum;
    }
}

TConsumidorFinal TPrecoVenda::AjusteICMSConsumidorFinalSC(TProjeto2019 Projeto, TTipoSistema TipoSistema,
                                                          qint64 IdCliente, double alIcms, double& Ajuste)
{
    ExigeVarianteForcaVendas(TipoSistema, Projeto);
    TConsumidorFinal result = TConsumidorFinal::tcfNao;
    Ajuste = 0;
    const QList<ClienteConsumidorRow> rows = m_lookups.consumidorFinal(IdCliente);
    // No row, or a duplicate row, means not a final consumer, with no adjustment.
    if (rows.size() != 1)
        return result;
    const ClienteConsumidorRow& c = rows.first();
    const QString cnpj = TrimBlanks(c.cnpj);
    // Only the integer part counts: 12.5 also counts as 12.
    const bool doze = std::trunc(alIcms) == 12;
    // 11 digits is a CPF: a private person.
    if (cnpj.size() == 11) {
        result = TConsumidorFinal::tcfSim;
        if (doze)
            Ajuste = 5;
    }
    // A 14-digit registration counts only when flagged as final consumer, and the +5 adjustment
    // then applies only in SC.
    if (cnpj.size() == 14 && c.ConsumidorFinal == 1) {
        result = TConsumidorFinal::tcfSim;
        if (c.Estado.toUpper() == QLatin1String("SC") && doze)
            Ajuste = 5;
    }
    return result;
}

double TPrecoVenda::RetDifal(TProjeto2019 Projeto, TTipoSistema oTipoSistema, qint64 idCliente, double)
{
    ExigeVarianteForcaVendas(oTipoSistema, Projeto);
    const QList<AliquotaUfRow> rows = m_lookups.difal(idCliente);
    // Not exactly one row aborts with a warning, so the first row read below always exists. The
    // rate argument is not used.
    if (rows.size() != 1)
        AvisoAbortaOperacao(QString::fromUtf8(kMsgDifal));
    // An SC customer gets no difference rate.
    if (rows.first().UF.toUpper() == QLatin1String("SC"))
        return 0;
    return rows.first().Aliquota;
}

double TPrecoVenda::RetAlFcp(TProjeto2019 Projeto, TTipoSistema oTipoSistema, qint64 idCliente,
                             int ClassificacaoFiscal)
{
    ExigeVarianteForcaVendas(oTipoSistema, Projeto);
    const QList<AliquotaUfRow> rows = m_lookups.fcp(idCliente);
    if (rows.size() != 1)
        return 0;
    // In GO the rate is 1 for one specific classification and 0 for every other one, whatever the
    // table says.
    if (rows.first().UF.toUpper() == QLatin1String("GO"))
        return ClassificacaoFiscal == 21069010 ? 1 : 0;
    return rows.first().Aliquota;
}

double TPrecoVenda::CustoFixoFilialRJ(TTipoSistema TipoSistema)
{
    ExigeVarianteForcaVendas(TipoSistema);
    return m_lookups.custoFixoFilialRJ();
}

double TPrecoVenda::RetFreteTransferenciaFilialRJ(TTipoSistema TipoSistema, const QString& Estado)
{
    ExigeVarianteForcaVendas(TipoSistema);
    const double frete = m_lookups.freteTransferenciaFilialRJ(Estado.toUpper());
    // A state with no freight row, or with a freight of 0, stops the calculation.
    if (frete == 0)
        AvisoAbortaOperacao(QString::fromUtf8(kMsgFreteRJ));
    return frete;
}

QString TPrecoVenda::EstadoCliente(qint64 idCliente) { return m_lookups.estadoCliente(idCliente); }

void TPrecoVenda::CondicaoEspecialTributacao(qint64 idCliente)
{
    const QList<CondicaoEspecialRow> rows = m_lookups.condicaoEspecial(idCliente);
    if (rows.size() != 1)
        return;
    const CondicaoEspecialRow& c = rows.first();
    AlIcms = c.AlIcms;
    AlPis = c.AlPis;
    AlCofins = c.AlCofins;
    AlIpi = c.AlIpi;
    Lucro = Lucro * 1.1;
}

bool TPrecoVenda::CalClienteAtacado(qint64 idCliente, double& CustoFixoCliente, double& PedidoMinimo,
                                    double& AlFreteCliente, double& AlComissao, double& AlPromotor)
{
    // A database error is reported and returns false. Without exactly one row the outputs stay as
    // the caller set them and the call still returns true.
    try {
        const QList<ClienteAtacadoRow> rows = m_lookups.clienteAtacado(idCliente);
        if (rows.size() == 1) {
            const ClienteAtacadoRow& c = rows.first();
            CustoFixoCliente = c.CustoFixo;
            PedidoMinimo = c.pedidominimo;
            AlFreteCliente = c.margemfrete;
            AlComissao = c.MargemComissao;
            // The promoter share includes the boleto discount.
            AlPromotor = c.MargemPromotor + c.DescontoBoleto;
        }
        return true;
    } catch (const DbError& e) {
        Mensagem(QStringLiteral("Erro função CalClienteAtacado ") + e.text(), QStringLiteral("Atenção"),
                 MsgIcon::Error);
        return false;
    }
}

CalculaPrecoVendaParams ParametrosNivel(const TabelaPrecoRow& row, int nivel, const OpcoesPreco& o)
{
    if (nivel < 1 || nivel > 4)
        throw std::out_of_range("price level must be 1 to 4");
    CalculaPrecoVendaParams p;
    p.IdProduto = row.codigo_produto;
    p.IdCliente = o.IdCliente;
    p.idVersaoTabela = row.versao;
    p.ClassficacaoFiscal = row.classificacaoFiscalNumero();
    // TTD needs the row's flag and either no order state (a price list) or an order state that has
    // the benefit. It also switches the cost to CustoTTD01.
    p.UsaTTD = row.UsaTTD == 1 && (!o.EstadoPedido || EstadoComBeneficioTTD(*o.EstadoPedido));
    p.rCusto = p.UsaTTD ? row.CustoTTD01 : row.custo;
    p.rComissao = row.c[nivel - 1];
    p.rLucro = row.l[nivel - 1];
    p.rCustoFixo = row.custofixo;
    // An order's ICMS rate takes precedence over the row's.
    p.rAlIcms = o.AlIcms.value_or(row.icms);
    p.rAlPis = row.pis;
    p.rAlCofins = row.cofins;
    p.rAlIpi = row.ipi;
    p.rIR = row.ir;
    p.rCsll = row.csll;
    p.rAlFrete = row.frete;
    // A product exempt from the promoter cost gets 0, whatever the session's percentage is.
    p.pCPromotor = row.ProdutoIsentaCustoPromotor == 1 ? 0 : o.PorcPromotor;
    p.rPorcComissaoSubordinada = o.PorcComissaoSubordinada;
    p.TipoFrete = o.TipoFrete;
    p.ManterPorcFrete = o.ManterPorcFrete;
    p.PDescontoFrete = o.PDescontoFrete;
    p.PorcClienteAcrescimoTabela = o.PorcClienteAcrescimoTabela;
    p.PedidoBonif = o.PedidoBonif;
    p.IsentaCustoPromotor = o.IsentaCustoPromotor;
    p.Tributacao = o.Tributacao;
    p.ClienteCodicaoEspecialTributacao = o.ClienteCodicaoEspecialTributacao;
    p.Filial = o.Filial;
    p.PorcJuros = o.PorcJuros;
    p.EstadoDestinoTabelaPreco = o.EstadoDestinoTabelaPreco;
    // An explicit value wins. An order otherwise follows the row's flag, and a price list is
    // released, so no allowance is computed for it.
    if (o.LiberaCalculoVerba)
        p.LiberaCalculoVerba = *o.LiberaCalculoVerba;
    else if (o.EstadoPedido)
        p.LiberaCalculoVerba = row.libera_calculo_verba == 1 ? TLiberaCalculoVerbaProduto::tlcvpSim
                                                             : TLiberaCalculoVerbaProduto::tlcvpNao;
    else
        p.LiberaCalculoVerba = TLiberaCalculoVerbaProduto::tlcvpSim;
    // An order computes the allowance of the line; a price list only wants the price.
    p.BuscaAjusteConsumidorFinal =
        o.EstadoPedido ? TBuscaAjusteConsumidorFinal::tbacfSim : TBuscaAjusteConsumidorFinal::tbacfNao;
    // A price list is always exempt from the allowance, and an order never is.
    p.IsencaCalculoVerba = o.EstadoPedido ? TIsencaCalculoVerba::ticvNao : TIsencaCalculoVerba::ticvSim;
    if (!o.EstadoPedido)
        p.ValorLiquidoDigitado = 1;
    return p;
}
