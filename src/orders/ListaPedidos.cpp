/*
 * Loads the representative's saved ("G") and transmitted ("E") orders into one query, colours the
 * grid cells, and on a click on a gift or exchange mark reads that order's gifts or exchanges as
 * text. Records are indexes into m_pedidos. id, status and TextoClique check the index against
 * RecordCount and return 0 or empty when it is out of range. The constructor only sets the
 * connection, SQL, masks and a label; rows exist only after Abre.
 */
#include "ListaPedidos.h"

#include "Database.h"
#include "Formato.h"

#include <QSqlQuery>

// Orders without items are not listed (inner join on the items); `Verba` is net of the gifts.
const QString ListaPedidos::kSqlLista = QString::fromUtf8(
    "SELECT a.id, (CASE WHEN MAX(e.id) IS NULL THEN '' ELSE 'B' END) AS Brindes, (CASE WHEN MAX(f.id) IS "
    "NULL THEN '' ELSE 'T' END) AS Trocas, b.id AS Codigo, b.razao_social AS Cliente, a.total AS Total, "
    "a.desconto AS Desconto, a.liquido AS Liquido, (CASE WHEN a.tipo_pagamento = 2 THEN 'Boleto' ELSE "
    "'Cheque' END) AS Pagamento, c.codigo AS ID_Prazo, c.descricao AS Prazo, a.verba + IFNULL((SELECT "
    "SUM(x.quantidade * x.valor * -1) FROM brinde x WHERE x.id_pedido = a.id),0) AS Verba, a.comissao AS "
    "Comissao, a.porcentagem_comissao AS P_Comissao, a.observacao AS Observacao, "
    "a.codigo_pedido_fornecedor AS C_Pedido_Fornecedor, a.calcula_st AS Calcula_ST, a.email_nfe AS "
    "Email_Nfe, a.data_emissao AS Data_Emissao, a.status AS Status, a.isentacalverba AS IsentaVerba, "
    "d.tabela AS tabela, (CASE a.filial WHEN 1 THEN 'FilialSP' WHEN 4 THEN 'FilialRJ' ELSE 'Matriz' END) "
    "AS Filial, (CASE WHEN a.bonificado = 0 THEN 'Não' ELSE 'Sim' END) AS bonificado, (CASE WHEN a.i_doc "
    "= 0 THEN 'Não' ELSE 'Sim' END) AS I_doc, a.EntregaDireta, a.IsentaCustoPromotorPedido, "
    "a.FreteContaCliente, a.PedidoZFM, a.PedidoCETributacao, a.IdTransportadoraFob, g.Nome AS "
    "TransportadoraFob, a.VlFreteFob, a.ObsCustoDescarga AS obsCustoDescarga FROM pedido a INNER JOIN "
    "cliente b ON b.id = a.id_cliente INNER JOIN prazo c ON c.codigo = a.codigo_prazo INNER JOIN "
    "itens_pedido d ON d.id_pedido = a.id LEFT JOIN brinde e ON e.id_pedido = a.id LEFT JOIN troca f ON "
    "f.id_pedido = a.id LEFT JOIN PessoaTransportadora g ON g.id = a.IdTransportadoraFob WHERE "
    "a.id_representante = :i AND a.status IN('G','E') GROUP BY a.id");
// One line per saved gift or exchange: two exchanges of one product (other reasons) are two
// lines; the join on the price lists only brings the product's name.
const QString ListaPedidos::kSqlBrindes = QStringLiteral(
    "SELECT a.codigo_produto, b.produto, a.quantidade, a.valor FROM brinde a INNER JOIN tabela b ON "
    "b.codigo_produto = a.codigo_produto WHERE a.id_pedido = :i GROUP BY a.id ORDER BY a.id");
// Grouping by a.id gives one line per exchange row even when the product sits in several
// price-list rows. The lines are ordered by the exchange row's id.
const QString ListaPedidos::kSqlTrocas = QStringLiteral(
    "SELECT a.codigo_produto AS CODIGO, b.PRODUTO, a.QUANTIDADE FROM troca a INNER JOIN tabela b ON "
    "b.codigo_produto = a.codigo_produto WHERE a.id_pedido = :i GROUP BY a.id ORDER BY a.id");

ListaPedidos::ListaPedidos(Database& db, int codigoRep) : m_db(db), m_rep(codigoRep)
{
    // The connection and SQL are fixed here; the representative parameter is bound on each Abre.
    m_pedidos.Connection = &db;
    m_pedidos.SetText(kSqlLista);
    // These names must match the column aliases of kSqlLista.
    for (const char* campo : {"Total", "Desconto", "Liquido", "Verba", "Comissao", "P_Comissao"})
        m_pedidos.SetDisplayFormat(QString::fromLatin1(campo), kMascaraDuasCasas);
    m_pedidos.SetDisplayLabel(QStringLiteral("bonificado"), QStringLiteral("Bonficado"));
}

void ListaPedidos::Abre()
{
    m_pedidos.Close();
    m_pedidos.Params = {{"i", m_rep}};
    m_pedidos.Open();
}

// Later rules override earlier ones. An exempt, transmitted order's "B" cell ends up red text on
// the light green background, because the red rule changes only the foreground.
CellColours ListaPedidos::Cores(const DataSet& ds, int registro, int campo)
{
    CellColours c;
    if (ds.Value(registro, QStringLiteral("IsentaVerba")).toInt() == 1)
        c.foreground = QColor(0, 0, 255);
    if (ds.Value(registro, QStringLiteral("Status")).toString() == u"E") {
        c.foreground = QColor(0, 128, 0);
        c.background = QColor(240, 255, 241);
    }
    const QString nome = ds.Field(campo).FieldName;
    const QString valor = ds.Value(registro, campo).toString();
    // The field name is compared case-insensitively, and the mark value exactly.
    if ((nome.compare(u"Brindes", Qt::CaseInsensitive) == 0 && valor == u"B") ||
        (nome.compare(u"Trocas", Qt::CaseInsensitive) == 0 && valor == u"T"))
        c.foreground = QColor(255, 0, 0);
    return c;
}

QString ListaPedidos::TextoClique(int registro, int campo)
{
    // Negative or too-large indexes, such as a click outside the rows, return empty without a
    // statement.
    if (registro < 0 || registro >= m_pedidos.RecordCount() || campo < 0 || campo >= m_pedidos.FieldCount())
        return {};
    const QString valor = m_pedidos.Value(registro, campo).toString();
    const bool brindes = valor == u"B";
    // "B" reads the gifts and "T" reads the exchanges; any other value returns at once with no
    // statement.
    if (!brindes && valor != u"T")
        return {};
    QString texto;
    try {
        QSqlQuery q = m_db.query(brindes ? kSqlBrindes : kSqlTrocas, {{"i", id(registro)}});
        while (q.next()) {
            // Each entry ends with '\r'. A gift line is the quantity, three spaces and the product
            // name; an exchange line puts " Unid.  " between the quantity and the name.
            if (brindes)
                texto += FloatToStr(q.value(2).toDouble()) + QStringLiteral("   ") + q.value(1).toString() + u'\r';
            else
                texto += FloatToStr(q.value(2).toDouble()) + QStringLiteral(" Unid.  ") + q.value(1).toString() + u'\r';
        }
    } catch (const DbError&) {
        // Only DbError is caught; any other exception propagates to the caller.
        return {};
    }
    return texto;
}

qint64 ListaPedidos::id(int registro) const
{
    if (registro < 0 || registro >= m_pedidos.RecordCount())
        return 0;
    return m_pedidos.Value(registro, QStringLiteral("id")).toLongLong();
}

QString ListaPedidos::status(int registro) const
{
    if (registro < 0 || registro >= m_pedidos.RecordCount())
        return {};
    return m_pedidos.Value(registro, QStringLiteral("Status")).toString();
}

int ListaPedidos::registroDe(qint64 pedido) const
{
    // This is a linear scan that returns the first match. The list groups by a.id, so each order
    // appears at most once.
    for (int r = 0; r < m_pedidos.RecordCount(); ++r)
        if (id(r) == pedido)
            return r;
    return -1;
}
