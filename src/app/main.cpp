#include "Estilo.h"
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

#include <cstring>

int main(int argc, char* argv[])
{
    QString pastaFotos;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--screenshot") == 0)
            pastaFotos = QString::fromLocal8Bit(argv[i + 1]);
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
