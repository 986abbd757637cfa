/*
 * Lists a representative's orders for a period and builds the printable report of one order. The
 * header query, limited to the representative, fills the title and header lines; the item query
 * fills the report rows; and the sums of those rows fill the summary. A separate helper turns an
 * order id and customer name into a PDF file name. ImprimePedido writes nothing into `saida` until
 * the header row is found, so a false return leaves it as it was.
 */
#include "ImpressaoPedido.h"

#include "Formato.h"

#include <QSqlQuery>

// No status filter here, and BETWEEN includes both end dates, so orders emitted on `di` and on
// `df` are listed.
const QString ImpressaoPedido::sqlLista = QStringLiteral(
    "SELECT a.id, a.data_emissao AS DATA, a.id_cliente AS CODIGO, b.razao_social AS RAZAO_SOCIAL, a.TOTAL, "
    "a.desconto AS DESCONTO, a.LIQUIDO, a.codigo_prazo as IdPrazo FROM pedido a INNER JOIN cliente b ON b.id = "
    "a.id_cliente WHERE a.id_representante = :i AND a.data_emissao BETWEEN :di and :df");

// The LEFT JOIN on prazo still prints an order whose term code has no prazo row; its term is then
// empty. The id_representante condition makes another representative's order return no row.
const QString ImpressaoPedido::sqlCabecalho = QStringLiteral(
    "SELECT a.id, a.data_emissao AS DATA, b.razao_social AS RAZAO_SOCIAL, b.cnpj, c.descricao FROM pedido a "
    "INNER JOIN cliente b ON b.id = a.id_cliente LEFT JOIN prazo c ON c.codigo = a.codigo_prazo "
    "WHERE a.id = :i AND a.id_representante = :r");

// Rows of a product are summed and the unit price is the average over them. The list row is
// the item's own (a product is in several lists); an item whose list row is gone still prints.
const QString ImpressaoPedido::sqlItens = QStringLiteral(
    "SELECT c.codigo_produto, MAX(d.produto) AS produto, SUM(c.quantidade) AS quantidade, "
    "SUM(c.quantidade * c.valor) / NULLIF(SUM(c.quantidade), 0) AS valor, SUM(c.quantidade * c.valor) AS totalItens, "
    "MAX(c.IPI) AS IPI, SUM(IFNULL(c.VlIpi, 0)) AS VlIpi, SUM(IFNULL(c.VlSubTributaria, 0)) AS VlSubTributaria, "
    "SUM(IFNULL(c.desconto, 0)) AS desconto, "
    "SUM((c.quantidade * c.valor) + IFNULL(c.VlIpi, 0) + IFNULL(c.VlSubTributaria, 0) - IFNULL(c.desconto, 0)) "
    "AS Liquido FROM itens_pedido c LEFT JOIN tabela d ON d.codigo_produto = c.codigo_produto AND d.id = c.tabela "
    "WHERE c.id_pedido = :i GROUP BY c.codigo_produto ORDER BY c.codigo_produto");

ImpressaoPedido::ImpressaoPedido(Database& db, int codigoRep) : m_db(db), m_codigoRep(codigoRep)
{
    // These names must match the aliases in sqlLista for the money mask to apply.
    for (const char* campo : {"TOTAL", "DESCONTO", "LIQUIDO"})
        pedidos.SetDisplayFormat(QString::fromLatin1(campo), kMascaraDinheiro);
}

void ImpressaoPedido::ConsultaPedidosImpressao(const QDate& di, const QDate& df)
{
    pedidos.Abre(m_db, sqlLista, {{QStringLiteral("i"), m_codigoRep}, {QStringLiteral("di"), di}, {QStringLiteral("df"), df}});
}

QString TextoValorOuTraco(const QVariant& valor)
{
    if (valor.isNull() || valor.toDouble() <= 0)
        return QStringLiteral("-");
    return FormatFloat(kMascaraDinheiro, valor.toDouble());
}

bool ImpressaoPedido::ImprimePedido(qint64 id, PedidoImpresso& saida, const QString& logotipo)
{
    // The value indices follow the column order of sqlCabecalho: 1 is DATA, 2 is RAZAO_SOCIAL, 3
    // is cnpj and 4 is descricao. Reordering that SELECT changes what lands in each header line.
    QSqlQuery cab = m_db.query(sqlCabecalho, {{QStringLiteral("i"), id}, {QStringLiteral("r"), m_codigoRep}});
    if (!cab.next())
        return false;
    saida.id = id;
    saida.razaoSocial = cab.value(2).toString();

    TRelatorioImpresso& r = saida.relatorio;
    // The report is reset first because columns and summary lines are appended below. Without the
    // reset, a reused PedidoImpresso would carry the previous order's columns and summary.
    r = TRelatorioImpresso();
    r.titulo = QStringLiteral("Pedido %1").arg(id);
    r.logotipo = logotipo;
    r.cabecalho << saida.razaoSocial << QStringLiteral("Data: ") + DateToStr(cab.value(1).toDate())
                << QStringLiteral("Prazo: ") + cab.value(4).toString() << QStringLiteral("CNPJ: ") + cab.value(3).toString();
    const QString mascara = kMascaraDuasCasas;
    r.adicionaColuna(QStringLiteral("codigo_produto"), QString::fromUtf8("Código"), 1.2);
    r.adicionaColuna(QStringLiteral("produto"), QStringLiteral("Produto"), 4.5);
    r.adicionaColuna(QStringLiteral("quantidade"), QStringLiteral("Quantidade"), 1.4, Qt::AlignRight, mascara);
    r.adicionaColuna(QStringLiteral("valor"), QString::fromUtf8("Unitário"), 1.4, Qt::AlignRight, mascara);
    r.adicionaColuna(QStringLiteral("totalItens"), QStringLiteral("Total"), 1.6, Qt::AlignRight, mascara);
    // ST and IPI are the only columns that print "-" instead of 0,00. Each lambda captures the
    // lower-cased field name, because the loaded rows are read by lower-case keys, as in the sums
    // below.
    for (auto [campo, titulo] : {std::pair{"VlSubTributaria", "ST."}, std::pair{"VlIpi", "IPI"}}) {
        TColunaRelatorio& c = r.adicionaColuna(QString::fromLatin1(campo), QString::fromLatin1(titulo), 1.4,
                                               Qt::AlignRight, kMascaraDinheiro);
        const QString chave = c.campo.toLower();
        c.texto = [chave](const QVariantMap& linha) { return TextoValorOuTraco(linha.value(chave)); };
    }

    QSqlQuery itens = m_db.query(sqlItens, {{QStringLiteral("i"), id}});
    r.carrega(itens);

    // Each report line already sums one product's rows, so these totals equal sums over all the
    // order's items. Line Liquido is total + IPI + ST − discount, so liquido = produtos + ipi + st
    // − desconto.
    double st = 0, ipi = 0, produtos = 0, desconto = 0, liquido = 0;
    for (int i = 0; i < r.quantidadeLinhas(); ++i) {
        const QVariantMap& l = r.linha(i);
        st += l.value(QStringLiteral("vlsubtributaria")).toDouble();
        ipi += l.value(QStringLiteral("vlipi")).toDouble();
        produtos += l.value(QStringLiteral("totalitens")).toDouble();
        desconto += l.value(QStringLiteral("desconto")).toDouble();
        liquido += l.value(QStringLiteral("liquido")).toDouble();
    }
    const QString soma = QStringLiteral("###,##0.00");
    r.resumo << QString::fromUtf8("Sub. Tributária ") + FormatFloat(soma, st) << QStringLiteral("IPI ") + FormatFloat(soma, ipi)
             << QStringLiteral("Produtos ") + FormatFloat(soma, produtos)
             << QStringLiteral("Desconto -") + FormatFloat(soma, desconto)
             << QString::fromUtf8("Líquido ") + FormatFloat(soma, liquido);
    return true;
}

// For id 42 and "ACME Ltda.", the name loses its final dot and the result is "Pedido 42 - ACME
// Ltda.pdf".
QString NomePdfPedido(qint64 id, const QString& razaoSocial)
{
    static const QString proibidos = QStringLiteral("\\/:*?\"<>|");
    QString nome;
    for (QChar c : razaoSocial)
        nome += (proibidos.contains(c) || c.category() == QChar::Other_Control) ? QChar(u'-') : c;
    nome = nome.trimmed();
    // Trailing dots and spaces are dropped before joining. A name that becomes empty, such as
    // "...", leaves out the " - " and gives "Pedido 42.pdf".
    while (!nome.isEmpty() && (nome.back() == u'.' || nome.back() == u' '))
        nome.chop(1);
    QString base = QStringLiteral("Pedido %1").arg(id);
    if (!nome.isEmpty())
        base += QStringLiteral(" - ") + nome;
    const QString extensao = QStringLiteral(".pdf");
    // The 120-character limit includes ".pdf", so the base keeps at most 116 UTF-16 units.
    const qsizetype maximo = 120 - extensao.size();
    if (base.size() > maximo) {
        base.truncate(maximo);
        // size counts UTF-16 units, so a cut can land between the two halves of a surrogate pair.
        if (base.back().isHighSurrogate())  // never half a character
            base.chop(1);
    }
    // Truncation can leave a dot or space at the end again, so they are stripped once more.
    while (!base.isEmpty() && (base.back() == u'.' || base.back() == u' '))
        base.chop(1);
    return base + extensao;
}
