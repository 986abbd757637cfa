/*
 * Reads a representative's allowance balances and movements for a period from the ERP, then
 * exports the movements to a spreadsheet or a landscape report. ConsultaVerbas fills the four
 * balances and movimentos; GeraExcelVerba and Relatorio only read movimentos, so they show
 * whatever the last query left.
 */
#include "ConsultaVerba.h"

#include "FonteDados.h"
#include "Formato.h"
#include "Planilha.h"
#include "UGeral.h"

// Four sums in one pass over the active entries, each 0 when nothing matches. For example, entries
// of 10 on Jan 5 and 20 on Mar 2, with a Feb–Mar period and today Feb 15, give periodo 20, hoje
// 10, agendados 30 and anterior 10.
const QString TConsultaVerba::sqlSaldos = QStringLiteral(
    "SELECT IFNULL(SUM(CASE WHEN a.data BETWEEN :di AND :df THEN a.Valor END), 0) AS periodo, "
    "IFNULL(SUM(CASE WHEN a.data <= :d THEN a.Valor END), 0) AS hoje, IFNULL(SUM(a.Valor), 0) AS agendados, "
    "IFNULL(SUM(CASE WHEN a.data < :di THEN a.Valor END), 0) AS anterior "
    "FROM Verba a WHERE a.fk_PessoaRepresentante_id = :i AND a.ativo = 1");
const QString TConsultaVerba::sqlMovimentos = QStringLiteral(
    "SELECT a.Data, a.NF, a.fk_Pessoa_id AS Codigo, b.Nome AS cliente, a.Valor, a.Obs FROM Verba a "
    "LEFT JOIN Pessoa b ON b.ID = a.fk_Pessoa_id WHERE a.fk_PessoaRepresentante_id = :i "
    "AND a.Data BETWEEN :di AND :df AND a.ativo = 1 ORDER BY a.Data, a.NF");

TConsultaVerba::TConsultaVerba()
{
    movimentos.AfterOpen = [](DataSet& ds) { FormataCamposReais(ds); };
    movimentos.SetDisplayLabel(QStringLiteral("Codigo"), QStringLiteral("Código"));
    movimentos.SetDisplayLabel(QStringLiteral("cliente"), QStringLiteral("Cliente"));
}

bool TConsultaVerba::ConsultaVerbas(Tdme& modulo, int codigoRep, const QDate& inicio, const QDate& fim,
                                    const QDate& hoje, QString& erro)
{
    erro.clear();
    // When the dates are not in the same year this returns false with erro left empty.
    if (!ValidaMesmoAno(inicio, fim))
        return false;
    // Always the ERP, whatever the module's selector holds.
    if (!ConectaFonte(modulo, TVerSistema::vsErpVortan, erro))
        return false;
    const SqlParams p{{QStringLiteral("i"), codigoRep},
                      {QStringLiteral("di"), inicio},
                      {QStringLiteral("df"), fim},
                      {QStringLiteral("d"), hoje}};
    QSqlQuery q = modulo.ConExt.query(sqlSaldos, p);
    // The balances are set only when a row comes back.
    if (q.next()) {
        saldoPeriodo = q.value(0).toDouble();
        saldoHoje = q.value(1).toDouble();
        saldoAgendados = q.value(2).toDouble();
        saldoAnterior = q.value(3).toDouble();
    }
    movimentos.Abre(modulo.ConExt, sqlMovimentos, p);
    return true;
}

void TConsultaVerba::GeraExcelVerba(const QString& arquivo) const
{
    Planilha planilha;
    planilha.abre(arquivo);
    const QStringList titulos{QStringLiteral("Data"),    QStringLiteral("NF"),    QStringLiteral("Código"),
                              QStringLiteral("Cliente"), QStringLiteral("Valor"), QStringLiteral("Obs")};
    // Titles go in row 1 and data from row 2, with 1-based columns.
    for (int c = 0; c < titulos.size(); ++c)
        planilha.texto(1, c + 1, titulos.at(c), true);
    const QStringList campos{QStringLiteral("Data"), QStringLiteral("NF"), QStringLiteral("Codigo"),
                             QStringLiteral("cliente"), QStringLiteral("Valor"), QStringLiteral("Obs")};
    // Only the Valor column is written as a number; every other cell gets the list's display text.
    const int valor = campos.indexOf(QStringLiteral("Valor"));
    for (int r = 0; r < movimentos.RecordCount(); ++r)
        for (int c = 0; c < campos.size(); ++c) {
            const int f = movimentos.FieldIndex(campos.at(c));
            if (c == valor)
                planilha.numero(r + 2, c + 1, movimentos.Value(r, f).toDouble());
            else
                planilha.texto(r + 2, c + 1, movimentos.DisplayText(r, f));
        }
    planilha.ajustaLarguras();
    planilha.fecha();
}

TRelatorioImpresso TConsultaVerba::Relatorio(const QString& logotipo) const
{
    TRelatorioImpresso r;
    r.titulo = QStringLiteral("Relatório de Verbas");
    r.logotipo = logotipo;
    // Printed in landscape.
    r.orientacao = TOrientacao::Paisagem;
    r.adicionaColuna(QStringLiteral("Data"), QStringLiteral("Data"), 1.2);
    r.adicionaColuna(QStringLiteral("NF"), QStringLiteral("NF"), 1, Qt::AlignRight);
    r.adicionaColuna(QStringLiteral("Valor"), QStringLiteral("Valor"), 1.3, Qt::AlignRight, kMascaraDuasCasas);
    r.adicionaColuna(QStringLiteral("Obs"), QStringLiteral("Obs"), 4).cresce = true;
    r.adicionaColuna(QStringLiteral("Codigo"), QStringLiteral("Código"), 1, Qt::AlignRight);
    r.adicionaColuna(QStringLiteral("cliente"), QStringLiteral("Cliente"), 3);
    for (int i = 0; i < movimentos.RecordCount(); ++i) {
        QVariantMap linha;
        // Each row carries every field of the list under its own name, including fields that are
        // not among the report's columns.
        for (int f = 0; f < movimentos.FieldCount(); ++f)
            linha.insert(movimentos.Field(f).FieldName, movimentos.Value(i, f));
        r.adicionaLinha(linha);
    }
    return r;
}
