/*
 * Handles the gifts and product exchanges added to the order being typed, stored in the
 * representative's working tables. Results reach the screen through the shared order state m_e:
 * messages, focus and box contents. A gift goes through CarregaBrinde, which finds and prices the
 * product, and then GravaBrinde, which validates and inserts the row. Each change to the gift list
 * reopens it and recomputes whether the order may be marked as bonus. An exchange goes through
 * CarregaProdutoTroca and then InsereTroca, and each exchange insert or delete reloads the
 * exchange list.
 */
#include "BrindesTrocas.h"

#include "Database.h"
#include "Formato.h"
#include "Messages.h"
#include "Session.h"
#include "SilentAbort.h"


namespace {
const QString kMsgQuantidade = QString::fromUtf8("Quantidade inválida, verifique!");

// A whole number as typed; false for anything else ("1,5" included).
bool inteiro(const QString& texto, qint64& valor)
{
    bool ok = false;
    // toLongLong gives 0 on failure, so the ok flag is what tells a typed "0" apart from text that
    // is not a number.
    valor = texto.trimmed().toLongLong(&ok);
    return ok;
}

QString erroConversao(const QString& texto)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(texto.trimmed());
}
}  // namespace

TVerificacao ValidaFamiliaBrinde(const QString& familia)
{
    // This is an exact, case-sensitive match, while CarregaBrinde selects the family
    // case-insensitively.
    if (familia == u"Brindes")
        return {};
    return {QString::fromUtf8("Não é possível incluir itens que não são da Família de Brindes!"), {}};
}

// Works on tables supplied by the caller; m_proprias stays null and the caller keeps them alive.
BrindesTrocas::BrindesTrocas(EstadoPedido& estado, const Sessao& sessao, PrecoItem& preco, Database& db,
                             TabelasTrabalho& tabelas)
    : m_e(estado), m_s(sessao), m_preco(preco), m_db(db), m_calculo(preco.contexto().lookups()), m_tabelas(tabelas)
{
}

// The tables are built from db and the representative's code and, through the private constructor,
// owned by this object.
BrindesTrocas::BrindesTrocas(EstadoPedido& estado, const Sessao& sessao, PrecoItem& preco, Database& db)
    : BrindesTrocas(estado, sessao, preco, db, TabelasNoServidor(db, sessao.codigoRep))
{
}

// m_proprias is declared before m_tabelas, so it already holds the tables when m_tabelas binds to
// *m_proprias. Reordering those two fields would bind the reference through a null pointer.
BrindesTrocas::BrindesTrocas(EstadoPedido& estado, const Sessao& sessao, PrecoItem& preco, Database& db,
                             std::unique_ptr<TabelasTrabalho> proprias)
    : m_e(estado), m_s(sessao), m_preco(preco), m_db(db), m_calculo(preco.contexto().lookups()),
      m_proprias(std::move(proprias)), m_tabelas(*m_proprias)
{
}

const QStringList& BrindesTrocas::motivosTroca()
{
    // InsereTroca accepts only indexes 0 to 2 of this list and stores index i as motivo i+1.
    static const QStringList motivos{QStringLiteral("1 - Vencido em Bom Estado"), QStringLiteral("2 - Avariado"),
                                     QStringLiteral("3 - Problema Qualidade")};
    return motivos;
}

void BrindesTrocas::AtualizaBonificadoPorBrindes()
{
    m_tabelas.abreBrindes();
    // Any gift row disables the bonus checkbox, and GravaBrinde refuses gifts on a bonus order, so
    // the two never coexist.
    m_e.cbBonificadoHabilitado = brindes().RecordCount() == 0;
}

void BrindesTrocas::CarregaTempTroca() { m_tabelas.abreTrocas(); }

bool BrindesTrocas::CarregaBrinde()
{
    // A code that does not parse becomes 0, which fails the codigo > 0 test below and ends as an
    // invalid code.
    const qint64 codigo = m_e.EdBrindeCodigo.trimmed().toLongLong();
    // The gift list is opened on first use so the duplicate check has rows to scan.
    if (!brindes().Active())
        AtualizaBonificadoPorBrindes();
    // The working gifts in memory are those of the representative, read on each change.
    for (int r = 0; r < brindes().RecordCount(); ++r) {
        if (brindes().Value(r, QStringLiteral("codigo_produto")).toLongLong() == codigo) {
            // The duplicate code is cleared from the box before the refusal is reported.
            m_e.EdBrindeCodigo.clear();
            return passa({QString::fromUtf8(kMsgDuplicado), QStringLiteral("EdBrindeCodigo")}, m_e);
        }
    }
    QList<TabelaPrecoRow> rows;
    // Only active rows of the order's list in the gift family count. No match, or several matches
    // (e.g. a code listed twice), both give the invalid-code message.
    if (codigo > 0)
        for (const TabelaPrecoRow& row : m_preco.contexto().linhasAtivas(m_e.CodigoTabela, codigo))
            if (row.familia.compare(QStringLiteral("brindes"), Qt::CaseInsensitive) == 0)
                rows.append(row);
    if (rows.size() != 1) {
        return passa({QString::fromUtf8("Código inválido, verifique!"), QStringLiteral("EdBrindeCodigo")}, m_e);
    }
    const TabelaPrecoRow& row = rows.first();
    m_e.EdBrindeProduto = row.produto;
    // The price is formatted with two decimals into the value box, and GravaBrinde later reads it
    // back as a number.
    m_e.EdBrindeValor = FormatFloat(kMascaraDuasCasas, CalculaPrecoBrinde(row, m_e.EdEstado.toUpper()));
    m_e.FamiliaBrinde = row.familia;
    // Stock is shown as 0 and focus moves on to the quantity.
    m_e.EdSaldoEstoqueBrinde = QStringLiteral("0");
    m_e.foco = QStringLiteral("EdBrindeQuantidade");
    return true;
}

double BrindesTrocas::CalculaPrecoBrinde(const TabelaPrecoRow& row, const QString& estado)
{
    // One unit as a bonus item, freight paid by the customer whatever the header shows.
    OpcoesPreco o = m_preco.OpcoesPedido(TFilial::tfMatriz, row.codigo_produto, m_e.CodigoTabela);
    // The order's options are overridden so that the gift is priced at head office as a bonus
    // item, with no interest, promoter or subordinate commission percentages.
    o.EstadoPedido = estado;
    o.TipoFrete = TTipoFreteContaCliente::tfccSim;
    o.ManterPorcFrete = 0;
    o.PedidoBonif = TPedBonificadoOuBrindes::tpbobSim;
    o.IsentaCustoPromotor = TIsentaCustoPromotor::ticpNao;
    o.Filial = TFilial::tfMatriz;
    o.PorcJuros = 0;
    o.PorcPromotor = 0;
    o.PorcComissaoSubordinada = 0;
    // A gift carries only its cost, IPI and freight.
    TabelaPrecoRow brinde = row;
    // The zeroes are set on a copy, so the context's row stays unchanged for later items.
    brinde.c[0] = brinde.l[0] = brinde.custofixo = brinde.pis = brinde.cofins = brinde.ir = brinde.csll = 0;
    // Quantity is forced to 1 after the parameters are built, so the result is a unit price.
    CalculaPrecoVendaParams p = ParametrosNivel(brinde, 1, o);
    p.Quantidade = 1;
    // These tax and cost figures of the gift are written into the order state, replacing the
    // values left by whatever was priced before.
    m_e.UsaTTD = p.UsaTTD;
    m_e.CustoProduto = p.rCusto;
    m_e.AlIcms = p.rAlIcms;
    m_e.PorcClienteAcrescimoTabela = p.PorcClienteAcrescimoTabela;
    m_e.Versao = row.versao;
    m_e.ClassificacaoFiscal = p.ClassficacaoFiscal;
    m_e.AlIcmsUfDest = 0;
    const CalculaPrecoVendaResult r = m_calculo.CalculaPrecoVenda(p);
    GuardaPreco(m_e, r);
    return r.Resultado;
}

bool BrindesTrocas::GravaBrinde()
{
    // The checks run in order: customer typed, gift family, order not marked bonus, then the
    // insert. The first failure stops the save.
    if (!passa(ValidaClienteDigitado(m_e), m_e))
        return false;
    if (!passa(ValidaFamiliaBrinde(m_e.FamiliaBrinde), m_e))
        return false;
    if (m_e.cbBonificado) {
        Mensagem(QString::fromUtf8("Não é possível gravar brindes pois o pedido esta marcado para bonificado!"));
        return false;
    }
    if (!InsereBrinde())
        return false;
    // The boxes are emptied and the gift list is refreshed only after a successful insert, so a
    // refused entry stays editable.
    LimpaCamposBrinde();
    AtualizaBonificadoPorBrindes();
    return true;
}

bool BrindesTrocas::InsereBrinde()
{
    // Each required box is checked in turn and the first empty one stops. All three messages put
    // focus on the code box.
    const std::pair<const QString*, const char*> exigidos[] = {
        {&m_e.EdBrindeCodigo, "Codigo brinde não foi digitado, veririque!"},
        {&m_e.EdBrindeProduto, "Produto não foi carregado, veririque!"},
        {&m_e.EdBrindeValor, "Valor brinde não foi digitado, veririque!"}};
    for (const auto& [caixa, mensagem] : exigidos) {
        if (caixa->trimmed().isEmpty())
            return passa({QString::fromUtf8(mensagem), QStringLiteral("EdBrindeCodigo")}, m_e);
    }
    const double quantidade = NumeroCaixa(m_e.EdBrindeQuantidade);
    // A quantity at or below zero is refused with focus on the quantity box.
    if (quantidade <= 0)
        return passa({kMsgQuantidade, QStringLiteral("EdBrindeQuantidade")}, m_e);
    try {
        const SqlParams p{{"rep", m_s.codigoRep},
                          {"codigo", m_e.EdBrindeCodigo.trimmed().toLongLong()},
                          {"produto", m_e.EdBrindeProduto},
                          {"quantidade", quantidade},
                          {"valor", NumeroCaixa(m_e.EdBrindeValor)}};
        // A DbError from the insert is shown as a message and becomes false; the boxes keep their
        // contents.
        m_tabelas.insereBrinde(p);
        m_e.foco = QStringLiteral("EdBrindeCodigo");
        return true;
    } catch (const DbError& e) {
        Mensagem(QStringLiteral("Exception message = ") + e.text());
        return false;
    }
}

void BrindesTrocas::LimpaCamposBrinde()
{
    m_e.EdBrindeCodigo.clear();
    m_e.EdBrindeProduto.clear();
    m_e.EdBrindeValor.clear();
    m_e.EdBrindeQuantidade.clear();
}

bool BrindesTrocas::ExcluiBrindeDigitado(qint64 id)
{
    if (!Confirma(QStringLiteral("Deseja excluir este brinde?")))
        return false;
    // Reopening afterwards can re-enable the bonus option once the last gift is removed.
    m_tabelas.excluiBrinde(id);
    AtualizaBonificadoPorBrindes();
    return true;
}

bool BrindesTrocas::CarregaProdutoTroca()
{
    // An empty code gives false with no message, so nothing is loaded.
    if (m_e.EdTrocaCodigo.trimmed().isEmpty())
        return false;
    qint64 codigo = 0;
    if (!inteiro(m_e.EdTrocaCodigo, codigo))
        return passa({erroConversao(m_e.EdTrocaCodigo), QStringLiteral("EdTrocaCodigo")}, m_e);
    // Only products 1000-1999 of the order's list, active or not, are taken back.
    const QList<TabelaPrecoRow> rows = codigo >= 1000 && codigo <= 1999
                                           ? m_preco.contexto().linhasProduto(m_e.CodigoTabela, codigo)
                                           : QList<TabelaPrecoRow>{};
    m_e.EdTrocaProduto = rows.isEmpty() ? QString() : rows.first().produto;
    // Focus moves to the reason even when no product was found.
    m_e.foco = QStringLiteral("CbTrocaMotivo");
    return true;
}

bool BrindesTrocas::InsereTroca()
{
    if (!passa(ValidaClienteDigitado(m_e), m_e))
        return false;
    struct Exigido {
        bool falta;
        const char* mensagem;
        const char* controle;
    };
    // All conditions are evaluated up front, and the first true one in this order is reported with
    // its own control to focus.
    const Exigido exigidos[] = {
        {m_e.EdTrocaCodigo.trimmed().isEmpty(), "Código da troca não foi digitado, verifique!", "EdTrocaCodigo"},
        {m_e.EdTrocaProduto.trimmed().isEmpty(), "Código da troca inválido, verifique!", "EdTrocaCodigo"},
        {m_e.CbTrocaMotivo < 0 || m_e.CbTrocaMotivo > 2, "Motivo da troca não foi digitado, verifique!",
         "CbTrocaMotivo"},
        {m_e.EdTrocaQuantidade.trimmed().isEmpty(), "Quantidade de troca não foi digitada, verifique!",
         "EdTrocaQuantidade"}};
    for (const Exigido& x : exigidos) {
        if (x.falta)
            return passa({QString::fromUtf8(x.mensagem), QString::fromLatin1(x.controle)}, m_e);
    }
    qint64 quantidade = 0;
    // A quantity such as "1,5" or "abc" is refused with the conversion text; zero or a negative
    // value is refused next with the quantity message.
    if (!inteiro(m_e.EdTrocaQuantidade, quantidade))
        return passa({QStringLiteral("Exception message = ") + erroConversao(m_e.EdTrocaQuantidade),
                      QStringLiteral("EdTrocaQuantidade")},
                     m_e);
    if (quantidade <= 0)
        return passa({kMsgQuantidade, QStringLiteral("EdTrocaQuantidade")}, m_e);
    try {
        const SqlParams p{{"codigo", m_e.EdTrocaCodigo.trimmed().toLongLong()},
                          {"produto", m_e.EdTrocaProduto},
                          {"motivo", m_e.CbTrocaMotivo + 1},
                          {"quantidade", quantidade},
                          {"rep", m_s.codigoRep}};
        m_tabelas.insereTroca(p);
        m_e.EdTrocaCodigo.clear();
        m_e.EdTrocaProduto.clear();
        m_e.EdTrocaQuantidade.clear();
        m_e.foco = QStringLiteral("EdTrocaCodigo");
        // The exchange list is reloaded so the grid shows the new row.
        CarregaTempTroca();
        return true;
    } catch (const DbError& e) {
        Mensagem(QStringLiteral("Exception message = ") + e.text());
        return false;
    }
}

bool BrindesTrocas::ExcluiTroca(qint64 id)
{
    // The default answer is No here, while the gift delete uses the default of Confirma.
    if (!Confirma(QStringLiteral("Deseja excluir este iten?"), MsgDefault::No))
        return false;
    try {
        m_tabelas.excluiTroca(id);
        CarregaTempTroca();
        return true;
    } catch (const DbError& e) {
        Mensagem(QStringLiteral("Exception message = ") + e.text());
        return false;
    }
}
