#pragma once

#include <QString>

// The result of a check: the message and the objectName of the control to focus; both empty
// when the check passed.
struct TVerificacao {
    QString mensagem;
    QString controle;
    bool ok() const { return mensagem.isEmpty(); }
};
