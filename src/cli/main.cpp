/*
 * Parses the command line into one command and, for tabela, an output form; loads and checks the
 * settings; reads all of standard input as one JSON object; then runs the matching Comando
 * function while a Tdm exists and writes its bytes to standard output. Every failure, from bad
 * arguments to a failed write, goes to standard error through falha and ends with exit status 2,
 * while success returns 0. Order matters: a closed standard output is caught first, and settings
 * are verified before input is read.
 */
#include "Comandos.h"
#include "Database.h"
#include "Settings.h"
#include "Udm.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#endif

namespace {
constexpr const char* kUso =
    "usage: vortan-cli --config FILE preco|st|frete   (one JSON object on standard input)\n"
    "       vortan-cli --config FILE tabela [--csv | --xlsx FILE]\n"
    "       vortan-cli --config FILE pedido   (one JSON object on standard input)\n"
    "       vortan-cli --version";

// Prints the reason, prefixed with the program name, on standard error and gives exit status 2,
// which every failure path in main returns directly.
int falha(const QString& motivo)
{
    QTextStream(stderr) << "vortan-cli: " << motivo << Qt::endl;
    return 2;
}

// The answer counts only once written: a full disk or a closed output is a failure. A file's
// bytes (the CSV) go out as they are, without the closing line feed.
int escreve(const QByteArray& texto, bool linha = true)
{
    // errno is cleared so the message reports this write's error rather than a leftover one; the
    // chain stops at the first failing step, so a short fwrite skips the line feed and the flush.
    errno = 0;
    const bool escrito = std::fwrite(texto.constData(), 1, size_t(texto.size()), stdout) == size_t(texto.size())
                         && (!linha || std::fputc('\n', stdout) != EOF) && std::fflush(stdout) == 0;
    if (!escrito)
        return falha(QStringLiteral("cannot write the result: ") + QString::fromLocal8Bit(std::strerror(errno)));
    return 0;
}

// Tells whether descriptor 1 is not open at all; on other platforms it always answers false.
bool saidaFechada()
{
#ifdef Q_OS_UNIX
    // A file or socket opened later would take the free descriptor and receive the answer.
    return fcntl(STDOUT_FILENO, F_GETFD) == -1 && errno == EBADF;
#else
    return false;
#endif
}
}  // namespace

int main(int argc, char* argv[])
{
    // Checked first, before the application object or anything else in the program opens a file.
    if (saidaFechada())
        return falha(QStringLiteral("cannot write the result: standard output is closed"));
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // --version anywhere on the line wins over every other argument and needs no settings.
    if (args.contains(QStringLiteral("--version")))
        return escreve(QByteArrayLiteral("vortan-cli ") + VORTAN_VERSION);

    QString comando;
    SaidaTabela saidaTabela = SaidaTabela::Json;
    QString planilha;
    bool opcoes = false;
    // Example: --config a.ini tabela --xlsx out.xlsx leaves comando tabela, saidaTabela Planilha
    // and planilha out.xlsx; the value after --config is skipped here and read later by
    // Settings::pathFromArguments.
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--config")) {
            ++i;
            continue;
        }
        if (args[i] == QLatin1String("--csv") || args[i] == QLatin1String("--xlsx")) {
            // Only one of --csv and --xlsx may appear, and only once, and --xlsx must be followed
            // by a file name.
            if (opcoes || (args[i] == QLatin1String("--xlsx") && i + 1 >= args.size()))
                return falha(QLatin1String(kUso));
            opcoes = true;
            saidaTabela = args[i] == QLatin1String("--csv") ? SaidaTabela::Csv : SaidaTabela::Planilha;
            if (saidaTabela == SaidaTabela::Planilha)
                planilha = args[++i];
            continue;
        }
        // Any other word is the command; a second one is refused rather than replacing the first.
        if (!comando.isEmpty())
            return falha(QStringLiteral("one command only\n") + QLatin1String(kUso));
        comando = args[i];
    }
    const QStringList comandos{"preco", "st", "frete", "tabela", "pedido"};
    // An empty or unknown command fails, and the output options are accepted only with tabela.
    if (!comandos.contains(comando) || (opcoes && comando != QLatin1String("tabela")))
        return falha(QLatin1String(kUso));

    const QString config = Settings::pathFromArguments(args);
    Settings::load(config);
    const QString configuracao = Settings::verifica();
    if (!configuracao.isEmpty())
        return falha(QStringLiteral("settings: ") + configuracao);

    // Standard input is read to its end before any command runs, whichever command it is.
    QFile entrada;
    if (!entrada.open(stdin, QIODevice::ReadOnly))
        return falha(QStringLiteral("cannot read standard input"));
    const QByteArray json = entrada.readAll();

    try {
        const QJsonObject objeto = LeObjeto(json);
        Tdm modulo;
        // The guard assigns dm in its constructor and resets it to null in its destructor, so it
        // never outlives modulo, whether the command returns or throws.
        struct Modulo {
            explicit Modulo(Tdm* m) { dm = m; }
            ~Modulo() { dm = nullptr; }
        } ativo(&modulo);
        if (comando == QLatin1String("tabela"))
            return escreve(ComandoTabela(objeto, saidaTabela, planilha), saidaTabela != SaidaTabela::Csv);
        if (comando == QLatin1String("pedido"))
            return escreve(ComandoPedido(objeto));
        const QByteArray saida = comando == QLatin1String("frete") ? ComandoFrete(objeto)
                                 : comando == QLatin1String("preco") ? ComandoPreco(objeto)
                                                                     : ComandoSt(objeto);
        return escreve(saida);
    } catch (const EntradaInvalida& e) {
        return falha(QStringLiteral("invalid input: ") + QString::fromStdString(e.what()));
    } catch (const CalculoInvalido& e) {
        return falha(QStringLiteral("calculation failed: ") + QString::fromStdString(e.what()));
    } catch (const Recusado& e) {
        return falha(QStringLiteral("refused: ") + QString::fromStdString(e.what()));
    } catch (const DbError& e) {
        return falha(QStringLiteral("database: ") + e.text());
    } catch (const std::exception& e) {
        // Anything else a step throws still ends as a failure with its reason, never an abort.
        return falha(QStringLiteral("failed: ") + QString::fromUtf8(e.what()));
    }
}
