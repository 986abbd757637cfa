#pragma once

#include <QString>

// CNPJ check digits. Separators ("." "/" "-") are skipped; the number passes only with
// exactly 14 digits whose last two are the check digits of the first twelve.
bool ValidaCNPJ(const QString& cnpj);

// The text without anything but the digits 0-9.
QString SomenteDigitos(const QString& text);
