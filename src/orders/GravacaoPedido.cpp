/*
 * Saves the typed order. Grava runs the checks, applies the discount to the items and recalculates
 * the allowance and FOB freight. It then either writes to the database (GravaPedido) or, when the
 * working tables are not written, builds PedidoEmMemoria from the same header values and working
 * rows. The write is one transaction: the header insert, INSERT ... SELECT copies of items,
 * exchanges and gifts from the representative's working tables, a total check, the emptying of
 * those tables, and the commit. AntesDoPasso sees steps 0 to 9. A failing step throws FalhaPasso,
 * whose message is shown before the transaction is left uncommitted.
 */
#include "GravacaoPedido.h"

#include "BrindesTrocas.h"
#include "Database.h"
#include "Formato.h"
#include "Messages.h"
#include "Session.h"
#include "SilentAbort.h"
#include "SqlPedido.h"

#include <QDate>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace {
const QString kSqlCabecalho = SqlPedido::InsereCabecalho();
// After the commit, this tells whether the header row exists for this representative.
const QString kSqlGravado = QStringLiteral("select count(*) from pedido where id = :i and id_representante = :r");
const QString kSqlItens = SqlPedido::GravaItens();
// The representative's exchanges, copied in the order they were typed.
const QString kSqlTrocas = QStringLiteral(
    "insert into troca (id_pedido, codigo_produto, motivo_troca, quantidade) select :id, codigo, motivo, quantidade "
    "from temp_troca where id_representante = :i order by id");
// Gifts are always written with UsaTTD 0.
const QString kSqlBrindes = QStringLiteral(
    "insert into brinde (id_pedido, codigo_produto, quantidade, valor, UsaTTD) select :id, codigo_produto, "
    "quantidade, valor, 0 from temp_brinde where id_rep = :i order by id");
// The header's net total next to the sum of the items' discounted values. The inner join returns
// no row when the order has no items.
const QString kSqlTotal = QStringLiteral(
    "SELECT a.liquido, SUM(b.quantidade * b.valor_desconto)AS somaitens FROM pedido a INNER JOIN itens_pedido b ON "
    "b.id_pedido = a.id WHERE a.id = :i ORDER BY a.id DESC");

// A failed step: its message is shown and the save rolls back.
struct FalhaPasso {
    QString mensagem;
};

// A database error's own text is preferred over what().
QString motivo(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        return db->text();
    return QString::fromUtf8(e.what());
}
}  // namespace

GravacaoPedido::GravacaoPedido(EstadoPedido& estado, const Sessao& sessao, CabecalhoPedido& cabecalho,
                               ItensTemp& itens, TotaisPedido& totais, Database& db)
    : m_e(estado), m_s(sessao), m_cab(cabecalho), m_itens(itens), m_totais(totais), m_db(db)
{
}

// Passes unless freight is on the customer and no carrier is chosen. In that case it warns and
// reloads the carrier list.
bool GravacaoPedido::TransportadoraEscolhida()
{
    if (!m_e.CBFreteContaCliente || m_e.DBLTransportadora > 0)
        return true;
    Mensagem(QStringLiteral("Pedido com frete por conta do cliente sem transportadora selecionada.\r\n "
                            "Selecione a transportadora para gravar o pedido"));
    m_cab.CarregaTransportadoras();
    return false;
}

// The checks run in this order: minimum order, carrier, payment form, discount, confirmation. The
// busy callback runs only after the confirmation. A SilentAbort ends the save quietly, and any
// other exception shows the generic failure message.
bool GravacaoPedido::Grava(const std::function<void()>& ocupado)
{
    const bool escreve = m_itens.tabelas().escreve();
    // The checks that only guard the write itself: a run that writes nothing passes them all.
    const auto antesDeGravar = [escreve](const auto& confere) { return !escreve || confere(); };
    try {
        if (!antesDeGravar([&] { return passa(ValidaPedidoMinimo(m_e, m_s, NumeroCaixa(m_e.EdValorTotal)), m_e); }))
            return false;
        if (!antesDeGravar([&] { return TransportadoraEscolhida(); }))
            return false;
        if (!antesDeGravar([&] { return m_cab.ValidaFormaPagamento(); }))
            return false;
        // A customer in the free trade zone gets no discount.
        if (m_e.CliZFM)
            m_e.EdDesconto = QStringLiteral("0");
        // The save's shortcut keeps the focus in the discount box: its exit check has not run.
        if (!passa(ValidaDesconto(m_e), m_e))
            return false;
        m_totais.CalPesoVolume();
        if (!antesDeGravar([] { return Confirma(QStringLiteral("Deseja Gravar Pedido?")); }))
            return false;
        if (ocupado)
            ocupado();
        m_totais.AplicaDescontoItens();
        m_itens.CarregaTempItensPedido();
        m_totais.SomaItens();
        const double produtos = NumeroCaixa(m_e.EdValorProdutos);
        // An order without products is refused even when nothing is written.
        if (produtos <= 0) {
            Mensagem(QString::fromUtf8(kMsgSemItens));
            return false;
        }
        if (!antesDeGravar([&] { return m_cab.ValidaParcelasPagamento(m_e.DbPrazo, produtos); }))
            return false;
        // Direct delivery only warns; it never stops the save, and bonus orders skip it.
        if (!m_e.cbBonificado) {
            const QString aviso = ValidaEntregaDireta(m_e, produtos - NumeroCaixa(m_e.EdDesconto));
            if (!aviso.isEmpty())
                Mensagem(aviso);
        }
        m_totais.RecalculaVerbaItens();
        m_totais.CalculaFreteFob();
        if (!escreve) {
            GravaPedidoEmMemoria();
            return true;
        }
        return GravaPedido();
    } catch (const SilentAbort&) {
        return false;
    } catch (const std::exception&) {
        Mensagem(QString::fromUtf8("Não foi possivel gravar o pedido, tente novamente!"));
        return false;
    }
}

void GravacaoPedido::passo(int n)
{
    if (AntesDoPasso)
        AntesDoPasso(n);
}

// Step 0 runs before the transaction opens. A false total check returns while the transaction is
// still uncommitted.
bool GravacaoPedido::GravaPedido()
{
    try {
        passo(0);
        Transaction t(m_db);
        try {
            passo(1);
            const qint64 id = grava_Cab_pedido();
            passo(2);
            Grava_itens_pedido(id);
            passo(3);
            GravaTroca(id);
            passo(4);
            GravaBrindes(id);
            passo(5);
            if (!ValidaTotalPedido(id))
                return false;
            LimpaPedidoDigitado();
            // Steps 6 to 8 come from LimpaPedidoDigitado, so 9 is the last hook before the commit.
            passo(9);
            // The header's row tells whether a COMMIT whose answer was lost kept the order.
            t.commit(kSqlGravado, {{"i", id}, {"r", m_s.codigoRep}});
        } catch (const FalhaPasso& f) {
            Mensagem(f.mensagem);
            return false;
        }
    } catch (const SilentAbort&) {
        throw;
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("Exception message = ") + motivo(e));
        Mensagem(QString::fromUtf8(kMsgFalha), QStringLiteral("Atenção"), MsgIcon::Error);
        return false;
    }
    // The screen is cleared only after the commit has returned.
    LimpaTela();
    Mensagem(QString::fromUtf8(kMsgGravado), QStringLiteral("Atenção"), MsgIcon::Information);
    return true;
}

// Shared by the database insert and the in-memory order. For example, products of 1000 with a
// discount of 50 give a liquido of 950.
SqlParams GravacaoPedido::ValoresCabecalho()
{
    // The last product type is reset before the items are summed again, so the totals read below
    // are current.
    m_e.TipoUltimoProduto = 0;
    m_totais.SomaItens();
    const ComissaoPedido c = CalculaComissaoPedido(m_e);
    const double total = NumeroCaixa(m_e.EdValorProdutos);
    const double desconto = NumeroCaixa(m_e.EdDesconto);
    const bool frete = m_e.CBFreteContaCliente;
    const qint64 cliente = m_e.cliente();
    const bool ce = m_totais.contexto().condicaoEspecial(cliente) == TCliCondEspecialTributacao::tccetSim;
    return {{"cliente", cliente},
            {"total", total},
            {"desconto", desconto},
            {"liquido", total - desconto},
            {"tipo", m_e.CbFormaPagamento.toUpper() == u"BOLETO" ? 2 : 1},
            {"prazo", m_e.CodigoPrazo.trimmed().toInt()},
            {"verba", NumeroCaixa(m_e.EdVerba)},
            {"comissao", c.comissao},
            {"porcentagem", c.porcentagem},
            {"observacao", m_e.MemoObservacao},
            {"fornecedor", m_e.EdCodigoPedidoFornecedor},
            {"bonificado", m_e.cbBonificado ? 1 : 0},
            {"email", m_e.EdEmailNFe},
            {"emissao", QDateTime(QDate::currentDate(), QTime(0, 0))},
            {"rep", m_s.codigoRep},
            {"filial", m_e.RbMatriz ? 0 : m_e.CodigoFilial},
            {"entrega", m_e.CBEntregaDireta ? 1 : 0},
            {"isenta", m_e.CBIsentarCustoPromotorPedido ? 1 : 0},
            {"frete", frete ? 1 : 0},
            {"zfm", m_e.CliZFM ? 1 : 0},
            {"ce", ce ? 1 : 0},
            {"transportadora", frete ? m_e.DBLTransportadora : 0},
            {"nome", frete ? QVariant(m_e.DBLTransportadoraNome) : QVariant()},
            {"manter", frete ? m_e.EdManterCusto : 0.0},
            {"vlfrete", frete ? NumeroCaixa(m_e.EdValorFreteFob) : 0.0},
            {"descarga", m_e.EdObsCustoDescarba}};
}

// The new id is kept in the state before the items are copied. A database error becomes a step
// failure.
qint64 GravacaoPedido::grava_Cab_pedido()
{
    try {
        QSqlQuery q = m_db.query(kSqlCabecalho, ValoresCabecalho());
        const qint64 id = q.lastInsertId().toLongLong();
        m_e.IdPedidoGravado = id;
        return id;
    } catch (const DbError& e) {
        throw FalhaPasso{QStringLiteral("Erro função grava_Cab_pedido") + e.text()};
    }
}

const QStringList& ColunasItensPedido()
{
    // Built once from SqlPedido's item columns and reused on every call.
    static const QStringList colunas = [] {
        QStringList out;
        for (const SqlPedido::ColunaItem& c : SqlPedido::ColunasItens())
            out << QString::fromLatin1(c.coluna);
        return out;
    }();
    return colunas;
}

void GravacaoPedido::GravaPedidoEmMemoria()
{
    PedidoEmMemoria& p = m_emMemoria;
    p = {};
    p.cabecalho = ValoresCabecalho();
    // The rows as the INSERT ... SELECT of Grava_itens_pedido builds them from the working items.
    const DataSet& ds = m_itens.itens();
    QList<int> ordem;
    for (int r = 0; r < ds.RecordCount(); ++r)
        ordem << r;
    // A stable sort by product code: rows with equal codes keep their grid order.
    std::stable_sort(ordem.begin(), ordem.end(), [&ds](int a, int b) {
        return ds.Value(a, QStringLiteral("CODIGO")).toLongLong() < ds.Value(b, QStringLiteral("CODIGO")).toLongLong();
    });
    for (int r : ordem) {
        QVariantMap l = SqlPedido::ItemDaLinha(ds, r);
        l.insert(QStringLiteral("produto"), ds.Value(r, QStringLiteral("PRODUTO")));
        p.itens.append(l);
    }
    // Without the gift and exchange screen, the order holds only its header and items.
    if (!m_brindesTrocas)
        return;
    // The bonus marks that depend on gifts are refreshed before the gifts are read.
    m_brindesTrocas->AtualizaBonificadoPorBrindes();
    const DataSet& b = m_brindesTrocas->brindes();
    for (int r = 0; r < b.RecordCount(); ++r)
        p.brindes.append({{"codigo_produto", b.Value(r, QStringLiteral("codigo_produto"))},
                          {"quantidade", b.Value(r, QStringLiteral("quantidade"))},
                          {"valor", b.Value(r, QStringLiteral("valor"))},
                          {"UsaTTD", 0},
                          {"produto", b.Value(r, QStringLiteral("produto"))}});
    // The exchanges are reloaded from their working table before they are read.
    m_brindesTrocas->CarregaTempTroca();
    const DataSet& t = m_brindesTrocas->trocas();
    for (int r = 0; r < t.RecordCount(); ++r)
        p.trocas.append({{"codigo_produto", t.Value(r, QStringLiteral("codigo"))},
                         {"motivo_troca", t.Value(r, QStringLiteral("motivo"))},
                         {"quantidade", t.Value(r, QStringLiteral("quantidade")).toDouble()},
                         {"produto", t.Value(r, QStringLiteral("produto"))}});
}

// The representative's working items become the order's items. A database error becomes a step
// failure with its own prefix.
void GravacaoPedido::Grava_itens_pedido(qint64 id)
{
    try {
        m_db.execute(kSqlItens, {{"id", id}, {"i", m_s.codigoRep}});
    } catch (const DbError& e) {
        throw FalhaPasso{QStringLiteral("Erro função Grava_itens_pedido. ") + e.text()};
    }
}

void GravacaoPedido::GravaTroca(qint64 id)
{
    try {
        m_db.execute(kSqlTrocas, {{"id", id}, {"i", m_s.codigoRep}});
    } catch (const DbError& e) {
        throw FalhaPasso{QStringLiteral("Erro função GravaTroca = ") + e.text()};
    }
}

void GravacaoPedido::GravaBrindes(qint64 id)
{
    // A lost gift fails the save: the allowance it consumes would go unrecorded.
    try {
        m_db.execute(kSqlBrindes, {{"id", id}, {"i", m_s.codigoRep}});
    } catch (const DbError& e) {
        throw FalhaPasso{QStringLiteral("Exception message = ") + e.text()};
    }
}

// The check needs a row, a non-null item sum, and a header net within 2 of that sum. For example,
// 950 against 951.5 passes, and 950 against 953 fails.
bool GravacaoPedido::ValidaTotalPedido(qint64 id)
{
    QSqlQuery q = m_db.query(kSqlTotal, {{"i", id}});
    const bool linha = q.next();
    if (linha && !q.value(1).isNull() && std::abs(q.value(0).toDouble() - q.value(1).toDouble()) <= 2)
        return true;
    Mensagem(QStringLiteral("Erro ao gravar pedido. Total Pedido. Tente novamente!"));
    return false;
}

void GravacaoPedido::LimpaPedidoDigitado()
{
    // Working rows left behind would let a second "Gravar" save the order twice.
    try {
        const SqlParams rep{{"i", m_s.codigoRep}};
        passo(6);
        m_db.execute(SqlPedido::kLimpaItens, rep);
        passo(7);
        m_db.execute(SqlPedido::kLimpaBrindes, rep);
        passo(8);
        m_db.execute(SqlPedido::kLimpaTrocas, rep);
    } catch (const DbError& e) {
        throw FalhaPasso{QStringLiteral("Exception message = ") + e.text()};
    }
}

// The grid is reloaded from the emptied working table, then every typed box, total and flag of the
// order is reset.
void GravacaoPedido::LimpaTela()
{
    m_itens.CarregaTempItensPedido();
    EstadoPedido& e = m_e;
    for (QString* caixa : {&e.EdCodigo, &e.EdEstado, &e.EdRazaoSocial, &e.EdCnpj, &e.EdCidade, &e.EdEndereco,
                           &e.EdNumero, &e.EdTributacao, &e.EdEmailNFe, &e.EdValorMinimoPedido, &e.EdManterCustoTexto,
                           &e.EdCodigoProduto, &e.EdProduto, &e.EdUnidade, &e.EdQuantidade, &e.EdValor, &e.EdPorc,
                           &e.EdCodigoPedidoFornecedor, &e.EdObsCustoDescarba, &e.MemoObservacao})
        caixa->clear();
    for (const CaixaTotal& c : CaixasTotais())
        (e.*c.texto).clear();
    // The discount box starts again at zero, written as text.
    e.EdDesconto = QStringLiteral("0,00");
    e.EdPorcDescBoleto = 0;
    e.CBEntregaDireta = false;
    e.GBEntregaDireta = false;
    e.ValorMinimoEntregaDireta = 0;
    e.RetValidaPedidosFreteContaCliente = false;
    e.CBIsentarCustoPromotorPedido = false;
    e.CBFreteContaCliente = false;
    e.PercRedBCIcms = 0;
    // Only now: a failed save leaves the order as it was typed.
    e.cbBonificado = false;
    e.cbId = false;
}
