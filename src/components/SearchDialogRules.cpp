/*
 * Holds the widget-free rules of the search dialog. A column's field type becomes a ColumnKind,
 * which picks the default operator, the key filter, the maximum length and whether the first typed
 * key is shown. While typing, FilterKey decides each keystroke. On confirmation, Validate must
 * return an empty string before Result turns the Input into a Request of operator text and value.
 * Operators() and OperatorText() are indexed alike, so a position chosen in the displayed list
 * maps to its SQL operator, with kEntre (9) and kArray (10) handled specially.
 */
#include "SearchDialogRules.h"

#include <QDate>


namespace searchdialog {

// Only five field types get a kind of their own; every other type becomes Other, which later gets
// no key filter and a length of 255.
ColumnKind KindOf(TFieldType t)
{
    switch (t) {
    case TFieldType::ftInteger: return ColumnKind::Integer;
    case TFieldType::ftFloat: return ColumnKind::Float;
    case TFieldType::ftDate: return ColumnKind::Date;
    case TFieldType::ftDateTime: return ColumnKind::DateTime;
    case TFieldType::ftString: return ColumnKind::String;
    default: return ColumnKind::Other;
    }
}

// Built once as a function-local static; its order must match OperatorText's table index for
// index, because the dialog passes the same chosen position to both.
const QStringList& Operators()
{
    static const QStringList list{QStringLiteral("Iniciando com"), QStringLiteral("Contendo"),
                                  QStringLiteral("Terminando com"), QStringLiteral("Igual"),
                                  QStringLiteral("Maior que"), QStringLiteral("Maior Igual"),
                                  QStringLiteral("Menor que"), QStringLiteral("Menor Igual"),
                                  QStringLiteral("Diferente"), QStringLiteral("Entre"), QStringLiteral("Array")};
    return list;
}

// An index below 0 or above 10 gives an empty string instead of failing.
QString OperatorText(int index)
{
    static const QStringList ops{"LIKE%", "LIKE", "%LIKE", "=", ">", ">=", "<", "<=", "<>", "BETWEEN", "IN"};
    return index >= 0 && index < ops.size() ? ops[index] : QString();
}

// Index 3 ("Igual", "=") for integer, float and date columns; every other kind, DateTime included,
// starts on index 1 ("Contendo", "LIKE").
int DefaultOperator(ColumnKind kind)
{
    return kind == ColumnKind::Integer || kind == ColumnKind::Float || kind == ColumnKind::Date ? 3 : 1;
}

KeyFilter FilterFor(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Integer: return KeyFilter::Integer;
    case ColumnKind::Float: return KeyFilter::Float;
    case ColumnKind::Date: return KeyFilter::Date;
    case ColumnKind::DateTime: return KeyFilter::DateTime;
    default: return KeyFilter::None;
    }
}

int MaxLengthFor(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Integer: return 9;
    case ColumnKind::Float: return 15;
    // Ten characters fit the eight digits IsValidTypedDate reads (two day, two month, four year)
    // plus two separators.
    case ColumnKind::Date: return 10;
    case ColumnKind::DateTime: return 19;
    default: return 255;
    }
}

// Only the first character is checked. With "," as decimal separator, a Float box shows ",5", but
// an Integer box refuses "-3" because '-' is not a digit.
bool InitialTextShown(ColumnKind kind, const QString& initial, const FormatSettings& f)
{
    if (initial.isEmpty())
        return true;
    const QChar c = initial[0];
    switch (kind) {
    case ColumnKind::Integer: return c.isDigit();
    case ColumnKind::Float: return c.isDigit() || c == f.DecimalSeparator;
    case ColumnKind::Date:
    case ColumnKind::DateTime: return c.isDigit() || c == f.DateSeparator;
    default: return true;
    }
}

KeyDecision FilterKey(KeyFilter filter, QChar key, bool paste, const QString& currentText, bool counting,
                      bool arrayChosen, const FormatSettings& f)
{
    // Starts as accept with a null replacement; backspace (8) and Enter (13) always pass, so
    // editing keys are never filtered.
    KeyDecision d;
    if (key == QChar(8) || key == QChar(13))
        return d;
    // A paste skips the per-character checks and is accepted for every filter except Date.
    if (paste) {
        d.accept = filter != KeyFilter::Date;
        return d;
    }
    switch (filter) {
    case KeyFilter::None:
        return d;
    case KeyFilter::Integer:
        // With Array chosen, ';' and the decimal separator also pass, because Result later turns
        // commas into ';' separators for an integer list.
        d.accept = key.isDigit() || key == u'-' || (arrayChosen && (key == u';' || key == f.DecimalSeparator));
        return d;
    case KeyFilter::Float: {
        QChar k = key;
        // The thousands separator typed in a float box is swapped for the decimal separator and
        // reported through replacement, so the caller inserts that character instead.
        if (k == f.ThousandSeparator) {
            k = f.DecimalSeparator;
            d.replacement = k;
        }
        d.accept = k.isDigit() || k == u'-' || k == f.DecimalSeparator || (arrayChosen && k == u';');
        // Refuses a second comma only when the box counts separators and Array is not chosen; the
        // test is against a literal ',', so it applies when that is the decimal separator.
        if (d.accept && !arrayChosen && k == u',' && counting && currentText.count(u',') == 1)
            d.accept = false;
        return d;
    }
    case KeyFilter::Date:
        d.accept = key.isDigit() || key == f.DateSeparator;
        // When counting, a third date separator is refused, so at most two reach IsValidTypedDate.
        if (d.accept && key == f.DateSeparator && counting && currentText.count(f.DateSeparator) >= 2)
            d.accept = false;
        return d;
    case KeyFilter::DateTime:
        // A date-time box also takes a blank and the time separator; only date separators are
        // capped.
        d.accept = key.isDigit() || key == u' ' || key == f.DateSeparator || key == f.TimeSeparator;
        if (d.accept && key == f.DateSeparator && counting && currentText.count(f.DateSeparator) >= 2)
            d.accept = false;
        return d;
    }
    return d;
}

// Strips separators and '_' and trims, then reads characters 0–1 as day, 2–3 as month and 4–7 as
// year. Any part that is not a number, a year outside 1..9999, or a day impossible for its month
// fails.
bool IsValidTypedDate(const QString& text, const FormatSettings& f)
{
    QString t = text;
    t.remove(f.DateSeparator);
    t.remove(u'_');
    t = TrimBlanks(t);
    bool okD = false, okM = false, okY = false;
    const int day = t.mid(0, 2).toInt(&okD);
    const int month = t.mid(2, 2).toInt(&okM);
    const int year = t.mid(4, 4).toInt(&okY);
    return okD && okM && okY && year >= 1 && year <= 9999 && QDate::isValid(year, month, day);
}

// Traces: "1.234,56" has both marks, so points go first, giving "1234,56". A lone point is dropped
// by the digit filter, so "12.5" becomes "125". "-12,5" keeps its minus.
QString NormalizeDecimalText(const QString& text)
{
    QString t = TrimBlanks(text);
    if (t.contains(u'.') && t.contains(u','))
        t.remove(u'.');
    QString out;
    for (const QChar c : t)
        if (c.isDigit() || c == u',')
            out += c;
    // The minus is kept only when it leads the trimmed text and at least one digit remains, so "-"
    // alone gives an empty string.
    if (t.startsWith(u'-') && !out.isEmpty())
        out.prepend(u'-');
    return out;
}

// For example, " -1.234 " becomes "-1234".
QString DigitsOnly(const QString& text)
{
    const QString t = TrimBlanks(text);
    QString out;
    for (const QChar c : t)
        if (c.isDigit())
            out += c;
    if (t.startsWith(u'-') && !out.isEmpty())
        out.prepend(u'-');
    return out;
}

// Checks run in this order: clear inSecond; in advanced mode, a picked other column needs no
// value; then the empty first value; then, for Entre, the empty second value; then date syntax.
// Only Date columns get a format check here.
QString Validate(const Input& in, bool& inSecond, const FormatSettings& f)
{
    inSecond = false;
    static const QString empty = QStringLiteral("Campo de pesquisa vazio");
    if (in.advanced) {
        if (in.otherColumnPicked)
            return QString();
        if (TrimBlanks(in.value).isEmpty())
            return empty;
        if (in.operatorIndex == kEntre && TrimBlanks(in.second).isEmpty()) {
            inSecond = true;
            return empty;
        }
    } else if (TrimBlanks(in.value).isEmpty()) {
        return empty;
    }
    if (in.kind == ColumnKind::Date) {
        static const QString invalid = QString::fromUtf8("Data digitada é inválida");
        // The raw value must hold exactly two date separators before parsing, so a digits-only
        // entry is refused even when its digits form a real date.
        if (in.value.count(f.DateSeparator) != 2 || !IsValidTypedDate(in.value, f))
            return invalid;
        // the upper bound of "Entre" is a date as well
        if (in.advanced && in.operatorIndex == kEntre
            && (in.second.count(f.DateSeparator) != 2 || !IsValidTypedDate(in.second, f))) {
            inSecond = true;
            return invalid;
        }
    }
    return QString();
}

namespace {
// '+' becomes '%' for every kind. Integer text then goes through DigitsOnly, which also drops that
// '%'. Float text goes through NormalizeDecimalText, and other kinds keep their text.
QString clean(const QString& v, ColumnKind kind)
{
    QString t = v;
    t.replace(u'+', u'%');
    if (kind == ColumnKind::Integer)
        return DigitsOnly(t);
    if (kind == ColumnKind::Float)
        return NormalizeDecimalText(t);
    return t;
}
}  // namespace

// Has three paths. A picked other column sends the operator and the column name, with value left
// null. Array sends a list of pieces. Every other case sends the cleaned value.
Request Result(const Input& in)
{
    Request r;
    if (in.advanced && in.otherColumnPicked) {
        r.op = OperatorText(in.operatorIndex);
        r.otherColumn = in.value;
        return r;
    }
    if (in.advanced && in.operatorIndex == kArray) {
        // a comma belongs to a text piece and is the decimal comma of a floating-point one;
        // anywhere else it separates the pieces like ";" (the integer box takes both)
        QString text = in.value;
        // For example, an Integer value "1,2;3" becomes "1;2;3" and then the items "1", "2" and
        // "3". Pieces are neither trimmed nor cleaned, and a trailing ';' adds an empty item.
        if (in.kind != ColumnKind::String && in.kind != ColumnKind::Float)
            text.replace(u',', u';');
        QVariantList items;
        for (const QString& piece : text.split(u';'))
            items << piece;
        r.op = OperatorText(kArray);
        r.value = items;
        return r;
    }
    const QString value = clean(in.value, in.kind);
    // Simple mode always sends LIKE, whatever operatorIndex holds.
    if (!in.advanced) {
        r.op = QStringLiteral("LIKE");
        r.value = value;
        return r;
    }
    r.op = OperatorText(in.operatorIndex);
    // Entre sends a two-item list. The second bound is cleaned by kind without the '+' to '%' swap
    // that clean applies to the first.
    if (in.operatorIndex == kEntre)
        r.value = QVariantList{value, in.kind == ColumnKind::Integer ? DigitsOnly(in.second)
                                      : in.kind == ColumnKind::Float ? NormalizeDecimalText(in.second)
                                                                     : in.second};
    else
        r.value = value;
    return r;
}

}  // namespace searchdialog
