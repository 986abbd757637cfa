#include "Texto.h"

namespace {
bool blank(QChar c) { return c.unicode() <= ' '; }
}  // namespace

QString TrimBlanks(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && blank(s[b]))
        ++b;
    while (e > b && blank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

QString PadraoContem(const QString& texto)
{
    // A typed backslash is a character to find: left alone it would escape what follows,
    // the closing wildcard included.
    QString t = texto;
    t.replace(u'\\', QStringLiteral("\\\\"));
    return (QStringLiteral("%") + t + QStringLiteral("%")).toUpper();
}
