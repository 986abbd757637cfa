#pragma once

#include "Relatorio.h"

#include <QByteArray>
#include <QList>
#include <QSqlQuery>
#include <QVariantMap>
#include <QString>

class Database;

// The exports of a generated price list (the representative's TempTabela rows).

// "select codigo, produto, ... from TempTabela": the CSV's columns in list order.
extern const char* const kSqlCsvTabela;
extern const char* const kSqlCarregaTempTabela;

// Where "Exp. CSV" writes: the setting "exports/tabela_csv", else C:\vortan\Tabela.csv on
// Windows and vortan/Tabela.csv in the home folder elsewhere.
QString ArquivoCsvTabela();

// The CSV text of the query's rows: UTF-8 with BOM, the column names upper-cased as header,
// ";" between values, CRLF after every line; numbers in the general format with a decimal
// comma; a text holding ";", a quote or a line break quoted.
QByteArray CsvTabela(const QStringList& colunas, const QList<QVariantList>& linhas);
QByteArray CsvTabela(QSqlQuery consulta);
// The same from rows held as TempTabela's columns (a list generated in memory).
QByteArray CsvTabela(const QList<QVariantMap>& linhas);

// Writes the CSV of the representative's list to `arquivo` (folder created, written whole
// or not at all), tells the user and opens the folder. False after showing the failure.
bool ExportaCSV(Database& db, int codigoRep, const QString& arquivo);

// The representative's TempTabela rows (column -> value) in list order.
QList<QVariantMap> LinhasTempTabela(Database& db, int codigoRep);

// Writes the spreadsheet of the rows to `arquivo`; `codigo` follows the row being written.
// Throws ErroTexto.
void PlanilhaTabela(const QList<QVariantMap>& linhas, const QString& arquivo, QString* codigo = nullptr);

// The spreadsheet of the representative's list: 14 bold titles, one row per product in
// list order, ST money and the "%" formulas for products with MVA. Written to `arquivo`
// (a new temporary file when empty) and opened; empty after showing the failure.
QString ExportaExcel(Database& db, int codigoRep, const QString& arquivo = {});

// The printed list: logo, captions, codes, names (wrapping), the four prices and IPI.
TRelatorioImpresso RelatorioTabela(Database& db, int codigoRep, const QString& logotipo = {});
