/*
 * Lists the representative's pending orders with their credit status and the order total, from the
 * system the module's selector names, after ConectaFonte opens the second connection. Cores turns
 * a credit-status letter into a colour pair for the grid.
 */
#include "PedidosCarteira.h"

#include "FonteDados.h"

const QString TPedidosCarteira::sqlListaErp = QStringLiteral(
    "SELECT (CASE WHEN a.IDAnalise <> 99 THEN 'T' ELSE 'S' END) AS CONSULTA_CREDITO, a.id AS PEDIDO, "
    "a.fk_PessoaCliente_id AS CODIGO, a.Nome AS CLIENTE, a.Municipio AS CIDADE, a.VlNF AS VALOR_NOTA, "
    "a.LimiteCredito AS CREDITO_MAXIMO, a.VlBoletosAbertos AS VALOR_BOLETO, a.MediaAtrazo AS MEDIA_ATRAZO, "
    "a.fk_Usuario_Id AS USUARIO_TROVOU, b.Obs FROM viewAnaliseCredito a "
    "LEFT JOIN PessoaObs b ON b.fk_Pessoa_id = a.fk_PessoaCliente_id "
    "WHERE a.fk_PessoaRepresentante_id = :i ORDER BY a.id");
// Groups by representative, so this returns one row when the representative has orders and none
// otherwise, and it sums a different view from the list.
const QString TPedidosCarteira::sqlTotalErp = QStringLiteral(
    " SELECT SUM(a.VlNF) AS total  FROM viewPreFaturamento a  WHERE a.fk_PessoaRepresentante_id = :i  "
    "GROUP BY a.fk_PessoaRepresentante_id  ORDER BY a.id");
// Orders with codigo_travamento above 0 show 'T' whatever consulta_credito holds, and grouping by
// order collapses rows repeated by the log join.
const QString TPedidosCarteira::sqlListaCaixa = QStringLiteral(
    " SELECT (CASE WHEN a.codigo_travamento > 0 THEN 'T' ELSE a.consulta_credito END)  CONSULTA_CREDITO, "
    "a.PEDIDO, a.codcli AS CODIGO,b.nome AS CLIENTE,b.CIDADE, a.valornota AS VALOR_NOTA,  "
    "b.creditomaximo AS CREDITO_MAXIMO,  a.valbol AS VALOR_BOLETO, a.media_atrazo AS MEDIA_ATRAZO, "
    "a.codigo_travamento AS USUARIO_TROVOU,  a.obsPedidoTravado AS OBS  FROM pedcab a  "
    "INNER JOIN cliente b ON a.codcli = b.codigo  LEFT JOIN log_liberacao_pedido_trancado c ON c.pedido = a.pedido  "
    "WHERE a.codrep = :i  GROUP BY a.pedido  ORDER BY a.pedido");
const QString TPedidosCarteira::sqlTotalCaixa = QStringLiteral(
    " SELECT SUM(a.valornota) AS total  FROM pedcab a  INNER JOIN cliente b ON a.codcli = b.codigo  "
    "WHERE a.codrep = :i  GROUP BY a.codrep  ORDER BY a.pedido");

TPedidosCarteira::TPedidosCarteira()
{
    pedidos.AfterOpen = [](DataSet& ds) { FormataCamposReais(ds); };
    total.AfterOpen = [](DataSet& ds) { FormataCampoValor(ds, QStringLiteral("total")); };
}

bool TPedidosCarteira::ConsultaPedidosCarteira(Tdme& modulo, int codigoRep, QString& erro)
{
    if (!ConectaFonte(modulo, modulo.VerSistema, erro))
        return false;
    // The selector picks both statements, so list and total always come from the same system.
    const bool erp = modulo.VerSistema == TVerSistema::vsErpVortan;
    const SqlParams p{{QStringLiteral("i"), codigoRep}};
    pedidos.Abre(modulo.ConExt, erp ? sqlListaErp : sqlListaCaixa, p);
    total.Abre(modulo.ConExt, erp ? sqlTotalErp : sqlTotalCaixa, p);
    return true;
}

// "S" gives a green and a very light green, "T" a red and a very light red, and any other text,
// including an empty one, gives a default-constructed pair.
CellColours TPedidosCarteira::Cores(const QString& consultaCredito)
{
    if (consultaCredito == QLatin1String("S"))
        return {QColor(0x00, 0x80, 0x00), QColor(0xF0, 0xFF, 0xF1)};
    if (consultaCredito == QLatin1String("T"))
        return {QColor(0xFF, 0x00, 0x00), QColor(0xFF, 0xF9, 0xF9)};
    return {};
}
