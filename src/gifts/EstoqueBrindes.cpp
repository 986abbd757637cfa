/*
 * Loads the gift stock list into one query through the module's second connection and turns the
 * loaded rows into a printed report. The system version picks the statement: the ERP one reads the
 * product tables, any other version reads a view. The constructor sets the display labels once.
 * ConsultaEstoqueBrindes must load rows before Relatorio has any to print, and both use the same
 * `estoque` query.
 */
#include "EstoqueBrindes.h"

#include "UdmE.h"

// IFNULL makes a gift with no rows on either side show 0. A gift with only pre-invoice rows goes
// negative, e.g. 0 - 3 = -3.
const QString EstoqueBrindes::sqlErp = QStringLiteral(
    "SELECT a.ID AS Codigo, a.Produto, IFNULL(b.Quantidade, 0) - IFNULL(c.Quantidade, 0) AS SaldoEstoque "
    "FROM Produto a "
    "LEFT JOIN (SELECT fk_Produto_id, SUM(Quantidade) AS Quantidade FROM EstoqueSaldo "
    "WHERE fk_Filial_id = 1 AND fk_Almoxarifado_id IN (1, 12) GROUP BY fk_Produto_id) b ON b.fk_Produto_id = a.ID "
    "LEFT JOIN (SELECT fk_Produto_id, SUM(Quantidade) AS Quantidade FROM PreFaturamentoItens "
    "GROUP BY fk_Produto_id) c ON c.fk_Produto_id = a.ID "
    "WHERE a.fk_Familias_ID = 9310 AND a.Ativo = 1 ORDER BY a.Produto");

const QString EstoqueBrindes::sqlCaixa = QStringLiteral("select * from vVortanSaldoEstoqueBrindes");

EstoqueBrindes::EstoqueBrindes()
{
    estoque.SetDisplayLabel(QStringLiteral("Codigo"), QStringLiteral("Código"));
    estoque.SetDisplayLabel(QStringLiteral("SaldoEstoque"), QStringLiteral("Saldo Estoque"));
}

bool EstoqueBrindes::ConsultaEstoqueBrindes(Tdme& modulo, QString& erro)
{
    if (!modulo.TryConnectDB(erro, 1))
        return false;
    // Any version value other than vsErpVortan falls to the view's statement.
    estoque.Abre(modulo.ConExt, modulo.VerSistema == TVerSistema::vsErpVortan ? sqlErp : sqlCaixa);
    return true;
}

TRelatorioImpresso EstoqueBrindes::Relatorio(const QString& logotipo) const
{
    TRelatorioImpresso r;
    r.titulo = QStringLiteral("Estoque de Brindes");
    r.logotipo = logotipo;
    // Produto is the column marked to grow; the other two keep their given widths.
    r.adicionaColuna(QStringLiteral("Codigo"), QStringLiteral("Código"), 1, Qt::AlignRight);
    r.adicionaColuna(QStringLiteral("Produto"), QStringLiteral("Produto"), 5).cresce = true;
    r.adicionaColuna(QStringLiteral("SaldoEstoque"), QStringLiteral("Saldo"), 1.5, Qt::AlignRight);
    // Each row becomes a map keyed by field name, so the report picks its three columns by name
    // and any other field is ignored.
    for (int i = 0; i < estoque.RecordCount(); ++i) {
        QVariantMap linha;
        for (int f = 0; f < estoque.FieldCount(); ++f)
            linha.insert(estoque.Field(f).FieldName, estoque.Value(i, f));
        r.adicionaLinha(linha);
    }
    return r;
}
