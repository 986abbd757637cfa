#pragma once

#include "DataSet.h"
#include "SqlText.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// Rules of the grid's search dialog that need no widget: operators, key filters,
// validation and the shaping of the typed value.
namespace searchdialog {

// The dialog's tag: 1 integer, 2 floating-point, 3 date, 4 date-time, 5 string, 0 other.
enum class ColumnKind { Other = 0, Integer = 1, Float = 2, Date = 3, DateTime = 4, String = 5 };
ColumnKind KindOf(TFieldType t);

const QStringList& Operators();  // "Iniciando com" ... "Array"
QString OperatorText(int index);  // "LIKE%" ... "IN"
int DefaultOperator(ColumnKind kind);
constexpr int kEntre = 9;
constexpr int kArray = 10;

enum class KeyFilter { None, Integer, Float, Date, DateTime };
KeyFilter FilterFor(ColumnKind kind);
int MaxLengthFor(ColumnKind kind);
// Whether an initial text (the typed key) is put into a box of that kind.
bool InitialTextShown(ColumnKind kind, const QString& initial, const FormatSettings& f = FormatoBR());

struct KeyDecision {
    bool accept = true;
    QChar replacement;  // a character typed in place of the key (thousands point -> decimal comma)
};
// `counting`: the box counts separators already typed (the plain second box only).
KeyDecision FilterKey(KeyFilter filter, QChar key, bool paste, const QString& currentText, bool counting,
                      bool arrayChosen, const FormatSettings& f = FormatoBR());

bool IsValidTypedDate(const QString& text, const FormatSettings& f = FormatoBR());
// "1.234,56" -> "1234,56"; only digits, the decimal comma and a leading minus remain.
QString NormalizeDecimalText(const QString& text);
// Digits and a leading minus.
QString DigitsOnly(const QString& text);

struct Input {
    bool advanced = false;
    int operatorIndex = 0;
    QString value;
    QString second;
    bool otherColumnPicked = false;
    ColumnKind kind = ColumnKind::Other;
};

// Empty when the dialog may close; otherwise the message, with `inSecond` naming the box.
QString Validate(const Input& in, bool& inSecond, const FormatSettings& f = FormatoBR());

struct Request {
    QString op;
    QVariant value;  // text, or a list for "Entre" and "Array"
    QString otherColumn;
};
Request Result(const Input& in);

}  // namespace searchdialog
