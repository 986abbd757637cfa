/*
 * Lists a representative's open slips due before a date, and their sum, from either the ERP view
 * or the boleto and cliente tables, as the module's selector says. The constructor sets the list's
 * after-open hook once. ConsultaBoletos resets the total, connects the chosen source, then opens
 * the list and reads the total with the same two parameters.
 */
#include "Boletos.h"

#include "FonteDados.h"

const QString TBoletos::sqlListaErp = QStringLiteral(
    " SELECT a.Data, a.Vencimento, a.IdPessoa AS CODIGO, a.Nome AS CLIENTE,  a.NF, a.Parcela, a.Valor "
    "FROM viewContasAReceber a  WHERE a.IdRepresentante = :i AND a.Vencimento < :d AND a.IdStatus = 1  "
    "ORDER BY a.Vencimento ");
const QString TBoletos::sqlTotalErp = QStringLiteral(
    " SELECT SUM(a.Valor) AS Boleto FROM viewContasAReceber a  "
    "WHERE a.IdRepresentante = :i AND a.Vencimento < :d AND a.IdStatus = 1 ");
// Only slips with tipo_baixa 'a' in carteiras '2' and '3' count, and the inner join drops any slip
// whose customer code has no cliente row, from both the list and the total.
const QString TBoletos::sqlListaCaixa = QStringLiteral(
    " SELECT a.DATA, a.venc AS VENCIMENTO, a.codcli AS CODIGO, b.nome AS CLIENTE,  a.NF, a.PARCELA, a.VALOR, "
    "a.TIPO_BAIXA FROM boleto a  INNER JOIN cliente b ON b.codigo = a.codcli  "
    "WHERE a.codrep = :i AND a.venc < :d AND a.tipo_baixa = 'a' AND a.carteira IN('2','3') ");
const QString TBoletos::sqlTotalCaixa = QStringLiteral(
    " SELECT sum(a.valor)as BOLETO FROM boleto a  INNER JOIN cliente b ON b.codigo = a.codcli  "
    "WHERE a.codrep = :i AND a.venc < :d AND a.tipo_baixa = 'a' AND a.carteira IN('2','3') ");

TBoletos::TBoletos()
{
    boletos.AfterOpen = [](DataSet& ds) { FormataCamposReais(ds); };
}

bool TBoletos::ConsultaBoletos(Tdme& modulo, int codigoRep, const QDate& hoje, QString& erro)
{
    // Reset before connecting, so a failed connection returns false with a zero total while the
    // list keeps the rows it already had.
    total = 0;
    if (!ConectaFonte(modulo, modulo.VerSistema, erro))
        return false;
    const bool erp = modulo.VerSistema == TVerSistema::vsErpVortan;
    // One parameter set serves all four statements, since each names only :i and :d.
    const SqlParams p{{QStringLiteral("d"), hoje}, {QStringLiteral("i"), codigoRep}};
    boletos.Abre(modulo.ConExt, erp ? sqlListaErp : sqlListaCaixa, p);
    total = modulo.ConExt.scalar(erp ? sqlTotalErp : sqlTotalCaixa, p).toDouble();
    return true;
}
