#include "Estilo.h"
#include "Inicio.h"
#include "MessageBoxSink.h"
#include "Screenshot.h"
#include "Settings.h"
#include "Telas.h"
#include "Traducao.h"
#include "UGeralUi.h"
#include "Udm.h"
#include "UdmE.h"
#include "UnitConsultaCliente.h"
#include "UnitConsultaProduto.h"
#include "UnitLogin.h"
#include "UnitMenu.h"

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
    Settings::load(Settings::pathFromArguments(app.arguments()));

    MessageBoxSink caixas;
    if (pastaFotos.isEmpty()) {
        setMessageSink(&caixas);
        InstalaAbridorArquivosDesktop();
    }
    if (!ConfiguracaoAceita(pastaFotos.isEmpty()))
        return 2;

    Tdm dataModule;
    dm = &dataModule;
    Tdme backOffice;
    dme = &backOffice;

    TFormMenu menu(dm->MyConnection1, dme->ConExt);
    FormMenu = &menu;
    TFormLogin login(menu, dm->MyConnection1, Settings::applicationDir(), &menu);
    menu.setFormLogin(&login);
    TFormConsultaProduto consultaProduto(dm->MyConnection1);
    FormConsultaProduto = &consultaProduto;
    TFormConsultaCliente consultaCliente(dm->MyConnection1);
    FormConsultaCliente = &consultaCliente;
    RegistraTelas(menu);

    if (!pastaFotos.isEmpty())
        return TiraFotos(pastaFotos, menu, login, dm->MyConnection1,
                         {{QStringLiteral("TFormConsultaProduto"), &consultaProduto},
                          {QStringLiteral("TFormConsultaCliente"), &consultaCliente}});

    menu.showMaximized();
    return app.exec();
}
