/*
 * Turns keys typed into a date box into a date. DigitacaoData::tecla keeps what was typed as a
 * dynamic property on the box and shows DataDigitada's reading of it: partes splits the text into
 * day, month and year, and any part not yet typed comes from the box's current date. Entering the
 * box, or any other key with text or Backspace/Delete, clears the property. Once the text holds a
 * four-digit year, the next key starts a new date.
 */
#include "CaixaData.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QRegularExpression>

#include <algorithm>

namespace {
const char* const kDigitado = "dataDigitada";

bool separador(QChar c) { return c == u'/' || c == u'-' || c == u'.'; }

// Day, month and year as typed; a part not yet typed is empty.
QStringList partes(const QString& digitado)
{
    if (std::any_of(digitado.cbegin(), digitado.cend(), separador))
        return digitado.split(QRegularExpression(QStringLiteral("[/.-]")));
    // Without separators the parts go by position: "3011" gives "30", "11" and an empty year.
    return {digitado.left(2), digitado.mid(2, 2), digitado.mid(4)};
}

bool completa(const QString& digitado)
{
    const QStringList p = partes(digitado);
    return p.size() >= 3 && p[2].size() >= 4;
}
}  // namespace

QDate DataDigitada(const QString& digitado, const QDate& atual)
{
    const QStringList p = partes(digitado);
    int dia = atual.day(), mes = atual.month(), ano = atual.year();
    if (!p.value(0).isEmpty())
        dia = p[0].toInt();
    if (!p.value(1).isEmpty())
        mes = p[1].toInt();
    if (p.value(2).size() >= 4)
        ano = p[2].left(4).toInt();
    return QDate(ano, mes, dia);
}

bool DigitacaoData::tecla(QDateTimeEdit* caixa, QKeyEvent* evento)
{
    const QString texto = evento->text();
    if (texto.size() != 1 || !(texto.front().isDigit() || separador(texto.front()))) {
        if (!texto.isEmpty() || evento->key() == Qt::Key_Backspace || evento->key() == Qt::Key_Delete)
            entra(caixa);
        return false;
    }
    QString digitado = caixa->property(kDigitado).toString();
    if (completa(digitado))
        digitado.clear();
    // A leading separator is swallowed rather than leaving the day empty.
    if (digitado.isEmpty() && separador(texto.front()))
        return true;
    digitado += texto;
    caixa->setProperty(kDigitado, digitado);
    const QDate data = DataDigitada(digitado, caixa->date());
    if (data.isValid())
        caixa->setDate(data);
    return true;
}

void DigitacaoData::entra(QDateTimeEdit* caixa) { caixa->setProperty(kDigitado, QString()); }
