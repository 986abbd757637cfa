#pragma once

#include <QString>

// A failed check: the message and the objectName of the control to focus; empty when passed.
struct TChecagem {
    QString mensagem;
    QString controle;
    bool ok() const { return mensagem.isEmpty(); }
};
