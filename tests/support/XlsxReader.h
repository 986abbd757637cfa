#pragma once

#include <QList>
#include <QMap>
#include <QString>

// The first sheet of an .xlsx file as the spreadsheet application reads it.
struct XlsxCell {
    bool texto = false;  // a shared or inline string; otherwise a number
    QString valor;
    QString formula;
    int estilo = 0;
};

struct XlsxSheet {
    QMap<QString, XlsxCell> cells;  // "A1" -> cell
    QMap<int, double> larguras;     // column (1-based) -> width
    QList<bool> estilosNegrito;     // cell style index -> bold
    int ultimaLinha = 0;

    bool negrito(const QString& ref) const;
    bool tem(const QString& ref) const { return cells.contains(ref); }
};

// One part of the file ("xl/sharedStrings.xml") as it is stored; throws std::runtime_error.
QByteArray ParteXlsx(const QString& arquivo, const QString& parte);

// Unzips and reads the workbook; throws std::runtime_error when it cannot.
XlsxSheet LeXlsx(const QString& arquivo);
