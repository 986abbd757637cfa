/*
 * Item entry on the items page: free checks for fractions, minimum price and product family, and
 * EntradaItem, which reads and writes the typed boxes of EstadoPedido and writes one working row
 * through ItensTemp. ValidaQuantidade runs when the quantity box is left. EntraEdPorc checks the
 * price lock, then calls GravaItem. GravaItem runs the checks, reloads the price row into
 * m_e.linha, inserts through InsereItemTemp, reloads the allowance and the grid, and ends with
 * ProximoProduto. A refused check goes through passa with the box to focus. SilentAbort is
 * rethrown wherever exceptions are caught, so only the other errors become messages.
 */
#include "EntradaItem.h"

#include "Database.h"
#include "Formato.h"
#include "Messages.h"
#include "Session.h"
#include "SilentAbort.h"
#include "TotaisPedido.h"
#include "UGeral.h"

#include <QSqlQuery>

#include <cmath>

namespace {
// The customer's most recent sale of the product: the newest history row by id, at most one.
const QString kSqlHistorico = QStringLiteral(
    "SELECT a.DATA, a.codpro, a.QUANT, a.UNIT, a.PORCOM FROM hist_venda a WHERE a.CODCLI = :c AND a.CODPRO = :p "
    "ORDER BY a.id DESC LIMIT 1");
const QString kFamiliaMarketing = QStringLiteral("Produtos Marketing");

// The fractional part, as text. The fraction rules below compare it with strings such as "0,5", so
// they depend on how FloatToStr writes it.
QString fracao(double quantidade) { return FloatToStr(quantidade - std::trunc(quantidade)); }

// A quantity typed as a positive number; "1,2,3" passes the key filter but is none.
bool quantidadeValida(const QString& texto, double& quantidade)
{
    // StrToFloat throws std::invalid_argument on text it cannot read. Zero and negative numbers
    // are read but fail the check.
    try {
        quantidade = StrToFloat(texto.trimmed());
        return quantidade > 0;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

// ErroTexto carries its own text, which is preferred over what().
QString motivo(const std::exception& e)
{
    if (const auto* t = dynamic_cast<const ErroTexto*>(&e))
        return t->text();
    return QString::fromUtf8(e.what());
}
}  // namespace

TVerificacao ValidaVendaFracionada(const QString& libVendeFracao, double quantidade)
{
    // Only the flag "N" restricts, and only for a quantity with a fraction. With "N", 2.5 is
    // refused and 3 passes. Any other flag accepts everything.
    if (libVendeFracao != u"N" || quantidade == std::trunc(quantidade))
        return {};
    return {QString::fromUtf8("Você não tem permissão para vender fracionado!"), QStringLiteral("EdQuantidade")};
}

// A quantity of zero or below is refused before any rule is looked at. Under rule 1, 2.5 passes
// and 2.25 is refused. Under rule 2, a single tenth such as 1.3 passes, and 1.25 is refused
// because its fraction is "0,25".
TVerificacao ValidaFracaoQuantidade(double quantidade, int regra)
{
    const QString foco = QStringLiteral("EdQuantidade");
    if (quantidade <= 0)
        return {QString::fromUtf8(EntradaItem::kMsgQuantidadeInvalida), foco};
    const bool inteira = quantidade == std::trunc(quantidade);
    const QString f = fracao(quantidade);
    if (regra == 0 && !inteira)
        return {QString::fromUtf8("Quantidade para este produto não pode ser fracionada, verifique!"), foco};
    if (regra == 1 && !inteira && f != u"0,5")
        return {QString::fromUtf8("Quantidade inválida para este produto, permitido a venda de 0,5 caixa/fardo, "
                                  "verifique!"),
                foco};
    static const QStringList decimos{"0,1", "0,2", "0,3", "0,4", "0,5", "0,6", "0,7", "0,8", "0,9"};
    if (regra == 2 && !inteira && !decimos.contains(f))
        return {QString::fromUtf8("Quantidade inválida para este produto, permitido fração de 0,1 .. 0,9 "
                                  "caixa/fardo!"),
                foco};
    return {};
}

// The check is lifted when the item's flag is 1. Otherwise a cent of tolerance applies: against a
// calculated 10.00, a typed 9.99 passes and 9.98 is refused.
TVerificacao ValidaPrecoMinimo(int liberaVendaAbaixoTabela, double digitado, double calculado)
{
    if (liberaVendaAbaixoTabela == 1 || calculado <= digitado + 0.01)
        return {};
    return {QString::fromUtf8("Produto com preço mínimo de ") + FormatFloat(kMascaraDuasCasas, calculado),
            QStringLiteral("EdValor")};
}

// Gifts are always refused here. Marketing and sales products cannot mix: one existing family on
// the other side refuses the new product. An empty item list passes.
TVerificacao ValidaFamiliaProduto(const QString& familia, const QStringList& familias)
{
    const QString foco = QStringLiteral("EdCodigoProduto");
    if (familia == u"Brindes")
        return {QString::fromUtf8("Nesta nela não é permitida a digitação de brindes!"), foco};
    const bool marketing = familia == kFamiliaMarketing;
    for (const QString& f : familias)
        if ((f == kFamiliaMarketing) != marketing)
            return {QString::fromUtf8("Impossível digitar produtos promocinais juntos de produtos de vendas. Favor "
                                      "gravar pedido e incluir novo pedido!"),
                    foco};
    return {};
}

EntradaItem::EntradaItem(EstadoPedido& estado, const Sessao& sessao, PrecoItem& preco, ItensTemp& itens,
                         TotaisPedido& totais, Database& db)
    : m_e(estado), m_s(sessao), m_preco(preco), m_itens(itens), m_totais(totais), m_db(db)
{
}

// The history lookup runs even when the quantity is empty, and an empty quantity passes. With no
// sale found, the record is emptied, so historico() never shows the previous product's sale.
bool EntradaItem::ValidaQuantidade()
{
    QSqlQuery q = m_db.query(kSqlHistorico, {{"c", m_e.EdCodigo.trimmed()}, {"p", m_e.EdCodigoProduto.trimmed()}});
    m_historico = q.next() ? q.record() : QSqlRecord();
    if (m_e.EdQuantidade.trimmed().isEmpty())
        return true;
    const double quantidade = NumeroCaixa(m_e.EdQuantidade);
    return passa(ValidaVendaFracionada(m_s.LibVendeFracao, quantidade), m_e) &&
           passa(ValidaFracaoQuantidade(quantidade, m_e.linha.vende_fracao), m_e);
}

// When the price lock refuses the typed value, the box goes back to the calculated price and the
// focus returns to it. Nothing is written.
bool EntradaItem::EntraEdPorc()
{
    if (ValidaValor(m_e.TravaPreco, m_e.PrecoProduto, NumeroCaixa(m_e.EdValor)))
        return GravaItem();
    m_e.EdValor = FormatFloat(kMascaraDuasCasas, m_e.PrecoProduto);
    m_e.foco = QStringLiteral("EdValor");
    return false;
}

bool EntradaItem::GravaItem()
{
    // Nothing is written for a quantity or a price that is not a positive number.
    double quantidade = 0;
    if (!quantidadeValida(m_e.EdQuantidade, quantidade))
        return passa({QString::fromUtf8(kMsgQuantidadeInvalida), QStringLiteral("EdQuantidade")}, m_e);
    // The price is only tested for being readable here; the value written later is read again with
    // NumeroCaixa.
    try {
        StrToFloat(m_e.EdValor.trimmed());
    } catch (const std::invalid_argument&) {
        return passa({QString::fromUtf8("Valor inválido, verifique!"), QStringLiteral("EdValor")}, m_e);
    }
    if (!passa(ValidaClienteDigitado(m_e), m_e))
        return false;
    // Freight on the customer needs a carrier, so the refusal moves to the data page, not to an
    // item box.
    if (m_e.CBFreteContaCliente && m_e.DBLTransportadora <= 0) {
        Recusa(m_e, QStringLiteral("Selecione a Transportadora para Frete Conta Cliente"), PaginaPedido::Dados);
        return false;
    }
    if (!passa(ValidaFamiliaProduto(m_e.linha.familia, m_itens.familias()), m_e))
        return false;
    bool inserido = false;
    try {
        // For a bonus order, the four rates in the state itself are zeroed, so they also stay zero
        // for the next items.
        if (m_e.cbBonificado) {
            m_e.AlPis = 0;
            m_e.AlCofins = 0;
            m_e.AlIr = 0;
            m_e.AlCsll = 0;
        }
        // The price row is read again by its record id, and exactly one row must come back. It
        // replaces m_e.linha, whose sequence ProximoProduto then follows.
        const QList<TabelaPrecoRow> rows = m_preco.contexto().linhaPorCod(m_e.idRecTabela);
        if (rows.size() != 1)
            return passa({QStringLiteral("Erro ao carregar preço produto!"), QStringLiteral("EdCodigoProduto")}, m_e);
        m_e.linha = rows.first();
        const TabelaPrecoRow& row = m_e.linha;
        // The level is clamped to 1..4 to index l[0..3]. For example, a level of 0 uses l[0] and a
        // level of 7 uses l[3].
        const int nivel = qBound(1, m_e.NivelPreco, 4);
        inserido = InsereItemTemp(m_e.ClassificacaoFiscal, m_e.UsaTTD, row.ipi, row.custofixo,
                                             row.l[nivel - 1], m_e.PorcPromotor, row.frete, m_e.AlCsll, m_e.AlIr,
                                             m_e.AlCofins, m_e.AlPis, m_e.PercRedBCIcms, m_e.AlIcms, m_e.CustoProduto,
                                             NumeroCaixa(m_e.EdPorc));
        // These are recorded even when the insert was refused.
        m_e.UltimoValorDigitado = NumeroCaixa(m_e.EdValor);
        m_e.TipoUltimoProduto = row.tipo;
        if (inserido) {
            // The allowance at the typed price, which the calculated price replaces in the box.
            m_preco.CarregaPrecoProduto(m_e.CodigoTabela, m_e.produto(), false, m_e.EdEstado.toUpper());
            m_itens.atualizaVerba(m_e.idTempItens, m_e.ValorVerba);
            m_itens.CarregaTempItensPedido();
        }
    } catch (const SilentAbort&) {
        throw;
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("Erro ao Calcular Verba. ") + motivo(e));
    }
    // The next product is loaded whether the item was written, refused or failed. The return value
    // only tells whether the row was inserted.
    try {
        ProximoProduto();
    } catch (const SilentAbort&) {
        throw;
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("Erro ao Gravar Item = ") + motivo(e));
    }
    return inserido;
}

void EntradaItem::ProximoProduto()
{
    // The product one place further in the list's sequence. When it is 0 or below, the code box is
    // left empty, but CarregaProduto still runs with that value.
    const qint64 proximo = m_preco.contexto().produtoNaSequencia(m_e.CodigoTabela, m_e.linha.sequenciaTabela + 1);
    m_e.EdCodigoProduto = proximo > 0 ? QString::number(proximo) : QString();
    m_e.EdProduto.clear();
    m_e.EdUnidade.clear();
    m_e.EdValor.clear();
    m_totais.SomaItens();
    m_e.foco = QStringLiteral("EdCodigoProduto");
    m_preco.CarregaProduto(proximo, true);
}

bool EntradaItem::InsereItemTemp(int classificacao, bool usaTTD, double ipi, double custoFixo, double lucro,
                                 double promotor, double frete, double csll, double ir, double cofins, double pis,
                                 double redBC, double icms, double custo, double comissao)
{
    // A failing levels lookup stops the insert with a message before any price check.
    const qint64 produto = m_e.produto();
    try {
        m_preco.contexto().niveisProduto(m_e.CodigoTabela, produto);
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("Erro ao Buscar Variaveis Gravar Itens = ") + motivo(e));
        return false;
    }
    const double valor = NumeroCaixa(m_e.EdValor);
    const double quantidade = NumeroCaixa(m_e.EdQuantidade);
    // The minimum price applies only to a representative whose LibPreco is "N".
    if (m_s.LibPreco == u"N" &&
        !passa(ValidaPrecoMinimo(m_e.linha.LiberaVendaAbaixoTabela, valor, m_e.PrecoProduto), m_e))
        return false;
    try {
        // ICMS-ST is reset, then computed on the line total (quantity × price) only when the
        // product has an MVA for the customer's state.
        m_e.ValorSt = 0;
        if (m_preco.RetMvaProduto(produto, m_e.EdEstado) > 0)
            m_e.ValorSt =
                m_preco.RetValorStItem(m_e.EstadoOrigem, m_e.EdEstado, m_e.cliente(), produto, quantidade * valor);
        ItemTemp t;
        t.CODIGO = produto;
        t.PRODUTO = m_e.EdProduto;
        t.UN = m_e.EdUnidade;
        t.QUANTIDADE = quantidade;
        t.VALOR = valor;
        t.P_COMISSAO = comissao;
        t.CUSTO = custo;
        t.ICMS = icms;
        t.PercRedBCIcms = redBC;
        t.PIS = pis;
        t.COFINS = cofins;
        t.IR = ir;
        t.CSLL = csll;
        t.FRETE = frete;
        t.P_COMISSAO_SUBORDINADA = m_s.PorcComissaoSubordinada;
        t.PROMOTOR = promotor;
        t.JUROS = m_e.JurosPrazo;
        // A negative boleto discount is stored as 0.
        t.P_DESC_BOLETO = m_e.EdPorcDescBoleto > 0 ? m_e.EdPorcDescBoleto : 0;
        t.P_LUCRO = lucro;
        t.CUSTO_FIXO = custoFixo;
        t.Classificao_Fiscal = QString::number(classificacao);
        t.CODIGO_TABELA = m_e.CodigoTabela;
        t.CODIGO_ITEM_TABELA = m_e.NivelPreco;
        t.LIBERTA_CALCULO_VERBA = m_e.linha.libera_calculo_verba;
        t.FAMILIA = m_e.linha.familia;
        t.IPI = ipi;
        // The IPI rate applied to the line total. For example, rate 10, price 5 and quantity 4
        // give 2.00.
        t.VLIPI = ipi * (valor * quantidade) / 100;
        // A bonus row is marked "1", which MarcaItemBonificado will not toggle, and it carries no
        // profit or commission.
        if (m_e.cbBonificado) {
            t.BONIFICADO = QStringLiteral("1");
            t.P_LUCRO = 0;
            t.P_COMISSAO = 0;
        }
        t.BasePisCofins = TPrecoVenda::BasePisCofins(valor, quantidade, t.ICMS, t.PercRedBCIcms, t.PIS);
        t.VLSubTributaria = m_e.ValorSt;
        t.UsaTTD = usaTTD ? 1 : 0;
        // One retry after a database error. A second failure falls through to the duplicate-item
        // message below.
        try {
            m_e.idTempItens = m_itens.insere(t);
        } catch (const DbError&) {
            m_e.idTempItens = m_itens.insere(t);
        }
        return true;
    } catch (const SilentAbort&) {
        throw;
    } catch (const std::exception& e) {
        // Every failure here is reported with the duplicate-item text plus its reason, and the
        // grid is reloaded from the table.
        Mensagem(QString::fromUtf8(kMsgDuplicado) + motivo(e));
        m_itens.CarregaTempItensPedido();
        return false;
    }
}

// The question defaults to No. After the delete, the cursor moves to the last row and the totals
// are summed again.
bool EntradaItem::ExcluiItem(qint64 id)
{
    if (!Confirma(QStringLiteral("Deseja excluir este iten?"), MsgDefault::No))
        return false;
    m_itens.exclui(id);
    m_itens.CarregaTempItensPedido();
    m_itens.itens().SetRecNo(m_itens.itens().RecordCount() - 1);
    m_totais.SomaItens();
    return true;
}

// Only an empty mark or "X" is toggled: empty becomes "X" and "X" becomes empty. Any other value,
// such as the "1" of a bonus order's row, returns false untouched.
bool EntradaItem::MarcaItemBonificado(int registro)
{
    DataSet& q = m_itens.itens();
    const QString marca = q.Value(registro, QStringLiteral("BONIFICADO")).toString();
    if (!marca.isEmpty() && marca != u"X")
        return false;
    try {
        m_itens.marcaBonificado(q.Value(registro, QStringLiteral("id")).toLongLong(),
                                marca.isEmpty() ? QStringLiteral("X") : QString());
        m_itens.CarregaTempItensPedido();
        // After the reload, the cursor moves to the next row, but never past the last one.
        q.SetRecNo(qMin(registro + 1, q.RecordCount() - 1));
        return true;
    } catch (const DbError& e) {
        Mensagem(QString::fromUtf8(kMsgDuplicado) + e.text());
        m_itens.CarregaTempItensPedido();
        return false;
    }
}
