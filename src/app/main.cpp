/*
 * Parses the arguments, exiting with 2 on an error, then sets up Qt, translation, style, the
 * slow-server handling and settings. It then either takes screenshots into the given folder or
 * starts the program and runs the event loop. In screenshot mode message boxes and the desktop
 * file opener are not installed, and the offscreen platform is chosen unless one was already set.
 */
#include "EsperaServidor.h"
#include "Estilo.h"
#include "Inicio.h"
#include "MessageBoxSink.h"
#include "Programa.h"
#include "Screenshot.h"
#include "Settings.h"
#include "Traducao.h"
#include "UGeralUi.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const Argumentos argumentos = LeArgumentos(args);
    if (!argumentos.erro.isEmpty()) {
        QTextStream(stderr) << "Vortan: " << argumentos.erro << Qt::endl;
        return 2;
    }
    const QString pastaFotos = argumentos.pastaFotos;
    // Screenshots need no display.
    if (!pastaFotos.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vortan"));
    InstalaTraducaoPortugues(app);
    AplicaEstiloIceberg(app);
    // The window keeps repainting, and can give up, while the server is slow to answer.
    InstalaEsperaServidor();
    Settings::load(Settings::pathFromArguments(app.arguments()));

    // Declared in main's scope so it outlives the event loop; messages are routed to it only in
    // interactive runs.
    MessageBoxSink caixas;
    if (pastaFotos.isEmpty()) {
        setMessageSink(&caixas);
        InstalaAbridorArquivosDesktop();
    }
    // Told whether the run is interactive; a refused configuration exits with 2, as bad arguments
    // do.
    if (!ConfiguracaoAceita(pastaFotos.isEmpty()))
        return 2;

    Programa programa(Settings::applicationDir());
    if (!pastaFotos.isEmpty())
        return TiraFotos(pastaFotos, programa.menu, programa.login, programa.dataModule.MyConnection1,
                         {{QStringLiteral("TFormConsultaProduto"), &programa.consultaProduto},
                          {QStringLiteral("TFormConsultaCliente"), &programa.consultaCliente}});

    programa.Inicia();
    return app.exec();
}
