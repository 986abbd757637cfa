#pragma once

#include "Texto.h"

#include <QChar>
#include <QString>

// Small text helpers shared by the SQL cutters and the search engine.
namespace sqltext {

// Upper case one character at a time, so positions found in the copy hold in the original.
QString upperSameLength(const QString& s);

// Upper case of the ASCII letters only.
QString upperAscii(const QString& s);

// Whether text is a plain decimal number ("12", "-3", "12.5") that may stand unquoted in SQL.
bool isPlainNumber(const QString& s);

// Whether text is one parameter reference (":name") of the statement.
bool isParamRef(const QString& s);

}  // namespace sqltext

// Separators of the representative's locale (Brazilian by default); the search dialog
// reads typed values with them, display formats write with them.
struct LocalFormat {
    QChar decimalSeparator = u',';
    QChar thousandSeparator = u'.';
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';

    static const LocalFormat& current();
    static void setCurrent(const LocalFormat& f);
};

// Number with a display mask ("0.00", "#,##0.00", "###,###,##0.00", "0.000"): "0" a required
// digit, "#" an optional one, "," thousands grouping, "." the decimal point; the output uses
// the separators of `f`.
QString FormatFloat(const QString& mask, double value, const LocalFormat& f = LocalFormat::current());
