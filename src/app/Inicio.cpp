/*
 * Reads the command-line request for a screenshot folder and checks the settings file, reporting a
 * fault in a message box or on standard error.
 */
#include "Inicio.h"

#include "Messages.h"
#include "Settings.h"

#include <QTextStream>

Argumentos LeArgumentos(const QStringList& args)
{
    Argumentos a;
    const qsizetype at = args.indexOf(QStringLiteral("--screenshot"));
    if (at < 0)
        return a;
    // A missing folder, an empty one or another option in its place (e.g. "--screenshot --config")
    // is a usage error.
    if (at + 1 >= args.size() || args[at + 1].isEmpty() || args[at + 1].startsWith(QStringLiteral("--"))) {
        a.erro = QStringLiteral("--screenshot needs a folder\nusage: Vortan [--config FILE] [--screenshot FOLDER]");
        return a;
    }
    a.pastaFotos = args[at + 1];
    return a;
}

bool ConfiguracaoAceita(bool comTela)
{
    const QString erro = Settings::verifica();
    if (erro.isEmpty())
        return true;
    if (comTela)
        Mensagem(erro, QStringLiteral("Atenção"), MsgIcon::Error);
    else
        QTextStream(stderr) << "Vortan: " << erro << Qt::endl;
    return false;
}
