/*
 * Converts numbers and dates to and from text under an explicit FormatSettings, of which FormatoBR
 * and FormatoUS are two fixed static instances. Rounding is done on decimal text: scaledDigits
 * writes the value with 15 significant digits and rounds that string. FormatFloat parses its mask
 * and places those digits into it, and ArredondaEscalado turns the same digits into an integer.
 * TextoValor chooses among these functions by the QVariant's type.
 */
#include "Formato.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {
FormatSettings make(QLocale locale, QChar decimal, QChar thousand, const QString& date, QChar dateSeparator)
{
    FormatSettings fs;
    // Number output of the stored locale then carries no grouping; grouping is added only by
    // FormatFloat's own group().
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    fs.locale = locale;
    fs.DecimalSeparator = decimal;
    fs.ThousandSeparator = thousand;
    fs.ShortDateFormat = date;
    fs.DateSeparator = dateSeparator;
    fs.TimeSeparator = u':';
    fs.CurrencyDecimals = 2;
    return fs;
}

// round(|value| * 10^decimals) as decimal digits, half away from zero, taken from the
// value written with 15 significant digits (the precision a double holds reliably).
QString scaledDigits(double value, int decimals, bool& negative)
{
    if (!std::isfinite(value))
        throw std::invalid_argument("valor numérico inválido");
    negative = false;
    if (value == 0.0)
        return QStringLiteral("0");
    // The precision of 14 after the point gives 15 significant digits; for example, 1.005 becomes
    // "1.00500000000000e+00".
    const QString e = QString::number(std::fabs(value), 'e', 14);  // d.dddddddddddddde±XX
    const qsizetype at = e.indexOf(u'e');
    // The leading digit plus the 14 after the point give a 15-digit mantissa with no dot, such as
    // "100500000000000".
    const QString digits = e.left(1) + e.mid(2, at - 2);
    const int exponent = e.mid(at + 1).toInt();
    // For 1.005 with 2 decimals, the exponent is 0, so keep is 3: out is "100", and because the
    // next digit is '5', the carry makes it "101". For 0.005, keep is 0, and the carry turns the
    // empty string into "1", which is 0,01.
    const qsizetype keep = exponent + 1 + decimals;  // digits left of the rounding point
    // The value is below half of the last place, for example 0.0004 with 2 decimals (keep is -1),
    // so it rounds to zero.
    if (keep < 0)
        return QStringLiteral("0");
    QString out;
    if (keep >= digits.size()) {
        out = digits + QString(keep - digits.size(), u'0');
    } else {
        out = digits.left(keep);
        if (digits.at(keep) >= u'5') {
            // carry through the kept digits
            qsizetype i = out.size() - 1;
            while (i >= 0 && out.at(i) == u'9') {
                out[i] = u'0';
                --i;
            }
            // The carry ran past every kept digit, which were all 9s: for 9.995 with 2 decimals,
            // "999" becomes "000", and prepending 1 gives "1000", that is 10,00.
            if (i < 0)
                out.prepend(u'1');
            else
                out[i] = QChar(out.at(i).unicode() + 1);
        }
    }
    while (out.size() > 1 && out.at(0) == u'0')
        out.remove(0, 1);
    if (out.isEmpty())
        out = QStringLiteral("0");
    // A negative value that rounds to zero, such as -0.001 with 2 decimals, gives "0" and no minus
    // sign.
    negative = value < 0 && out != QLatin1String("0");
    return out;
}

QString group(const QString& digits, QChar separator)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes before every digit that has a multiple of three digits after it:
        // "1234567" becomes "1.234.567" with '.'.
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits.at(i);
    }
    return out;
}
}  // namespace

const FormatSettings& FormatoBR()
{
    // The function-local static is built on first use and shared by every later call.
    static const FormatSettings fs = make(QLocale(QLocale::Portuguese, QLocale::Brazil), u',', u'.',
                                           QStringLiteral("dd/MM/yyyy"), u'/');
    return fs;
}

const FormatSettings& FormatoUS()
{
    static const FormatSettings fs = make(QLocale::c(), u'.', u',', QStringLiteral("yyyy-MM-dd"), u'-');
    return fs;
}

qint64 ArredondaEscalado(double value, int decimals)
{
    bool negative = false;
    const QString digits = scaledDigits(value, decimals, negative);
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok);
    // toLongLong fails beyond the range of qint64, and the 18-digit limit keeps the result below
    // 10^18. For example, 12.345 with 2 decimals gives 1235.
    if (!ok || digits.size() > 18)
        throw std::overflow_error("valor fora do intervalo");
    return negative ? -n : n;
}

QString FormatFloat(const QString& fullMask, double value, const FormatSettings& fs)
{
    // Only the first ';' section is used; a mask with no ';' is kept whole.
    const QString mask = fullMask.section(u';', 0, 0);
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == u'0' || c == u'#' || c == u',' || c == u'.') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // A mask with no 0, #, ',' or '.' is returned as it is, and the value is not shown.
    if (first < 0)
        return mask;
    const QString prefix = mask.left(first);
    const QString suffix = mask.mid(last + 1);
    const QString pattern = mask.mid(first, last - first + 1);
    const qsizetype point = pattern.indexOf(u'.');
    const QString intPattern = point < 0 ? pattern : pattern.left(point);
    const QString decPattern = point < 0 ? QString() : pattern.mid(point + 1);
    // For "###,###,##0.00": minInt is 1, thousands is on, requiredDec is 2 and decimals is 2.
    const int minInt = int(intPattern.count(u'0'));
    const bool thousands = intPattern.contains(u',');
    const int requiredDec = int(decPattern.count(u'0'));
    const int decimals = requiredDec + int(decPattern.count(u'#'));

    bool negative = false;
    QString digits = scaledDigits(value, decimals, negative);
    // The digits are padded so that at least one integer digit exists: 0.05 with 2 decimals gives
    // "5", which is padded to "005", so intPart is "0" and decPart is "05".
    if (digits.size() <= decimals)
        digits = QString(decimals + 1 - digits.size(), u'0') + digits;
    QString intPart = digits.left(digits.size() - decimals);
    QString decPart = digits.right(decimals);
    // Optional '#' decimals drop trailing zeros: 2.5 under "0.##" keeps "5", not "50", while '0'
    // places are never dropped.
    while (decPart.size() > requiredDec && decPart.endsWith(u'0'))
        decPart.chop(1);
    while (intPart.size() > 1 && intPart.at(0) == u'0')
        intPart.remove(0, 1);
    // A mask with no required integer digit, such as "#.00", shows 0.5 as ",50".
    if (intPart == QLatin1String("0") && minInt == 0)
        intPart.clear();
    if (intPart.size() < minInt)
        intPart = QString(minInt - intPart.size(), u'0') + intPart;
    if (thousands)
        intPart = group(intPart, fs.ThousandSeparator);

    QString out = prefix;
    if (negative)
        out += u'-';
    out += intPart;
    if (!decPart.isEmpty())
        out += fs.DecimalSeparator + decPart;
    return out + suffix;
}

const QString kMascaraDinheiro = QStringLiteral("###,###,##0.00");
const QString kMascaraDuasCasas = QStringLiteral("0.00");

QString TextoDinheiro(double valor, const FormatSettings& fs) { return FormatFloat(kMascaraDinheiro, valor, fs); }

QString FloatToStr(double value, const FormatSettings& fs)
{
    // The 'g' format switches to exponent form for very large or very small values (1e20 gives
    // "1e+20"). Only the dot is replaced; the exponent is left as it is.
    QString s = QString::number(value, 'g', 15);
    s.replace(u'.', fs.DecimalSeparator);
    return s;
}

double StrToFloat(const QString& text, const FormatSettings& fs)
{
    bool ok = false;
    // Parsing follows the stored locale, so FormatoBR reads ',' as the decimal mark and FormatoUS
    // reads '.'. Whitespace around the text is ignored.
    const double v = fs.locale.toDouble(text.trimmed(), &ok);
    if (!ok)
        throw std::invalid_argument(("'" + text + "' não é um valor numérico válido").toStdString());
    return v;
}

QString DateToStr(const QDate& date, const FormatSettings& fs) { return date.toString(fs.ShortDateFormat); }

QString DateTimeToStr(const QDateTime& dateTime, const FormatSettings& fs)
{
    const QString date = DateToStr(dateTime.date(), fs);
    // A time of exactly midnight is treated as a date-only value.
    if (dateTime.time() == QTime(0, 0))
        return date;
    return date + u' ' + dateTime.time().toString(QStringLiteral("HH:mm:ss"));
}

QString TextoValor(const QVariant& valor, const QString& mascara, const FormatSettings& fs)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return mascara.isEmpty() ? FloatToStr(valor.toDouble(), fs) : FormatFloat(mascara, valor.toDouble(), fs);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        // Without a mask, whole numbers are printed plainly, with no grouping and no decimals.
        // With a mask, they go through the double path like reals.
        return mascara.isEmpty() ? QString::number(valor.toLongLong()) : FormatFloat(mascara, valor.toDouble(), fs);
    case QMetaType::ULongLong:
        // ULongLong has a case of its own so that values above the qint64 maximum are not read
        // through toLongLong.
        return mascara.isEmpty() ? QString::number(valor.toULongLong()) : FormatFloat(mascara, valor.toDouble(), fs);
    case QMetaType::QDate:
        return DateToStr(valor.toDate(), fs);
    case QMetaType::QDateTime:
        return DateTimeToStr(valor.toDateTime(), fs);
    case QMetaType::QTime:
        return valor.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QByteArray:
        // Raw bytes are read as UTF-8.
        return QString::fromUtf8(valor.toByteArray());
    default:
        return valor.toString();
    }
}
