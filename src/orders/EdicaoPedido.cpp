/*
 * Moves a saved order back into the screen's working tables for editing, and also deletes and
 * duplicates orders. Editing reads the header (LePedido) and fills EstadoPedido through
 * CabecalhoPedido (CarregaCabecalhoEdicao). Then, in one transaction, it locks the order, copies
 * its items, exchanges and gifts into the temp tables and deletes the saved order, trying once
 * more after a DbError. Only orders still in the saved status can be edited or deleted. The passo
 * hook runs before each numbered step, and messages are shown only after a transaction's scope has
 * ended.
 */
#include "EdicaoPedido.h"

#include "Database.h"
#include "Formato.h"
#include "Messages.h"
#include "Session.h"
#include "SqlPedido.h"

#include <QScopeGuard>
#include <QSqlQuery>

namespace {
// Limited to the session's representative; tabela comes from the order's first item by c.id and is
// NULL for an order with no items, which LePedido reads as 0.
const QString kSqlPedido = QStringLiteral(
    "SELECT a.id, a.status, a.id_cliente, (SELECT c.tabela FROM itens_pedido c WHERE c.id_pedido = a.id ORDER BY "
    "c.id LIMIT 1) AS tabela, a.codigo_prazo, a.email_nfe, a.observacao, a.codigo_pedido_fornecedor, a.desconto, "
    "a.tipo_pagamento, a.bonificado, a.i_doc, a.filial, a.EntregaDireta, a.FreteContaCliente, "
    "a.IsentaCustoPromotorPedido, a.IdTransportadoraFob, a.ObsCustoDescarga FROM pedido a WHERE a.id = :id AND "
    "a.id_representante = :i");
const QString kSqlTabela = QStringLiteral("select * from tabela where id = :i");
const QString kSqlPrazo = QStringLiteral("select * from prazo where codigo = :i");
// Holds the order while it is still saved, with the rows the copies must find.
const QString kSqlTrava = QStringLiteral(
    "SELECT a.id, (SELECT COUNT(*) FROM itens_pedido c WHERE c.id_pedido = a.id) AS itens, (SELECT COUNT(*) FROM "
    "troca t WHERE t.id_pedido = a.id) AS trocas, (SELECT COUNT(*) FROM brinde b WHERE b.id_pedido = a.id) AS "
    "brindes FROM pedido a WHERE a.id = :id AND a.id_representante = :i AND a.status = 'G' FOR UPDATE");
// Counts any status and any representative; after a lost link it tells whether an earlier try
// already committed.
const QString kSqlExiste = QStringLiteral("select count(*) from pedido where id = :id");
// One working row per saved item; the name, unit, family and allowance switch come from the
// item's own price list, as when it was typed (the family keeps marketing and sales products
// apart). A value the server left empty is copied as 0, as the screen reads it.
const QString kSqlItens = QStringLiteral(
    "insert into temp_itens_pedido (CODIGO, PRODUTO, UN, QUANTIDADE, VALOR, VERBA, CUSTO_FIXO, P_COMISSAO, "
    "P_COMISSAO_SUBORDINADA, CUSTO, ICMS, ALIC_CREDITO_ICMS, PIS, COFINS, IR, CSLL, FRETE, PROMOTOR, P_DESC_BOLETO, "
    "P_LUCRO, JUROS, LUCRO, ID_REPRESENTANTE, MARKUP, codigo_tabela, codigo_item_tabela, bonificado, BasePisCofins, "
    "PercRedBCIcms, UsaTTD, classificao_fiscal, IPI, Vlipi, VlSubTributaria, LIBERTA_CALCULO_VERBA, FAMILIA) "
    "select c.codigo_produto, d.produto, IFNULL(d.un, ''), IFNULL(c.quantidade, 0), IFNULL(c.valor, 0), "
    "IFNULL(c.verba, 0), IFNULL(c.custo_fixo, 0), IFNULL(c.porcentagem, 0), IFNULL(c.p_comissao_subordinada, 0), "
    "IFNULL(c.custo, 0), IFNULL(c.icms, 0), IFNULL(c.alic_credito_icms, 0), IFNULL(c.pis, 0), IFNULL(c.cofins, 0), "
    "IFNULL(c.ir, 0), IFNULL(c.csll, 0), IFNULL(c.frete, 0), IFNULL(c.promotor, 0), IFNULL(c.p_desc_boleto, 0), "
    "IFNULL(c.p_lucro, 0), :juros, IFNULL(c.lucro, 0), a.id_representante, IFNULL(c.custo_fixo, 0) + "
    "IFNULL(c.icms, 0) + IFNULL(c.alic_credito_icms, 0) + IFNULL(c.pis, 0) + IFNULL(c.cofins, 0) + IFNULL(c.ir, 0) + "
    "IFNULL(c.csll, 0) + IFNULL(c.frete, 0) + IFNULL(c.promotor, 0) + IFNULL(c.p_desc_boleto, 0) + "
    "IFNULL(c.p_lucro, 0) + IFNULL(c.porcentagem, 0), c.tabela, c.codigo_item_tabela, c.bonificado, "
    "IFNULL(c.BasePisCofins, 0), IFNULL(c.PercRedBCIcms, 0), IFNULL(c.UsaTTD, 0), c.classificacaoFiscal, "
    "IFNULL(c.ipi, 0), IFNULL(c.vlIpi, 0), IFNULL(c.VlSubTributaria, 0), IFNULL(d.libera_calculo_verba, 0), "
    "d.familia from pedido a inner join itens_pedido c on c.id_pedido = a.id inner join tabela d on d.codigo_produto = "
    "c.codigo_produto and d.id = c.tabela where a.id = :id order by c.id");
// Exchanges and gifts name their product from its first list row: a product in several
// lists still gives one working row per saved row.
const QString kSqlTrocas = QStringLiteral(
    "insert into temp_troca (codigo, produto, motivo, quantidade, id_representante) select a.codigo_produto, "
    "IFNULL((select b.produto from tabela b where b.codigo_produto = a.codigo_produto order by b.cod limit 1), ''), "
    "a.motivo_troca, IFNULL(a.quantidade, 0), :i from troca a where a.id_pedido = :id order by a.id");
// UsaTTD is always written as 0, and id_rep comes from :i.
const QString kSqlBrindes = QStringLiteral(
    "insert into temp_brinde (id_rep, codigo_produto, produto, quantidade, valor, UsaTTD) select :i, "
    "a.codigo_produto, IFNULL((select b.produto from tabela b where b.codigo_produto = a.codigo_produto order by "
    "b.cod limit 1), ''), IFNULL(a.quantidade, 0), IFNULL(a.valor, 0), 0 from brinde a where a.id_pedido = :id "
    "order by a.id");
// The header first: it holds the order and deletes nothing once the order left "G".
const QString kSqlExcluiPedido = QStringLiteral(
    "delete from pedido where id = :id and id_representante = :i and status = 'G'");
// The child tables are cleared by order id alone; excluiLinhas runs them only after the guarded
// header delete removed a row.
const QString kSqlExcluiTrocas = QStringLiteral("delete from troca where id_pedido = :id");
const QString kSqlExcluiBrindes = QStringLiteral("delete from brinde where id_pedido = :id");
const QString kSqlExcluiItens = QStringLiteral("delete from itens_pedido where id_pedido = :id");
// The header copy's parameters are :id and :i, as DuplicaCabecalhoPedido binds them.
const QString kSqlDuplicaCabecalho = SqlPedido::DuplicaCabecalho();
// Copies every item of :id under :novo in the original item order; only bonificado has null turned
// into 0, and other nulls are copied as they are.
const QString kSqlDuplicaItens = QStringLiteral(
    "insert into itens_pedido (id_pedido, codigo_produto, tabela, quantidade, valor, valor_desconto, porcentagem, "
    "p_comissao_subordinada, verba, custo, custo_fixo, icms, alic_credito_icms, pis, cofins, ir, csll, frete, "
    "promotor, desconto, p_desc_boleto, lucro, p_lucro, juros, codigo_item_tabela, bonificado, BasePisCofins, "
    "PercRedBCIcms, UsaTTD, classificacaoFiscal, ipi, vlIpi, VlSubTributaria) "
    "select :novo, a.codigo_produto, a.tabela, a.quantidade, a.valor, a.valor_desconto, a.porcentagem, "
    "a.p_comissao_subordinada, a.verba, a.custo, a.custo_fixo, a.icms, a.alic_credito_icms, a.pis, a.cofins, a.ir, "
    "a.csll, a.frete, a.promotor, a.desconto, a.p_desc_boleto, a.lucro, a.p_lucro, a.juros, a.codigo_item_tabela, "
    "IFNULL(a.bonificado, 0), a.BasePisCofins, a.PercRedBCIcms, a.UsaTTD, a.classificacaoFiscal, a.ipi, a.vlIpi, "
    "a.VlSubTributaria from itens_pedido a where a.id_pedido = :id order by a.id");

// Prefix for the database error text shown to the user.
const QString kExcecao = QStringLiteral("Exception message = ");
}  // namespace

// An empty TVerificacao means the status allows editing; any other status carries kMsgNaoEditavel.
TVerificacao ValidaStatusEdicao(const QString& status)
{
    if (status == QLatin1Char(kStatusGravado))
        return {};
    return {QString::fromUtf8(EdicaoPedido::kMsgNaoEditavel), {}};
}

// Same check for deletion, with its own message.
TVerificacao ValidaStatusExclusao(const QString& status)
{
    if (status == QLatin1Char(kStatusGravado))
        return {};
    return {QString::fromUtf8(EdicaoPedido::kMsgExcluirTransmitido), {}};
}

EdicaoPedido::EdicaoPedido(EstadoPedido& estado, const Sessao& sessao, CabecalhoPedido& cabecalho, ItensTemp& itens,
                           Database& db)
    : m_e(estado), m_s(sessao), m_cab(cabecalho), m_itens(itens), m_db(db)
{
}

// AntesDoPasso is optional; it gets the step number before each stage, and passo(0) runs before
// the transaction opens.
void EdicaoPedido::passo(int n)
{
    if (AntesDoPasso)
        AntesDoPasso(n);
}

// False when no order has this id for the session's representative. Codes become display text:
// tipo_pagamento 2 gives "Boleto" and anything else "Cheque"; filial 1 gives "FilialSP", 4 gives
// "FilialRJ" and anything else "Matriz".
bool EdicaoPedido::LePedido(qint64 id, PedidoListado& p)
{
    QSqlQuery q = m_db.query(kSqlPedido, {{"id", id}, {"i", m_s.codigoRep}});
    if (!q.next())
        return false;
    p.id = q.value("id").toLongLong();
    p.Status = q.value("status").toString();
    p.Codigo = q.value("id_cliente").toLongLong();
    p.tabela = q.value("tabela").toInt();
    p.ID_Prazo = q.value("codigo_prazo").toInt();
    p.Email_nfe = q.value("email_nfe").toString();
    p.Observacao = q.value("observacao").toString();
    p.C_Pedido_Fornecedor = q.value("codigo_pedido_fornecedor").toString();
    p.Desconto = q.value("desconto").toDouble();
    p.Pagamento = q.value("tipo_pagamento").toInt() == 2 ? QStringLiteral("Boleto") : QStringLiteral("Cheque");
    p.Bonificado = q.value("bonificado").toInt() == 0 ? QString::fromUtf8("Não") : QStringLiteral("Sim");
    p.i_doc = q.value("i_doc").toInt();
    const int filial = q.value("filial").toInt();
    p.Filial = filial == 1 ? QStringLiteral("FilialSP") : filial == 4 ? QStringLiteral("FilialRJ") : QStringLiteral("Matriz");
    p.EntregaDireta = q.value("EntregaDireta").toInt();
    p.FreteContaCliente = q.value("FreteContaCliente").toInt();
    p.IsentaCustoPromotorPedido = q.value("IsentaCustoPromotorPedido").toInt();
    p.IdTransportadoraFob = q.value("IdTransportadoraFob").toInt();
    p.obsCustoDescarga = q.value("ObsCustoDescarga").toString();
    return true;
}

// Validates and loads the header first, outside any transaction, then moves the rows in
// transacaoEdicao, then reloads the working items. The state is restored on every exit before
// success, thrown exceptions included.
bool EdicaoPedido::EditaPedido(qint64 id)
{
    // A refused or failed edit leaves the screen as it was: the header of an order that was
    // not moved must not sit over the working items of another.
    const EstadoPedido antes = m_e;
    bool editado = false;
    const auto restaura = qScopeGuard([&] {
        if (!editado)
            m_e = antes;
    });
    try {
        PedidoListado p;
        // An id of 0 or below is refused without querying.
        if (id <= 0 || !LePedido(id, p)) {
            Mensagem(QString::fromUtf8(kMsgErroEditar));
            return false;
        }
        if (p.Status != QLatin1Char(kStatusGravado)) {
            Mensagem(QString::fromUtf8(kMsgEditarTransmitido));
            return false;
        }
        m_e.IdTransportadoraFob = p.IdTransportadoraFob;
        m_e.CBIsentarCustoPromotorPedido = p.IsentaCustoPromotorPedido == 1;
        m_e.CBFreteContaCliente = p.FreteContaCliente == 1;
        // Without its customer and list the order could never be saved again: keep it saved.
        if (!CarregaCabecalhoEdicao(p))
            return false;
    } catch (const DbError& e) {
        Mensagem(kExcecao + e.text());
        Mensagem(QString::fromUtf8(kMsgFalhaEditar), QStringLiteral("Atenção"), MsgIcon::Error);
        return false;
    }
    // A DbError on try 0 leads to one more try with novaTentativa set; a DbError on try 1 shows
    // the messages and gives up.
    for (int tentativa = 0;; ++tentativa) {
        try {
            // Messages wait for the rollback: no lock is held while one is shown.
            const Resultado r = transacaoEdicao(id, tentativa > 0);
            if (r == Resultado::Recusado) {
                Mensagem(QString::fromUtf8(kMsgEditarTransmitido));
                return false;
            }
            if (r == Resultado::Falhou) {
                Mensagem(QString::fromUtf8(kMsgFalhaEditar), QStringLiteral("Atenção"), MsgIcon::Error);
                return false;
            }
            break;
        } catch (const DbError& e) {
            if (tentativa == 0)
                continue;
            Mensagem(kExcecao + e.text());
            Mensagem(QString::fromUtf8(kMsgFalhaEditar), QStringLiteral("Atenção"), MsgIcon::Error);
            return false;
        }
    }
    // Runs only after the commit; the order's price list becomes the first working item's
    // CODIGO_TABELA, when there is one.
    m_itens.CarregaTempItensPedido();
    const DataSet& itens = m_itens.itens();
    if (itens.RecordCount() > 0)
        m_e.DbTabeladePrecos = itens.Value(0, QStringLiteral("CODIGO_TABELA")).toInt();
    // The carrier list is loaded only for an order that has a FOB carrier.
    if (m_e.IdTransportadoraFob > 0) {
        try {
            m_cab.CarregaTransportadoras();
        } catch (const DbError& e) {
            // The order is already in the working tables; the carrier list can be read again.
            Mensagem(kExcecao + e.text());
        }
        m_e.DBLTransportadora = m_e.IdTransportadoraFob;
    }
    // Setting this only here lets the scope guard keep the new state only on success.
    editado = true;
    return true;
}

// Returns Feito only after t.commit(); every earlier return leaves the transaction uncommitted.
EdicaoPedido::Resultado EdicaoPedido::transacaoEdicao(qint64 id, bool novaTentativa)
{
    passo(0);
    Transaction t(m_db);
    passo(1);
    // FOR UPDATE locks the order only while it is this representative's and still has status 'G';
    // it also counts the item, exchange and gift rows.
    QSqlQuery g = m_db.query(kSqlTrava, {{"id", id}, {"i", m_s.codigoRep}});
    // No row means the order is gone, has left 'G' or belongs to another representative.
    if (!g.next()) {
        // The first try may have committed before its link went down.
        if (novaTentativa && !existe(id))
            return Resultado::Feito;
        return Resultado::Recusado;
    }
    // Columns by position: 1 items, 2 exchanges, 3 gifts.
    const int itens = g.value(1).toInt();
    const int trocas = g.value(2).toInt();
    const int brindes = g.value(3).toInt();
    passo(2);
    const SqlParams rep{{"i", m_s.codigoRep}};
    // The representative's working tables are emptied first, so the copies below are the only rows
    // in them.
    m_db.execute(SqlPedido::kLimpaItens, rep);
    m_db.execute(SqlPedido::kLimpaTrocas, rep);
    m_db.execute(SqlPedido::kLimpaBrindes, rep);
    passo(3);
    // A row the copy misses (its price-list row is gone) would be lost with the order.
    if (CarregaItensEdicao() != itens || CarregaTrocasEdicao() != trocas || CarregaBrindesEdicao() != brindes)
        return Resultado::Falhou;
    passo(4);
    // 0 means the guarded header delete found no order in 'G'.
    if (excluiLinhas(id) == 0)
        return Resultado::Recusado;
    passo(5);
    t.commit();
    return Resultado::Feito;
}

// The order of steps matters: the list's Versao comes first, then the customer load, which sets
// its own payment type, then the term, and the saved payment type is applied last. False when the
// customer or the list cannot be set, which makes EditaPedido restore the state.
bool EdicaoPedido::CarregaCabecalhoEdicao(const PedidoListado& p)
{
    {
        QSqlQuery q = m_db.query(kSqlTabela, {{"i", p.tabela}});
        // Versao is 0 when the list is not found.
        m_e.Versao = q.next() ? q.value("versao").toInt() : 0;
    }
    m_e.CBEntregaDireta = p.EntregaDireta == 1;
    // With freight on the customer's account, the kept cost is the session's
    // ManterPorcentagemFrete formatted to two decimals.
    if (p.FreteContaCliente == 1) {
        m_e.EdManterCustoTexto = FormatFloat(kMascaraDuasCasas, m_s.ManterPorcentagemFrete);
        m_e.EdManterCusto = NumeroCaixa(m_e.EdManterCustoTexto);
    }
    m_e.IdPedidoEdicao = p.id;
    m_e.EdObsCustoDescarba = p.obsCustoDescarga;
    // Loading the customer chooses "Boleto"; the saved type is applied after it.
    const QString pagamento = p.Pagamento == u"Boleto" ? QStringLiteral("Boleto") : QStringLiteral("Sem Pagamento");
    m_e.cbBonificado = p.Bonificado == u"Sim";
    m_e.cbId = false;
    // Only a "Matriz" order sets RbMatriz; for other branches the field keeps the value it had
    // before.
    if (p.Filial == u"Matriz")
        m_e.RbMatriz = true;
    m_e.EdCodigo = QString::number(p.Codigo);
    if (m_cab.tabelas().isEmpty())
        m_cab.CarregaTabelasPrecos();
    if (!m_cab.CarregaCliente(m_e.EdCodigo) || !m_cab.AtribuiTabelaAoCliente(p.tabela))
        return false;
    m_e.DbPrazo = p.ID_Prazo;
    {
        // An unknown term gives 0 interest and empty code and text. DbJuros later becomes :juros
        // in kSqlItens, so every working item takes the term's current interest.
        QSqlQuery q = m_db.query(kSqlPrazo, {{"i", p.ID_Prazo}});
        const bool linha = q.next();
        m_e.JurosPrazo = linha ? q.value("juros").toDouble() : 0;
        m_e.CodigoPrazo = linha ? q.value("codigo").toString() : QString();
        m_e.DbPrazoTexto = linha ? q.value("descricao").toString() : QString();
        m_e.DbJuros = m_e.JurosPrazo;
    }
    m_cab.AbrirPrazos();
    m_e.EdEmailNFe = p.Email_nfe;
    m_e.MemoObservacao = p.Observacao;
    m_e.EdCodigoPedidoFornecedor = p.C_Pedido_Fornecedor;
    m_e.EdDesconto = FormatFloat(kMascaraDuasCasas, p.Desconto);
    m_e.CbFormaPagamento = pagamento;
    return true;
}

// Returns the number of rows inserted, which transacaoEdicao compares with the locked count.
int EdicaoPedido::CarregaItensEdicao()
{
    return m_db.execute(kSqlItens, {{"id", m_e.IdPedidoEdicao}, {"juros", m_e.DbJuros}});
}

int EdicaoPedido::CarregaTrocasEdicao()
{
    return m_db.execute(kSqlTrocas, {{"id", m_e.IdPedidoEdicao}, {"i", m_s.codigoRep}});
}

int EdicaoPedido::CarregaBrindesEdicao()
{
    return m_db.execute(kSqlBrindes, {{"id", m_e.IdPedidoEdicao}, {"i", m_s.codigoRep}});
}

// The header goes first; the children are deleted only when it removed a row, and the header's
// count is returned.
int EdicaoPedido::excluiLinhas(qint64 id)
{
    const int n = m_db.execute(kSqlExcluiPedido, {{"id", id}, {"i", m_s.codigoRep}});
    if (n == 0)
        return 0;
    const SqlParams pedido{{"id", id}};
    m_db.execute(kSqlExcluiTrocas, pedido);
    m_db.execute(kSqlExcluiBrindes, pedido);
    m_db.execute(kSqlExcluiItens, pedido);
    return n;
}

bool EdicaoPedido::existe(qint64 id) { return m_db.scalar(kSqlExiste, {{"id", id}}).toInt() > 0; }

// Checks the status, asks for confirmation with No as the default, calls ocupado when one is
// given, and only then deletes.
bool EdicaoPedido::Exclui(qint64 id, const QString& status, const std::function<void()>& ocupado)
{
    const TVerificacao v = ValidaStatusExclusao(status);
    if (!v.ok()) {
        Mensagem(v.mensagem);
        return false;
    }
    if (!messageSink()->ask(QStringLiteral("Atenção"), QString::fromUtf8(kMsgConfirmaExclusao), MsgDefault::No))
        return false;
    if (ocupado)
        ocupado();
    return ExcluiPedido(id);
}

// Try 0 finding nothing is a refusal. On try 1, finding nothing counts as success only when the
// order no longer exists at all, because then try 0's commit reached the server. A DbError on try
// 0 retries, and one on try 1 shows a failure. The inner braces end the transaction before any
// message is shown.
bool EdicaoPedido::ExcluiPedido(qint64 id)
{
    for (int tentativa = 0;; ++tentativa) {
        try {
            bool recusado = false;
            {
                passo(0);
                Transaction t(m_db);
                passo(1);
                if (excluiLinhas(id) > 0) {
                    passo(5);
                    t.commit();
                } else {
                    // A second try finds nothing when the first committed before its link went down.
                    recusado = tentativa == 0 || existe(id);
                }
            }
            if (recusado)
                Mensagem(QString::fromUtf8(kMsgExcluirTransmitido));
            return !recusado;
        } catch (const DbError&) {
            if (tentativa > 0) {
                Mensagem(QString::fromUtf8(kMsgFalhaExcluir));
                return false;
            }
        }
    }
}

// Returns the new order's id, or 0 with the last error text from m_erro shown. The helpers catch
// their own DbError and store its text in m_erro.
qint64 EdicaoPedido::DuplicaPedido(qint64 id)
{
    m_erro.clear();
    qint64 novo = 0;
    try {
        passo(0);
        Transaction t(m_db);
        passo(1);
        novo = DuplicaCabecalhoPedido(id);
        if (novo > 0)
            passo(3);
        if (novo > 0 && DuplicaItensPedido(id, novo)) {
            passo(5);
            // The copy's header tells whether a COMMIT whose answer was lost made it.
            t.commit(kSqlExiste, {{"id", novo}});
        } else {
            novo = 0;
        }
    } catch (const DbError& e) {
        m_erro = e.text();
        novo = 0;
    }
    if (novo == 0)
        Mensagem(kExcecao + m_erro);
    return novo;
}

qint64 EdicaoPedido::DuplicaCabecalhoPedido(qint64 id)
{
    try {
        QSqlQuery q = m_db.query(kSqlDuplicaCabecalho, {{"id", id}, {"i", m_s.codigoRep}});
        // Exactly one inserted row is required; 0 means no order with this id for this
        // representative.
        if (q.numRowsAffected() != 1) {
            m_erro = QString::fromUtf8("Pedido %1 não encontrado").arg(id);
            return 0;
        }
        return q.lastInsertId().toLongLong();
    } catch (const DbError& e) {
        m_erro = e.text();
        return 0;
    }
}

bool EdicaoPedido::DuplicaItensPedido(qint64 id, qint64 novo)
{
    try {
        // Succeeds whatever the number of items copied, zero included.
        m_db.execute(kSqlDuplicaItens, {{"id", id}, {"novo", novo}});
        return true;
    } catch (const DbError& e) {
        m_erro = e.text();
        return false;
    }
}
