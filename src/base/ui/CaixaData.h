#pragma once

#include <QDate>
#include <QString>

class QDateTimeEdit;
class QKeyEvent;

// What the user has typed into a date box so far ("01/04/2025", "3011", "1/4/25" on its way)
// as a date: the parts typed replace the day, month and year of `atual`; a year counts once it
// has four digits. Invalid when the parts make no date.
QDate DataDigitada(const QString& digitado, const QDate& atual);

// Date boxes take a whole typed date, with or without slashes, instead of Qt's field-by-field
// editing: each digit or separator is added to what was typed since the box was entered and
// the box shows the date typed so far. Other keys edit the box as usual and start over.
class DigitacaoData {
public:
    // True when the key was a digit or separator and went into the date.
    static bool tecla(QDateTimeEdit* caixa, QKeyEvent* evento);
    // Entering the box starts a new date.
    static void entra(QDateTimeEdit* caixa);
};
