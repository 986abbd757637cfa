/*
 * Builds the "why this price" explanation. It runs the sale-price calculation again on its own
 * TPrecoVenda and lists the cost, each rate of the markup, the markup and the resulting price. It
 * then takes apart the allowance at the typed price, component by component, for the whole
 * quantity. ParametrosItemTemp rebuilds the calculation's inputs from a working-item row, taking
 * the level's commission, profit and tax rates from the current price list when its row is still
 * there.
 */
#include "ExplicacaoPreco.h"

#include "DataSet.h"
#include "Formato.h"
#include "PrecoItem.h"

namespace {
// Two decimals with a trailing percent sign.
QString pct(double v) { return FormatFloat(kMascaraDuasCasas, v) + QStringLiteral(" %"); }
// Rates such as PIS without ICMS in its base (1.3695) shown whole, so the rows add up.
QString taxa(double v) { return FormatFloat(QStringLiteral("0.00##"), v) + QStringLiteral(" %"); }
// Money with a thousands separator and two decimals.
QString dinheiro(double v) { return FormatFloat(QStringLiteral("#,##0.00"), v); }

// The rates exactly as the calculation added them into its markup.
QList<ParcelaMarkup> Parcelas(const TPrecoVenda& pv, const CalculaPrecoVendaParams& p,
                              const CalculaPrecoVendaResult& r)
{
    // DIFAL applies when the destination's internal ICMS rate is positive. A bonus order lists
    // only four rates, with the destination rate in place of ICMS under DIFAL, and its freight
    // from p.rAlFrete.
    const bool difal = r.AlIcmsUFDest > 0;
    if (p.PedidoBonif == TPedBonificadoOuBrindes::tpbobSim)
        return {{difal ? QStringLiteral("ICMS interno do destino") : QStringLiteral("ICMS"),
                 difal ? r.AlIcmsUFDest : pv.AlIcms},
                {QStringLiteral("Frete"), p.rAlFrete},
                {QStringLiteral("IPI"), pv.AlIpi},
                {QStringLiteral("FCP"), r.AlFcp}};
    QList<ParcelaMarkup> ps = {
        {QString::fromUtf8("Comissão"), pv.Comissao},
        {QString::fromUtf8("Comissão subordinada"), pv.PorcComissaoSubordinada},
        {QStringLiteral("Custo fixo"), pv.CustoFixo},
        {QStringLiteral("ICMS"), pv.AlIcms},
    };
    if (difal) {
        // The difference, so that the ICMS and DIFAL rows add up to the destination rate. For
        // example, ICMS 12 and destination 18 give a DIFAL of 6.
        ps.append({QString::fromUtf8("DIFAL (interno do destino − ICMS)"), r.AlIcmsUFDest - pv.AlIcms});
        ps.append({QStringLiteral("FCP"), r.AlFcp});
    }
    ps += QList<ParcelaMarkup>{
        {QStringLiteral("PIS (sem ICMS na base)"), pv.AlPisExBIcms},
        {QStringLiteral("COFINS (sem ICMS na base)"), pv.AlCofinsExBIcms},
        {QStringLiteral("Frete"), pv.AlFrete},
        {QStringLiteral("IPI"), pv.AlIpi},
        {QStringLiteral("Promotor"), pv.PCustoPromotor},
        {QStringLiteral("Incentivo ICMS TTD"), pv.IncentivoIcmsTTD},
        {QString::fromUtf8("Acréscimo cliente"), p.PorcClienteAcrescimoTabela},
        {QStringLiteral("Lucro"), pv.Lucro},
    };
    return ps;
}
}  // namespace

// CalculaPrecoVenda must run before the fields of pv are read: the cost, the markup and every
// verba component shown below come from pv after the calculation.
ExplicacaoPreco ExplicaPreco(PricingLookups& lookups, const CalculaPrecoVendaParams& p, double st)
{
    TPrecoVenda pv(lookups);
    const CalculaPrecoVendaResult r = pv.CalculaPrecoVenda(p);
    ExplicacaoPreco e;
    e.preco = r.Resultado;
    e.verba = r.ValorVerba;
    e.st = st;
    const double q = p.Quantidade;
    auto linha = [&e](const QString& rotulo, const QString& valor) { e.linhas.append({rotulo, valor}); };
    linha(p.UsaTTD ? QStringLiteral("Custo (TTD)") : QStringLiteral("Custo"), dinheiro(pv.Custo));
    e.parcelas = Parcelas(pv, p, r);
    e.markup = pv.Markup;
    for (const ParcelaMarkup& parcela : e.parcelas)
        linha(parcela.rotulo, taxa(parcela.taxa));
    linha(QStringLiteral("Markup M"), taxa(pv.Markup));
    // For example, a cost of 100 with M 20 gives 100 × 20 / 80 + 100 = 125.
    linha(QString::fromUtf8("Preço = custo × M / (100 − M) + custo"), dinheiro(e.preco));
    // The reduction row appears only when there is one.
    if (r.PercRedBCIcms > 0)
        linha(QString::fromUtf8("Redução BC ICMS"), pct(r.PercRedBCIcms));
    linha(QStringLiteral("ST da linha"), dinheiro(st));
    // The allowance at the typed price, component by component, for the whole quantity.
    linha(QString::fromUtf8("Valor digitado × quantidade"), dinheiro(p.ValorLiquidoDigitado * q));
    // Each component is per unit and is multiplied by the quantity when shown. The allowance row
    // below is shown as the calculation returned it, with three decimals.
    const std::pair<const char*, double> componentes[] = {
        {"Custo", pv.Custo},
        {"ICMS", pv.VerbaIcms},
        {"DIFAL/FCP", pv.VerbaIcmsUFDest},
        {"Incentivo TTD", pv.VerbaIncentivoRJ},
        {"PIS", pv.verbaPis},
        {"COFINS", pv.verbaCofins},
        {"Comissão", pv.verbaComissao},
        {"Frete", pv.verbaFrete},
        {"Promotor", pv.verbaPorcPromotor},
        {"Comissão subordinada", pv.verbaPorcComissaoSubordinada},
        {"Custo fixo", pv.verbaCustoFixo},
        {"Lucro", pv.verbaLucro},
        {"Desconto boleto", pv.verbaDescontoboleto},
        {"Juros", pv.verbaJuros},
        {"IPI", pv.verbaIPI},
    };
    for (const auto& [rotulo, valor] : componentes)
        linha(QString::fromUtf8("  − ") + QString::fromUtf8(rotulo), dinheiro(valor * q));
    linha(QStringLiteral("Verba"), FormatFloat(QStringLiteral("#,##0.000"), e.verba));
    return e;
}

CalculaPrecoVendaParams ParametrosItemTemp(PrecoItem& preco, const DataSet& itens, int registro)
{
    // Reads a numeric field of the working row.
    auto d = [&](const char* campo) { return itens.Value(registro, QString::fromLatin1(campo)).toDouble(); };
    const qint64 produto = itens.Value(registro, QStringLiteral("CODIGO")).toLongLong();
    const int tabela = itens.Value(registro, QStringLiteral("CODIGO_TABELA")).toInt();
    const QList<TabelaPrecoRow> rows = preco.contexto().linhasAtivas(tabela, produto);
    // The same 1..4 clamp as when the item was written.
    const int nivel = qBound(1, itens.Value(registro, QStringLiteral("CODIGO_ITEM_TABELA")).toInt(), 4);
    TabelaPrecoRow row = LinhaItemTemp(itens, registro, preco.ultimosParametros().idVersaoTabela);
    // The list's row when it is still there: a bonus item stores no commission or profit.
    if (rows.size() == 1) {
        const TabelaPrecoRow& lista = rows.first();
        // The level's commission and profit go into slot 0, because ParametrosNivel below is asked
        // for level 1.
        row.c[0] = lista.c[nivel - 1];
        row.l[0] = lista.l[nivel - 1];
        row.versao = lista.versao;
        row.pis = lista.pis;
        row.cofins = lista.cofins;
        row.ir = lista.ir;
        row.csll = lista.csll;
    }
    // The order's side as it is now, not that of whatever product was priced last.
    CalculaPrecoVendaParams p = ParametrosNivel(row, 1, preco.OpcoesPedido(TFilial::tfMatriz, produto, tabela));
    p.pCPromotor = d("PROMOTOR");
    p.UsaTTD = itens.Value(registro, QStringLiteral("UsaTTD")).toInt() == 1;
    const double quantidade = d("QUANTIDADE");
    p.Quantidade = quantidade;
    // The net typed price per unit: for example, a VALOR of 10 with a DESCONTO of 6 over 3 units
    // gives 8. With a quantity of zero, VALOR is used as it is.
    p.ValorLiquidoDigitado = d("VALOR") - (quantidade != 0 ? d("DESCONTO") / quantidade : 0);
    p.PorcDescontoBoleto = d("P_DESC_BOLETO");
    p.ValorST = d("VLSubTributaria");
    return p;
}
