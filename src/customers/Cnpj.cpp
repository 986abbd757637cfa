#include "Cnpj.h"

namespace {
int digitoVerificador(int soma)
{
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}
}  // namespace

bool ValidaCNPJ(const QString& cnpj)
{
    const qsizetype n = cnpj.size();
    if (n < 2)
        return false;
    int soma1 = 0;
    int soma2 = 0;
    int i = 0;
    for (qsizetype p = 0; p < n - 2; ++p) {
        const QChar c = cnpj.at(p);
        if (c == u'/' || c == u'-' || c == u'.')
            continue;
        if (c < u'0' || c > u'9')
            return false;
        ++i;
        const int d = c.unicode() - u'0';
        soma1 += d * (i <= 4 ? 6 - i : 14 - i);
        soma2 += d * (i <= 5 ? 7 - i : 15 - i);
    }
    // Twelve base digits and two check digits: a shorter or longer number can match
    // its last two characters by chance and is not a CNPJ.
    if (i != 12 || SomenteDigitos(cnpj).size() != 14)
        return false;
    const int d1 = digitoVerificador(soma1);
    soma2 += 2 * d1;
    const int d2 = digitoVerificador(soma2);
    return QString::number(d1) + QString::number(d2) == cnpj.right(2);
}

QString SomenteDigitos(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            out += c;
    return out;
}
