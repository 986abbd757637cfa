#include "Settings.h"
#include "Udm.h"
#include "UdmE.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Settings::load(Settings::pathFromArguments(app.arguments()));
    Tdm dataModule;
    dm = &dataModule;
    Tdme backOffice;
    dme = &backOffice;

    QMainWindow menu;
    menu.setObjectName(QStringLiteral("FormMenu"));
    menu.setWindowTitle(QStringLiteral("Vortan"));
    menu.resize(1024, 700);
    menu.show();
    return app.exec();
}
