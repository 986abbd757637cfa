#include "Comandos.h"
#include "Database.h"
#include "Settings.h"
#include "Udm.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {
constexpr const char* kUso =
    "usage: vortan-cli --config FILE preco|st|frete   (one JSON object on standard input)\n"
    "       vortan-cli --version";

int falha(const QString& motivo)
{
    QTextStream(stderr) << "vortan-cli: " << motivo << Qt::endl;
    return 2;
}
}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--version"))) {
        QTextStream(stdout) << "vortan-cli " << VORTAN_VERSION << Qt::endl;
        return 0;
    }

    QString comando;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--config")) {
            ++i;
            continue;
        }
        if (!comando.isEmpty())
            return falha(QStringLiteral("one command only\n") + QLatin1String(kUso));
        comando = args[i];
    }
    if (comando != QLatin1String("preco") && comando != QLatin1String("st") && comando != QLatin1String("frete"))
        return falha(QLatin1String(kUso));

    const QString config = Settings::pathFromArguments(args);
    if (!Settings::load(config))
        return falha(QStringLiteral("settings file not found: ") + config);

    QFile entrada;
    if (!entrada.open(stdin, QIODevice::ReadOnly))
        return falha(QStringLiteral("cannot read standard input"));
    const QByteArray json = entrada.readAll();

    try {
        const QJsonObject objeto = LeObjeto(json);
        Tdm modulo;
        struct Modulo {
            explicit Modulo(Tdm* m) { dm = m; }
            ~Modulo() { dm = nullptr; }
        } ativo(&modulo);
        const QByteArray saida = comando == QLatin1String("frete") ? ComandoFrete(objeto)
                                 : comando == QLatin1String("preco") ? ComandoPreco(objeto)
                                                                     : ComandoSt(objeto);
        std::fwrite(saida.constData(), 1, size_t(saida.size()), stdout);
        std::fputc('\n', stdout);
        return 0;
    } catch (const EntradaInvalida& e) {
        return falha(QStringLiteral("invalid input: ") + QString::fromStdString(e.what()));
    } catch (const DbError& e) {
        return falha(QStringLiteral("database: ") + e.text());
    }
}
