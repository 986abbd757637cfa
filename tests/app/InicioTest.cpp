/*
 * Checks how the program reacts when it cannot start or connect properly. A bad command line or
 * settings path, run as a separate process, must exit with code 2 and print the reason on standard
 * error. A settings path that is a folder must be reported in a message box. A server that stalls
 * must end the login with the usual connection failure message within a bounded time.
 */
#include "AppFixture.h"
#include "Inicio.h"
#include "LatencyProxy.h"
#include "Settings.h"
#include "UnitLogin.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>

// The program refuses to start on a bad command line or settings file, and says why.
TEST(InicioTest, BadCommandLineOrSettingsFileExitsTwoWithTheReason)
{
    QTemporaryDir dir;
    // The temporary folder is both a valid screenshot folder and a settings path that is a
    // directory. The cases differ only in which path follows which option, and "--screenshot"
    // followed directly by another option still counts as having no folder.
    const struct {
        QStringList args;
        const char* motivo;
    } casos[] = {
        {{"--screenshot"}, "--screenshot needs a folder"},
        {{"--screenshot", "--config", dir.path()}, "--screenshot needs a folder"},
        {{"--config", dir.filePath("nao-existe.ini"), "--screenshot", dir.path()},
         "Arquivo de configuração não encontrado"},
        {{"--config", dir.path(), "--screenshot", dir.path()}, "O arquivo de configuração é uma pasta"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess vortan;
        vortan.start(VORTAN_EXE, c.args);
        // The thirty-second wait bounds a hung child, and a timeout fails the whole test instead
        // of waiting forever.
        ASSERT_TRUE(vortan.waitForFinished(30000));
        EXPECT_EQ(vortan.exitCode(), 2);
        EXPECT_TRUE(QString::fromUtf8(vortan.readAllStandardError()).contains(QString::fromUtf8(c.motivo)));
    }
}

TEST(InicioTest, BadSettingsFileIsShownInAMessageBox)
{
    const QString anterior = Settings::path();
    QTemporaryDir dir;
    MessageRecorder recorder;
    // The previous path is loaded back before any ASSERT, so an early return cannot leave later
    // tests reading the temporary folder.
    Settings::load(dir.path());
    EXPECT_FALSE(ConfiguracaoAceita(true));
    Settings::load(anterior);
    ASSERT_EQ(recorder.entries.size(), 1);
    EXPECT_TRUE(recorder.last().startsWith(QString::fromUtf8("O arquivo de configuração é uma pasta")));
    EXPECT_EQ(recorder.entries[0].caption, QString::fromUtf8("Atenção"));
}

namespace {
class LoginParadoTest : public RepresentantesTest {};
}  // namespace

// A server that stops answering after the handshake ends the login in its usual message.
TEST_F(LoginParadoTest, StalledServerEndsTheLoginInTheConnectionMessage)
{
    const ConnectionProfile servidor = order->profile();
    // The login reaches the server only through the proxy's port, so the stall happens between the
    // dialog and a server that is really there.
    const LatencyProxy proxy(servidor.host, quint16(servidor.port), 0, LatencyProxy::Mode::Stall);
    ConnectionProfile p = servidor;
    p.port = proxy.port();
    // With a two-second read timeout, the elapsed bound of 2000 + 5000 ms leaves five seconds of
    // slack, so a login that ignored the timeout would fail it.
    p.readTimeoutSeconds = 2;
    Database db("LoginParado");
    db.setProfile(p);
    PastaPrograma pasta;
    Sessao sessao;
    MessageRecorder recorder;
    TFormLogin login(sessao, db, pasta.dir.path());
    Mostra(login);
    QElapsedTimer relogio;
    relogio.start();
    Entra(login, "ana@x.com", "Segredo1");
    EXPECT_LT(relogio.elapsed(), 2000 + 5000);
    ASSERT_EQ(recorder.entries.size(), 1);
    EXPECT_TRUE(recorder.last().startsWith("Falha ao conectar no Servidor.")) << recorder.last().toStdString();
    EXPECT_EQ(sessao.codigoRep, 0);
    EXPECT_EQ(login.saida(), TFormLogin::Saida::Aberto);
}
