#pragma once

#include <QValidator>

class QLineEdit;

// Keeps everything but the digits 0-9 out of what the user types, pastes or drops into a
// box: other characters are discarded, the digits of a pasted "12.345.678/0001-95" stay.
// Text the program sets is left as it is.
class ValidadorDigitos : public QValidator {
public:
    ValidadorDigitos(int maximoDigitos, QLineEdit* caixa);
    State validate(QString& input, int& pos) const override;

private:
    int m_maximo;
    QLineEdit* m_caixa;
};

void SomenteDigitos(QLineEdit* caixa, int maximoDigitos);
