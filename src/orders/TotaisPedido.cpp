/*
 * Computes the order's totals from the working item rows and spreads a typed order discount over
 * those rows. SomaLinhas sums the rows in memory, MostraSoma writes the sums into the boxes of
 * EstadoPedido, and the free Valida functions check the boxes without changing them.
 * RecalculaPedido runs AplicaDescontoItens, RecalculaVerbaItens and SomaItens in that order. The
 * first writes the item discounts and keeps them in m_pendentes; the second uses them to price
 * each item's allowance and then reloads the rows; the third sums what was reloaded. Each step
 * first loads the rows if the dataset is not active.
 */
#include "TotaisPedido.h"

#include "Database.h"
#include "Formato.h"
#include "Messages.h"
#include "Session.h"
#include "SilentAbort.h"
#include "UGeral.h"
#include "UnitCalculoFretePedido.h"

#include <QSqlQuery>

#include <cmath>

namespace {
// Reads the column named `nome` (Latin-1) of row `registro` as a double, so every sum below reads
// its columns the same way.
double campo(const DataSet& ds, int registro, const char* nome)
{
    return ds.Value(registro, QString::fromLatin1(nome)).toDouble();
}

// Rounded as the box or the working column shows it.
double arredondado(double valor, const QString& mascara)
{
    // Formats the value with the mask and parses the text back, both with FormatoUS(), so the text
    // is read with the format it was written in; with a two-place mask 1.2345 becomes 1.23.
    return StrToFloat(FormatFloat(mascara, valor, FormatoUS()), FormatoUS());
}

QString dois(double valor) { return FormatFloat(kMascaraDuasCasas, valor); }

QString motivo(const std::exception& e)
{
    // A DbError gives its own text; any other exception gives what(), read as UTF-8.
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        return db->text();
    return QString::fromUtf8(e.what());
}
}  // namespace

SomaPedido SomaLinhas(const DataSet& ds)
{
    SomaPedido s;
    double lucroColuna = 0;
    for (int r = 0; r < ds.RecordCount(); ++r) {
        const double q = campo(ds, r, "QUANTIDADE");
        // The gross line value is the base of the percentage columns below; 2 × 10.00 = 20.00, and
        // with P_COMISSAO 5 that adds 1.00 of commission.
        const double bruto = q * campo(ds, r, "VALOR");
        const double icms = campo(ds, r, "ICMS"), pis = campo(ds, r, "PIS"), cofins = campo(ds, r, "COFINS");
        const double ir = campo(ds, r, "IR"), csll = campo(ds, r, "CSLL");
        s.quantidade += q;
        s.valor += bruto;
        s.verba += campo(ds, r, "VERBA");
        s.custo += campo(ds, r, "CUSTO");
        s.icms += icms;
        s.pis += pis;
        s.cofins += cofins;
        s.ir += ir;
        s.csll += csll;
        s.frete += campo(ds, r, "FRETE");
        s.VLSubTributaria += campo(ds, r, "VLSubTributaria");
        s.vlipi += campo(ds, r, "VLIPI");
        s.desconto += campo(ds, r, "DESCONTO");
        s.p_desc_boleto += campo(ds, r, "P_DESC_BOLETO");
        s.promotor += campo(ds, r, "PROMOTOR") * bruto / 100;
        s.comissao += bruto * campo(ds, r, "P_COMISSAO") / 100;
        s.lucro += campo(ds, r, "P_LUCRO") * bruto / 100;
        s.juros += campo(ds, r, "JUROS") * bruto / 100;
        // The five tax percentages are added before they are applied; 12 + 1.65 + 7.6 + 0 + 0 =
        // 21.25 % of 20.00 gives 4.25.
        s.impostos += (icms + pis + cofins + ir + csll) * bruto / 100;
        lucroColuna += campo(ds, r, "LUCRO");
    }
    // The LUCRO column's sum is taken over the gross total; 4.00 of profit on 20.00 gives 20. With
    // no gross value the result is 0, not a division by zero.
    s.porc_lucro = s.valor != 0 ? lucroColuna / s.valor * 100 : 0;
    return s;
}

ComissaoPedido CalculaComissaoPedido(const EstadoPedido& e)
{
    const double comissao = NumeroCaixa(e.DBComissao);
    const double produtos = NumeroCaixa(e.EdValorProdutos);
    const double desconto = NumeroCaixa(e.EdDesconto);
    ComissaoPedido c;
    c.comissao = comissao;
    // The commission shrinks by the discount's share of the products. For 50.00 of commission,
    // 1000.00 of products and 100.00 of discount, that share is 10 %, so the commission is 45.00.
    // A discount with no products sets the commission to 0.
    if (desconto > 0)
        c.comissao = produtos > 0 ? comissao - comissao * (desconto / produtos * 100) / 100 : 0;
    const double liquido = produtos - desconto;
    // Percentage of the net value: 45.00 over 900.00 gives 5. A net value of zero or less gives 0.
    c.porcentagem = liquido > 0 ? c.comissao / liquido * 100 : 0;
    return c;
}

TVerificacao ValidaPedidoMinimo(const EstadoPedido& e, const Sessao& s, double total)
{
    // Bonus orders skip the minimum, and a total equal to the minimum passes; the empty result
    // means accepted.
    if (e.cbBonificado || s.PedidoMinimo <= total)
        return {};
    return {QString::fromUtf8("Pedido Mínimo permitido no valor de ") + dois(s.PedidoMinimo), {}};
}

TVerificacao ValidaDesconto(const EstadoPedido& e)
{
    const double desconto = NumeroCaixa(e.EdDesconto);
    const double produtos = NumeroCaixa(e.EdValorProdutos);
    const QString caixa = QStringLiteral("EdDesconto");
    // NaN is caught first because every comparison with NaN is false, so the later checks would
    // let it through.
    if (std::isnan(desconto))
        return {QString::fromUtf8(kMsgValorInvalido), caixa};
    if (desconto < 0)
        return {QString::fromUtf8("Desconto não pode ser negativo, verifique!"), caixa};
    // The discount is compared after rounding it as the box shows it. An infinite value is refused
    // only when there are products; with none, only the sign is checked.
    if (produtos > 0 && (std::isinf(desconto) || arredondado(desconto, kMascaraDuasCasas) > produtos))
        return {QString::fromUtf8("Desconto não pode ser maior que o valor dos produtos: ") + dois(produtos), caixa};
    return {};
}

QString ValidaEntregaDireta(const EstadoPedido& e, double liquido)
{
    // An empty string means no warning: either the net value reaches the minimum or the order is
    // not for direct delivery.
    if (liquido >= e.ValorMinimoEntregaDireta || !e.CBEntregaDireta)
        return {};
    return QString::fromUtf8("Cliente com condição de Entrega Direta. Para acontecer o faturamento a soma dos pedidos "
                             "para este cliente precisa ter valor mínimo de: ") +
           dois(e.ValorMinimoEntregaDireta);
}

TotaisPedido::TotaisPedido(EstadoPedido& estado, const Sessao& sessao, PrecoItem& preco, ItensTemp& itens,
                           Database& db)
    : m_e(estado), m_s(sessao), m_preco(preco), m_itens(itens), m_db(db), m_calculo(preco.contexto().lookups())
{
}

void MostraSoma(EstadoPedido& e, const SomaPedido& s)
{
    e.EdValorProdutos = dois(s.valor);
    e.EdVerba = dois(s.verba);
    e.DBComissao = dois(s.comissao);
    e.EdPromotor = dois(s.promotor);
    e.EdJuros = dois(s.juros);
    // The boleto discount is the gross value times the percentage; 1000.00 at 2 gives 20.00.
    e.EdDescontoBoleto = dois(s.valor * e.EdPorcDescBoleto / 100);
    e.EdImpostos = dois(s.impostos);
    e.EdTotalST = dois(s.VLSubTributaria);
    e.EdTotalIPI = dois(s.vlipi);
    // The total adds ST and IPI to the gross value and subtracts the item discounts; 1000 + 30 +
    // 50 - 100 gives 980.00.
    e.EdValorTotal = dois(s.VLSubTributaria + s.valor + s.vlipi - s.desconto);
    // VerbaPedido is read back from the formatted box, so it equals the allowance shown, not the
    // unrounded sum.
    e.VerbaPedido = NumeroCaixa(e.EdVerba);
}

void TotaisPedido::SomaItens()
{
    try {
        if (!m_itens.itens().Active())
            m_itens.CarregaTempItensPedido();
        MostraSoma(m_e, SomaLinhas(m_itens.itens()));
    } catch (const SilentAbort&) {
        throw;
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("Erro SomaItens ") + motivo(e));
    }
}

QList<TotaisPedido::Linha> TotaisPedido::linhas() const
{
    // Keeps the dataset's row order, so a list index equals the record index that verbaItem and
    // campo use; verba stays 0.
    const DataSet& ds = m_itens.itens();
    QList<Linha> out;
    for (int r = 0; r < ds.RecordCount(); ++r) {
        Linha l;
        l.id = ds.Value(r, QStringLiteral("id")).toLongLong();
        l.codigo = ds.Value(r, QStringLiteral("CODIGO")).toLongLong();
        l.quantidade = campo(ds, r, "QUANTIDADE");
        l.valor = campo(ds, r, "VALOR");
        l.desconto = campo(ds, r, "DESCONTO");
        l.basePisCofins = campo(ds, r, "BasePisCofins");
        l.st = campo(ds, r, "VLSubTributaria");
        l.vlIpi = campo(ds, r, "VLIPI");
        out.append(l);
    }
    return out;
}

void TotaisPedido::AplicaDescontoItens()
{
    try {
        if (!m_itens.itens().Active())
            m_itens.CarregaTempItensPedido();
        const DataSet& ds = m_itens.itens();
        // An emptied box counts as no discount, so stale item discounts are cleared.
        const double produtos = NumeroCaixa(m_e.EdValorProdutos);
        // The discount's share of the products; 100.00 over 1000.00 gives 0.1. With no products
        // every item gets 0.
        const double fracao = produtos > 0 ? NumeroCaixa(m_e.EdDesconto) / produtos : 0;
        QList<Linha> ls = linhas();
        double soma = 0;
        for (int r = 0; r < ls.size(); ++r) {
            Linha& l = ls[r];
            const double unitario = l.valor * fracao;
            // The unit discount is rounded before multiplying by the quantity: 12.345 × 0.1 =
            // 1.2345, which rounds to 1.23, and 1.23 × 3 gives 3.69 for the row.
            l.desconto = arredondado(unitario, kMascaraDuasCasas) * l.quantidade;
            // The PIS/COFINS base uses the unrounded discounted unit price and the row's ICMS,
            // ICMS base reduction and PIS columns.
            l.basePisCofins = TPrecoVenda::BasePisCofins(l.valor - unitario, l.quantidade, campo(ds, r, "ICMS"),
                                                         campo(ds, r, "PercRedBCIcms"), campo(ds, r, "PIS"));
            l.st = 0;
            // ST is recomputed only for a product with an MVA for the customer's state, on the
            // quantity at the discounted unit price; other items get 0.
            if (m_preco.RetMvaProduto(l.codigo, m_e.EdEstado) > 0) {
                // A zero quantity keeps the full unit price instead of dividing by zero.
                const double liquido = l.quantidade > 0 ? l.valor - l.desconto / l.quantidade : l.valor;
                l.st = m_preco.RetValorStItem(m_e.EstadoOrigem, m_e.EdEstado, m_e.cliente(), l.codigo,
                                              l.quantidade * liquido);
            }
            // The row's IPI percentage applies to the discounted line value; 10 on 37.035 - 3.69
            // gives 3.3345.
            l.vlIpi = campo(ds, r, "IPI") * (l.valor * l.quantidade - l.desconto) / 100;
            soma += l.desconto;
        }
        // The rows are written before m_pendentes is set, so a write that throws leaves no pending
        // discounts behind.
        gravaDescontos(ls);
        m_pendentes = ls;
        // The box now shows the sum of the rounded item discounts, which can differ from the typed
        // value by the rounding.
        m_e.EdDesconto = dois(soma);
    } catch (const SilentAbort&) {
        throw;
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("Erro AplicaDescontoItens ") + motivo(e));
    }
}

void TotaisPedido::gravaDescontos(const QList<Linha>& ls)
{
    QList<ItensTemp::Desconto> ds;
    for (const Linha& l : ls)
        ds.append({l.id, l.desconto, l.basePisCofins, l.st, l.vlIpi});
    m_itens.gravaDescontos(ds);
}

double TotaisPedido::verbaItem(int r, const Linha& l)
{
    const DataSet& ds = m_itens.itens();
    const int tabela = ds.Value(r, QStringLiteral("CODIGO_TABELA")).toInt();
    // The item's own list version and ST, not those of whatever product was priced last.
    const QList<TabelaPrecoRow> rows = m_preco.contexto().linhasProduto(tabela, l.codigo);
    // Priced at level 1 with the matrix branch's options for this product and table. The version
    // comes from the product's first price-list row, or from the order when the product has no
    // rows.
    CalculaPrecoVendaParams p = ParametrosNivel(
        LinhaItemTemp(ds, r, rows.isEmpty() ? m_e.Versao : rows.first().versao), 1,
        m_preco.OpcoesPedido(TFilial::tfMatriz, l.codigo, tabela));
    // The item's own values override the level parameters: TTD use, promoter and boleto
    // percentages, the ST just computed, and the unit price after its discount.
    p.UsaTTD = ds.Value(r, QStringLiteral("UsaTTD")).toInt() == 1;
    p.pCPromotor = campo(ds, r, "PROMOTOR");
    p.ValorST = l.st;
    p.ValorLiquidoDigitado = l.quantidade > 0 ? l.valor - l.desconto / l.quantidade : l.valor;
    p.Quantidade = l.quantidade;
    p.PorcDescontoBoleto = campo(ds, r, "P_DESC_BOLETO");
    p.BuscaAjusteConsumidorFinal = TBuscaAjusteConsumidorFinal::tbacfNao;
    // Only ValorVerba is kept from the result, rounded by the "0.000" mask.
    return arredondado(m_calculo.CalculaPrecoVenda(p).ValorVerba, QStringLiteral("0.000"));
}

void TotaisPedido::RecalculaVerbaItens()
{
    try {
        if (!m_itens.itens().Active())
            m_itens.CarregaTempItensPedido();
        // Discounts just written are not read back: the rows in memory carry them.
        QList<Linha> ls = linhas();
        // The pending discounts replace the rows just read only when both lists carry the same ids
        // in the same order.
        bool mesmas = m_pendentes.size() == ls.size();
        for (int n = 0; mesmas && n < ls.size(); ++n)
            mesmas = m_pendentes[n].id == ls[n].id;
        if (mesmas)
            ls = m_pendentes;
        // Cleared in every case, so a later call with no AplicaDescontoItens before it reads the
        // stored rows.
        m_pendentes.clear();
        // With no items nothing is written, and this return also skips the reload at the end.
        if (ls.isEmpty())
            return;
        QList<QPair<qint64, double>> verbas;
        // `n` doubles as the record index; this holds because linhas() and m_pendentes keep the
        // dataset's order.
        for (int n = 0; n < ls.size(); ++n)
            verbas.append({ls[n].id, verbaItem(n, ls[n])});
        m_itens.gravaVerbas(verbas);
    } catch (const SilentAbort&) {
        // The rows are reloaded before rethrowing, so the dataset matches what was stored even
        // when the abort cut the loop short.
        m_itens.CarregaTempItensPedido();
        throw;
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("Erro RecalculaVerbaItens ") + motivo(e));
    }
    // Reached after success or after a reported error, so the SomaItens that follows sums the
    // stored allowances.
    m_itens.CarregaTempItensPedido();
}

bool TotaisPedido::RecalculaPedido()
{
    // Shown without asking for the box: the focus is where the user went.
    const TVerificacao desconto = ValidaDesconto(m_e);
    // When the discount is refused, the box falls back to the sum of the item discounts. If that
    // also fails, for example after deleting items left the products below it, the box becomes 0.
    const bool aceito = desconto.ok();
    if (!aceito) {
        Mensagem(desconto.mensagem);
        if (!m_itens.itens().Active())
            m_itens.CarregaTempItensPedido();
        m_e.EdDesconto = dois(SomaLinhas(m_itens.itens()).desconto);
        if (!ValidaDesconto(m_e).ok())
            m_e.EdDesconto = dois(0);
    }
    // These steps also run after a refusal, so the items take the replacement discount; the return
    // value only tells whether the typed discount was kept.
    AplicaDescontoItens();
    RecalculaVerbaItens();
    SomaItens();
    return aceito;
}

void TotaisPedido::AtualizaTotais()
{
    CalPesoVolume();
    RecalculaPedido();
    CalculaFreteFob();
}

void TotaisPedido::CalPesoVolume()
{
    try {
        // Weight and volume come from the item store in one call; a database error only shows a
        // message and leaves the boxes unchanged.
        const QPair<double, double> pv = m_itens.pesoVolume();
        m_e.EdPeso = dois(pv.first);
        m_e.EdVolume = dois(pv.second);
    } catch (const DbError& e) {
        Mensagem(QString::fromUtf8("Erro função CalPesoVolume ") + e.text());
    }
}

void TotaisPedido::CalculaFreteFob()
{
    const double liquido = NumeroCaixa(m_e.EdValorProdutos) - NumeroCaixa(m_e.EdDesconto);
    double valor = 0;
    // Freight is computed only when it is on the customer's account; otherwise both boxes show 0.
    if (m_e.CBFreteContaCliente) {
        double frete = 0;
        CalFretePedido(m_db, m_e.DBLTransportadora, m_e.cliente(), m_e.IdMunicipio, liquido, NumeroCaixa(m_e.EdPeso),
                       1, frete);
        valor = frete;
    }
    m_e.EdValorFreteFob = dois(valor);
    // The percentage is of the net value; 30.00 on 600.00 gives 5.00. It stays 0 when there is no
    // freight or no net value.
    m_e.EdPercFreteFob = dois(valor > 0 && liquido > 0 ? valor * 100 / liquido : 0);
}
