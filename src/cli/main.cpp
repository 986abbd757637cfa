#include "Settings.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--version"))) {
        QTextStream(stdout) << "vortan-cli " << VORTAN_VERSION << Qt::endl;
        return 0;
    }
    err << "usage: vortan-cli --config FILE <command>" << Qt::endl;
    return 2;
}
