#pragma once

#include "Formato.h"
#include "Texto.h"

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
