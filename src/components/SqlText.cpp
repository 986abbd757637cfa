#include "SqlText.h"

#include <QRegularExpression>

#include <cmath>

namespace sqltext {

QString upperSameLength(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        c = c.toUpper();
    return out;
}

QString upperAscii(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return out;
}

bool isPlainNumber(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^-?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    return re.match(s).hasMatch();
}

bool isParamRef(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^:[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

}  // namespace sqltext

namespace {
LocalFormat g_format;
}

const LocalFormat& LocalFormat::current() { return g_format; }

void LocalFormat::setCurrent(const LocalFormat& f) { g_format = f; }

QString FormatFloat(const QString& mask, double value, const LocalFormat& f)
{
    const QString m = mask.section(u';', 0, 0);
    const qsizetype dot = m.indexOf(u'.');
    const QString intPart = dot < 0 ? m : m.left(dot);
    const QString fracPart = dot < 0 ? QString() : m.mid(dot + 1);
    const bool grouping = intPart.contains(u',');
    const int minInt = int(intPart.count(u'0'));
    const int fracRequired = int(fracPart.count(u'0'));
    const int fracDigits = fracRequired + int(fracPart.count(u'#'));

    const bool negative = value < 0;
    QString digits = QString::number(std::abs(value), 'f', fracDigits);
    QString ip = digits;
    QString fp;
    if (fracDigits > 0) {
        const qsizetype p = digits.indexOf(u'.');
        ip = digits.left(p);
        fp = digits.mid(p + 1);
        while (fp.size() > fracRequired && fp.endsWith(u'0'))
            fp.chop(1);
    }
    if (ip == u"0" && minInt == 0)
        ip.clear();
    while (ip.size() < minInt)
        ip.prepend(u'0');
    if (grouping) {
        for (qsizetype i = ip.size() - 3; i > 0; i -= 3)
            ip.insert(i, f.thousandSeparator);
    }
    QString out = ip;
    if (!fp.isEmpty())
        out += f.decimalSeparator + fp;
    const bool allZero = !QString(ip + fp).contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (negative && !allZero)
        out.prepend(u'-');
    return out;
}
