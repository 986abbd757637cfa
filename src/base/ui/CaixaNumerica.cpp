#include "CaixaNumerica.h"

#include <QLineEdit>

ValidadorDigitos::ValidadorDigitos(int maximoDigitos, QLineEdit* caixa)
    : QValidator(caixa), m_maximo(maximoDigitos), m_caixa(caixa)
{
}

QValidator::State ValidadorDigitos::validate(QString& input, int& pos) const
{
    QString digitos;
    digitos.reserve(input.size());
    int cursor = 0;
    for (int i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        if (c >= u'0' && c <= u'9') {
            digitos += c;
            if (i < pos)
                ++cursor;
        }
    }
    // Past the limit only shortening is allowed, so a longer text the program put there
    // can still be corrected.
    if (m_maximo > 0 && digitos.size() > m_maximo && digitos.size() >= m_caixa->text().size())
        return Invalid;
    input = digitos;
    pos = cursor;
    return Acceptable;
}

void SomenteDigitos(QLineEdit* caixa, int maximoDigitos)
{
    caixa->setValidator(new ValidadorDigitos(maximoDigitos, caixa));
}
