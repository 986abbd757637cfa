/*
 * Reference versions, in plain row-by-row SQL, of loading a saved order into the working tables
 * and of duplicating it. The test uses them as the baseline that the set-based EdicaoPedido must
 * match column by column. Each loader runs one SELECT over the saved rows and then one INSERT per
 * row. Exchanges and gifts also take a product name lookup per row. linhasDe turns any result into
 * plain rows of values so either path's output can be compared. DuplicaPedido writes the header
 * first and then the items, opening no transaction of its own.
 */
#include "EdicaoReferencia.h"

#include "Database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// Inner joins drop any item whose representative or price-list row, matched on product and list
// id, is missing; b.id is the representative id written into each working row.
const QString kSqlItens = QStringLiteral(
    "SELECT c.codigo_produto, d.produto, d.un, c.quantidade, c.valor, c.verba, c.custo_fixo, c.porcentagem, "
    "c.p_comissao_subordinada, c.custo, c.icms, c.alic_credito_icms, c.pis, c.cofins, c.ir, c.csll, c.frete, "
    "c.promotor, c.p_desc_boleto, c.p_lucro, c.lucro, b.id, c.tabela, c.codigo_item_tabela, c.bonificado, "
    "c.BasePisCofins, c.PercRedBCIcms, c.UsaTTD, c.classificacaoFiscal, c.ipi, c.vlIpi, c.VlSubTributaria, "
    "d.familia, d.libera_calculo_verba FROM "
    "pedido a INNER JOIN representante b ON b.id = a.id_representante INNER JOIN itens_pedido c ON c.id_pedido = "
    "a.id INNER JOIN tabela d ON d.codigo_produto = c.codigo_produto AND d.id = c.tabela WHERE a.id = :i ORDER BY "
    "c.id");
// P_COMISSAO receives the item's porcentagem, and JUROS the interest passed in rather than the
// item's stored one.
const QString kSqlInsereItem = QStringLiteral(
    "insert into temp_itens_pedido(CODIGO, PRODUTO, UN, QUANTIDADE, VALOR, VERBA, CUSTO_FIXO, P_COMISSAO, "
    "P_COMISSAO_SUBORDINADA, CUSTO, ICMS, ALIC_CREDITO_ICMS, PIS, COFINS, IR, CSLL, FRETE, PROMOTOR, P_DESC_BOLETO, "
    "P_LUCRO, JUROS ,LUCRO, ID_REPRESENTANTE, MARKUP, codigo_tabela, codigo_item_tabela, bonificado, BasePisCofins, "
    "PercRedBCIcms, UsaTTD, classificao_fiscal, IPI, Vlipi, VlSubTributaria, LIBERTA_CALCULO_VERBA, FAMILIA)values "
    "(:codigo, :produto, :un, "
    ":quantidade, :valor, :verba, :custo_fixo, :porcentagem, :subordinada, :custo, :icms, :credito, :pis, :cofins, "
    ":ir, :csll, :frete, :promotor, :boleto, :p_lucro, :juros, :lucro, :rep, :markup, :tabela, :item, :bonificado, "
    ":base, :redbc, :ttd, :classificacao, :ipi, :vlipi, :st, :libera, :familia)");
// With several list rows for one product, the one with the lowest cod gives the name.
const QString kSqlNome = QStringLiteral(
    "select produto from tabela where codigo_produto = :p order by cod limit 1");

// A null or non-numeric value reads as 0.
double n(const QSqlQuery& q, const char* campo) { return q.value(campo).toDouble(); }

QString nome(Database& db, const QVariant& produto)
{
    return db.scalar(kSqlNome, {{"p", produto}}).toString();
}
}  // namespace

// Every column of every row, in the query's column order, so outputs of different code compare
// cell by cell.
QList<QVariantList> linhasDe(Database& db, const QString& sql, const QVariantMap& params)
{
    QList<QVariantList> out;
    QSqlQuery q = db.query(sql, params);
    while (q.next()) {
        QVariantList l;
        for (int i = 0; i < q.record().count(); ++i)
            l.append(q.value(i));
        out.append(l);
    }
    return out;
}

namespace referencia {
void CarregaItensEdicao(Database& db, qint64 pedido, double juros)
{
    QSqlQuery q = db.query(kSqlItens, {{"i", pedido}});
    while (q.next()) {
        // Twelve rates in this order, e.g. 3 + 12 + 0 + 1.65 + 7.6 + 0 + 0 + 2 + 2 + 1.5 + 10 + 5
        // = 44.75 for an item with those rates.
        const double markup = n(q, "custo_fixo") + n(q, "icms") + n(q, "alic_credito_icms") + n(q, "pis") +
                              n(q, "cofins") + n(q, "ir") + n(q, "csll") + n(q, "frete") + n(q, "promotor") +
                              n(q, "p_desc_boleto") + n(q, "p_lucro") + n(q, "porcentagem");
        // Numbers pass through n(), so nulls become 0; bonificado, list item, classification and
        // family go as read, a null staying null, while UsaTTD and libera_calculo_verba become
        // integers.
        db.execute(kSqlInsereItem, {{"codigo", q.value("codigo_produto")},
                                    {"produto", q.value("produto").toString()},
                                    {"un", q.value("un").toString()},
                                    {"quantidade", n(q, "quantidade")},
                                    {"valor", n(q, "valor")},
                                    {"verba", n(q, "verba")},
                                    {"custo_fixo", n(q, "custo_fixo")},
                                    {"porcentagem", n(q, "porcentagem")},
                                    {"subordinada", n(q, "p_comissao_subordinada")},
                                    {"custo", n(q, "custo")},
                                    {"icms", n(q, "icms")},
                                    {"credito", n(q, "alic_credito_icms")},
                                    {"pis", n(q, "pis")},
                                    {"cofins", n(q, "cofins")},
                                    {"ir", n(q, "ir")},
                                    {"csll", n(q, "csll")},
                                    {"frete", n(q, "frete")},
                                    {"promotor", n(q, "promotor")},
                                    {"boleto", n(q, "p_desc_boleto")},
                                    {"p_lucro", n(q, "p_lucro")},
                                    {"juros", juros},
                                    {"lucro", n(q, "lucro")},
                                    {"rep", q.value("id")},
                                    {"markup", markup},
                                    {"tabela", q.value("tabela")},
                                    {"item", q.value("codigo_item_tabela")},
                                    {"bonificado", q.value("bonificado")},
                                    {"base", n(q, "BasePisCofins")},
                                    {"redbc", n(q, "PercRedBCIcms")},
                                    {"ttd", q.value("UsaTTD").toInt()},
                                    {"classificacao", q.value("classificacaoFiscal")},
                                    {"ipi", n(q, "ipi")},
                                    {"vlipi", n(q, "vlIpi")},
                                    {"st", n(q, "VlSubTributaria")},
                                    {"libera", q.value("libera_calculo_verba").toInt()},
                                    {"familia", q.value("familia")}});
    }
}

void CarregaTrocasEdicao(Database& db, qint64 pedido, int rep)
{
    // Rows are copied in saved order, and each insert looks its product name up separately.
    QSqlQuery q = db.query(QStringLiteral("SELECT a.codigo_produto, a.motivo_troca, a.quantidade FROM troca a WHERE "
                                          "a.id_pedido = :i ORDER BY a.id"),
                           {{"i", pedido}});
    while (q.next())
        db.execute(QStringLiteral("insert into temp_troca(codigo,produto,motivo,quantidade,id_representante) values "
                                  "(:codigo, :produto, :motivo, :quantidade, :rep)"),
                   {{"codigo", q.value(0)},
                    {"produto", nome(db, q.value(0))},
                    {"motivo", q.value(1)},
                    {"quantidade", q.value(2).toDouble()},
                    {"rep", rep}});
}

void CarregaBrindesEdicao(Database& db, qint64 pedido, int rep)
{
    QSqlQuery q = db.query(
        QStringLiteral("SELECT a.codigo_produto, a.quantidade, a.valor FROM brinde a WHERE a.id_pedido = :i ORDER BY a.id"),
        {{"i", pedido}});
    // UsaTTD is written as 0 on every gift row.
    while (q.next())
        db.execute(QStringLiteral("insert into temp_brinde(id_rep,codigo_produto,produto, quantidade,valor, UsaTTD) "
                                  "values (:rep, :codigo, :produto, :quantidade, :valor, 0)"),
                   {{"rep", rep},
                    {"codigo", q.value(0)},
                    {"produto", nome(db, q.value(0))},
                    {"quantidade", q.value(1).toDouble()},
                    {"valor", q.value(2).toDouble()}});
}

qint64 DuplicaPedido(Database& db, qint64 pedido)
{
    // Header columns carried over; id is left to the server and status is replaced below.
    const QStringList cabecalho{
        "id_cliente", "total", "desconto", "liquido", "tipo_pagamento", "codigo_prazo", "verba", "comissao",
        "porcentagem_comissao", "observacao", "codigo_pedido_fornecedor", "calcula_st", "bonificado", "email_nfe",
        "data_emissao", "status", "id_representante", "i_doc", "filial", "isentacalverba", "EntregaDireta",
        "IsentaCustoPromotorPedido", "FreteContaCliente", "PedidoZFM", "PedidoCETributacao", "IdTransportadoraFob",
        "TransportadoraFob", "ManterPorcFrete", "VlFreteFob", "ObsCustoDescarga"};
    QSqlQuery h = db.query(QStringLiteral("select * from pedido a where a.id = :i"), {{"i", pedido}});
    // An unknown order gives 0 and writes nothing.
    if (!h.next())
        return 0;
    QVariantMap valores;
    for (const QString& c : cabecalho)
        valores.insert(c, c == u"status" ? QVariant(QStringLiteral("G")) : h.value(c));
    QStringList marcas;
    for (const QString& c : cabecalho)
        marcas << u':' + c;
    // Column names and :placeholders are built from the same list, so they line up; values bind by
    // name.
    QSqlQuery novo = db.query(QStringLiteral("insert into pedido (%1) values (%2)")
                                  .arg(cabecalho.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                              valores);
    // Key the server generated for the new header, used as id_pedido of each copied item.
    const qint64 id = novo.lastInsertId().toLongLong();

    // Item columns always copied; codigo_item_tabela and bonificado join only when present.
    const QStringList itens{"codigo_produto", "tabela", "quantidade", "valor", "valor_desconto", "porcentagem",
                            "p_comissao_subordinada", "verba", "custo", "custo_fixo", "icms", "alic_credito_icms",
                            "pis", "cofins", "ir", "csll", "frete", "promotor", "desconto", "p_desc_boleto", "lucro",
                            "p_lucro", "juros", "BasePisCofins", "PercRedBCIcms", "UsaTTD", "classificacaoFiscal",
                            "ipi", "vlIpi", "VlSubTributaria"};
    // Only items are read, so the duplicate carries no exchanges or gifts.
    QSqlQuery q = db.query(QStringLiteral("SELECT * FROM itens_pedido a WHERE a.id_pedido = :i ORDER BY a.id"),
                           {{"i", pedido}});
    while (q.next()) {
        QStringList colunas{QStringLiteral("id_pedido")};
        QVariantMap v{{"id_pedido", id}};
        for (const QString& c : itens) {
            colunas << c;
            v.insert(c, q.value(c));
        }
        // Only when not empty, as the screen did: otherwise the column's default.
        for (const char* c : {"codigo_item_tabela", "bonificado"})
            if (!q.value(c).isNull()) {
                colunas << QString::fromLatin1(c);
                v.insert(QString::fromLatin1(c), q.value(c));
            }
        QStringList m;
        for (const QString& c : colunas)
            m << u':' + c;
        db.execute(QStringLiteral("insert into itens_pedido (%1) values (%2)")
                       .arg(colunas.join(QStringLiteral(", ")), m.join(QStringLiteral(", "))),
                   v);
    }
    // No transaction is opened here, so a caller needing all-or-nothing must wrap the call.
    return id;
}
}  // namespace referencia
