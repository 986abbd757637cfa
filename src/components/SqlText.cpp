/*
 * Provides upper-case and literal-classification helpers. upperSameLength upper-cases each QChar
 * in place, and upperAscii touches only a–z; both keep the length, so positions found in the copy
 * apply to the original. Two anchored patterns decide whether text is a plain number or a single
 * :name parameter.
 */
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
