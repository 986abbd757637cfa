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
