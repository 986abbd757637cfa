/*
 * Turns a value typed by the user or set by the program into the SQL text of one grid search
 * condition. BuildSearchValue takes a path from the operator: a plain comparison, a LIKE variant,
 * BETWEEN or IN. It renders each value with a rule chosen by the field type, reading local dates
 * and decimals with ReadLocalDate and LocalDecimalToSql and escaping through the caller's literal
 * function. The results go into the TSearchParam's TextoPesquisado, Valores and, for LIKE, a
 * normalised Operador; Clear resets them all.
 */
#include "GridSearch.h"

#include "SqlText.h"

#include <QDate>
#include <QDateTime>

using sqltext::isParamRef;
using sqltext::isPlainNumber;

// The constructor calls this, so a new parameter has no field, index -1 and an unknown type.
void TSearchParam::Clear()
{
    NomeDoCampo.clear();
    NomeDoCampoFim.clear();
    TextoPesquisado.clear();
    ItemIndex = -1;
    Operador.clear();
    DataType = TFieldType::ftUnknown;
    Condicao.clear();
    Valores.clear();
}

// Text without the decimal separator is returned unchanged. With ',' as the decimal separator and
// '.' for thousands, "1.234,5" becomes "1234.5". Thousands separators are removed only when they
// differ from the decimal one.
QString LocalDecimalToSql(const QString& text, const FormatSettings& f)
{
    QString t = text;
    if (t.contains(f.DecimalSeparator)) {
        if (f.ThousandSeparator != f.DecimalSeparator)
            t.remove(f.ThousandSeparator);
        t.replace(f.DecimalSeparator, u'.');
    }
    return t;
}

// Date values are used directly. Text is tried against three day-first formats with '/' replaced
// by the local separator, then ISO yyyy-MM-dd; a text that fits none gives an invalid date.
QDate ReadLocalDate(const QVariant& v, const FormatSettings& f)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = TrimBlanks(v.toString());
    const QString sep = f.DateSeparator;
    for (const QString& fmt : {QStringLiteral("dd/MM/yyyy"), QStringLiteral("d/M/yyyy"), QStringLiteral("dd/MM/yy")}) {
        QString localFmt = fmt;
        localFmt.replace(u'/', sep);
        const QDate d = QDate::fromString(s, localFmt);
        // A year before 1950 read through the two-digit format is moved forward a century: 1924
        // becomes 2024, while 1987 stays.
        if (d.isValid())
            return fmt.endsWith(QStringLiteral("yy")) && !fmt.endsWith(QStringLiteral("yyyy")) && d.year() < 1950
                       ? d.addYears(100)
                       : d;
    }
    return QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
}

namespace {

bool isArray(const QVariant& v)
{
    return v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList;
}

// Items of a list written as text: "('a','b')", "(1,2)" or "1;2".
QVariantList listFromText(const QString& text)
{
    QString s = TrimBlanks(text);
    if (s.startsWith(u'(') && s.endsWith(u')'))
        s = s.mid(1, s.size() - 2);
    QVariantList out;
    QString piece;
    bool quoted = false, inQuote = false;
    // Inside quotes, a doubled quote is one quote character, and separators are kept as text.
    // Quoted pieces are kept as they are, unquoted ones are trimmed. For example, "('a','b''c')"
    // gives a and b'c.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (inQuote) {
            if (c == u'\'') {
                if (i + 1 < s.size() && s[i + 1] == u'\'') {
                    piece += c;
                    ++i;
                } else {
                    inQuote = false;
                }
            } else {
                piece += c;
            }
        } else if (c == u'\'') {
            inQuote = quoted = true;
        } else if (c == u',' || c == u';') {
            out << (quoted ? piece : TrimBlanks(piece));
            piece.clear();
            quoted = false;
        } else {
            piece += c;
        }
    }
    // A trailing separator adds no empty item ("1;2;" gives 1 and 2), but '' still gives one empty
    // item.
    if (!TrimBlanks(piece).isEmpty() || quoted)
        out << (quoted ? piece : TrimBlanks(piece));
    return out;
}

}  // namespace

// An operator that matches none of the branches below leaves p unchanged.
void BuildSearchValue(TSearchParam& p, const QVariant& value, const LiteralFn& literal, SearchValueSource source,
                      const FormatSettings& f)
{
    const TFieldType t = p.DataType;
    const bool isDate = t == TFieldType::ftDate;
    const bool isDateTime = t == TFieldType::ftDateTime;
    const bool isFloat = t == TFieldType::ftFloat;
    const bool isString = t == TFieldType::ftString;

    auto numberOrLiteral = [&](const QString& s) { return isPlainNumber(s) ? s : literal(s); };
    // a date that cannot be read is today
    auto dateOrToday = [&](const QVariant& v) {
        const QDate d = ReadLocalDate(v, f);
        return d.isValid() ? d : QDate::currentDate();
    };
    auto dateTimeLiteral = [&](const QVariant& v) {
        if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
            return literal(v);
        const QString s = TrimBlanks(v.toString());
        for (const char* fmt : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy"}) {
            QString localFmt = QString::fromLatin1(fmt);
            localFmt.replace(u'/', f.DateSeparator).replace(u':', f.TimeSeparator);
            const QDateTime d = QDateTime::fromString(s, localFmt);
            if (d.isValid())
                return literal(d);
        }
        return literal(s);
    };
    // One value as it stands in a comparison.
    auto token = [&](const QVariant& v, bool element) -> QString {
        const QString s = v.toString();
        if (isDate)
            return element && s.contains(u':') ? literal(s) : literal(dateOrToday(v));
        if (isDateTime)
            return dateTimeLiteral(v);
        if (isFloat)
            return v.isNull() ? QStringLiteral("0") : numberOrLiteral(LocalDecimalToSql(s, f));
        if (isString)
            return literal(s);
        return numberOrLiteral(s);
    };

    const QString text = isArray(value) ? QString() : value.toString();
    // Typed text that looks like a parameter reference is still escaped as a value.
    const bool paramRef = source == SearchValueSource::Program && isParamRef(text);
    const QString op = p.Operador;
    const QString opU = op.toUpper();
    static const QStringList comparisons{"=", ">", ">=", "<", "<=", "<>"};

    if (comparisons.contains(op)) {
        if (paramRef) {
            p.TextoPesquisado = text;
        } else {
            QString v = token(value, false);
            // the condition compares ABS(column): the sign of the value does not count
            if (isFloat && op == u"=" && v.startsWith(u'-'))
                v = v.mid(1);
            p.TextoPesquisado = v;
        }
        return;
    }
    if (opU.contains(QStringLiteral("LIKE"))) {
        if (paramRef) {
            p.TextoPesquisado = text;
        } else {
            QString raw = text;
            // A date in a LIKE is matched in its ISO text form, yyyy-MM-dd.
            if (isDate)
                raw = dateOrToday(value).toString(QStringLiteral("yyyy-MM-dd"));
            else if (isFloat)
                raw = value.isNull() ? QStringLiteral("0") : LocalDecimalToSql(text, f);
            // a typed backslash is a character to find, not the pattern's escape
            raw.replace(u'\\', QStringLiteral("\\\\"));
            QString pattern;
            // "LIKE%" matches a prefix, "%LIKE" a suffix, and any other LIKE matches anywhere. For
            // example, "%LIKE" with abc gives %abc.
            if (opU == u"LIKE%")
                pattern = raw + u'%';
            else if (opU == u"%LIKE")
                pattern = u'%' + raw;
            else
                pattern = u'%' + raw + u'%';
            p.TextoPesquisado = literal(pattern);
        }
        // Every LIKE variant is sent as plain LIKE, also for a parameter reference.
        p.Operador = QStringLiteral("LIKE");
        return;
    }
    if (opU.contains(QStringLiteral("BETWEEN"))) {
        // BETWEEN needs a list value; otherwise p stays unchanged. The items go to Valores and are
        // joined with AND, so 1 and 5 give "1 AND 5" when isPlainNumber accepts them.
        if (!isArray(value))
            return;
        QStringList parts;
        for (const QVariant& v : value.toList())
            parts << token(v, true);
        p.Valores = parts;
        p.TextoPesquisado = parts.join(QStringLiteral(" AND "));
        return;
    }
    if (opU.contains(QStringLiteral("IN"))) {
        // A list value is used as given; text is split by listFromText. For floats, each item's
        // commas become dots, so "12,5" is read as 12.5.
        const QVariantList items = isArray(value) ? value.toList() : listFromText(text);
        QStringList parts;
        for (const QVariant& v : items)
            parts << token(isFloat ? QVariant(v.toString().replace(u',', u'.')) : v, true);
        p.TextoPesquisado = u'(' + parts.join(u',') + u')';
        return;
    }
}
