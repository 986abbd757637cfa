#pragma once

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

// Number and date formats passed explicitly to every routine that needs them; the
// program never switches a process-wide format. FormatoBR is for the screen,
// FormatoUS for literals inside SQL text.
struct FormatSettings {
    QLocale locale;
    QChar DecimalSeparator;
    QChar ThousandSeparator;
    QString ShortDateFormat;  // QDate::toString pattern
    QChar DateSeparator;
    QChar TimeSeparator;
    int CurrencyDecimals = 2;
};

const FormatSettings& FormatoBR();
const FormatSettings& FormatoUS();

// Formats with a numeric mask: "0", "0.00", "#,##0.00", "###,###,##0.00", "0.##"; of a
// mask with ";" sections only the first is used.
// '0' is a required digit, '#' an optional one, ',' anywhere in the integer part turns on
// thousands separators, '.' marks the decimals. Text before and after the digits is kept.
// Rounds half away from zero on the value as written with 15 significant digits, so
// 1.005 gives "1,01" as the user expects instead of the binary "1,00".
QString FormatFloat(const QString& mask, double value, const FormatSettings& fs = FormatoBR());

// The general number format: up to 15 significant digits, no thousands separators,
// no trailing zeros ("12", "12,5", "0,333333333333333").
QString FloatToStr(double value, const FormatSettings& fs = FormatoBR());

// Reads a number typed in the given format ("1.234,56" or "1234,56" in FormatoBR);
// throws std::invalid_argument with "'text' não é um valor numérico válido".
double StrToFloat(const QString& text, const FormatSettings& fs = FormatoBR());

QString DateToStr(const QDate& date, const FormatSettings& fs = FormatoBR());
// Date and, when there is one, the time of day ("10/03/2025 14:05:00").
QString DateTimeToStr(const QDateTime& dateTime, const FormatSettings& fs = FormatoBR());

// Money shown where no mask of its own is named (totals, balances, values of a grid):
// "###,###,##0.00", as the follow-up screens and printouts show it.
extern const QString kMascaraDinheiro;
// Two decimals without thousands separators: what a typed value or rate box shows, "1234,50".
extern const QString kMascaraDuasCasas;
QString TextoDinheiro(double valor, const FormatSettings& fs = FormatoBR());

// value rounded half away from zero to `decimals` places, as the decimal digits of
// value * 10^decimals (what FormatFloat shows). Throws std::overflow_error beyond 18 digits.
qint64 ArredondaEscalado(double value, int decimals);

// The text of a value as the grid, reports and spreadsheets show it: empty for a null;
// a number under the mask when there is one, else a whole number plainly and a real in
// the general format; a date as dd/mm/yyyy; a date-time with its time of day unless it
// is midnight; a time as hh:mm:ss; anything else as its text (a mask does not apply).
QString TextoValor(const QVariant& valor, const QString& mascara = {}, const FormatSettings& fs = FormatoBR());
