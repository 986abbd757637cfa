#pragma once

#include <QString>
#include <QStringList>

// What the command line asks of the program, read before Qt starts.
struct Argumentos {
    QString pastaFotos;  // --screenshot FOLDER
    QString erro;        // a usage error, for standard error
};
Argumentos LeArgumentos(const QStringList& args);

// Checks the settings file the program was started with; on a fault tells the user
// (a message box, or standard error when `comTela` is false) and returns false.
bool ConfiguracaoAceita(bool comTela);
