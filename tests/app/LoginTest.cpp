/*
 * Drives the login dialog TFormLogin against a test database the way a user would: typing
 * credentials, pressing keys and clicking buttons. It then checks what the dialog leaves in the
 * Sessao, in the program folder and in the recorded message boxes. Each test builds a fresh dialog
 * on the fixture's Database, program folder and Sessao, and MessageRecorder captures the boxes so
 * their texts, captions and icons can be compared. The cases cover e-mail and password matching,
 * inactive users, a database account without the hashes, closing rules, the saved e-mail, window
 * size, server failures, updates, backup removal and tab order.
 */
#include "AppFixture.h"
#include "Atualizacao.h"
#include "StubHttpServer.h"
#include "Teclado.h"
#include "UnitLogin.h"

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {
class LoginTest : public RepresentantesTest {
protected:
    // Each test points db at the ordered test database before use; tests that need another server
    // or account build their own Database instead of changing this one for good.
    void SetUp() override { db.setProfile(order->profile()); }

    Database db{"LoginTest"};
    // Program folder handed to every dialog; tests read and write Usuario.txt, Config.ini and the
    // executable files in it.
    PastaPrograma pasta;
    Sessao sessao;
    // Captures the message boxes the dialog shows, so a test can compare them after Entra returns.
    MessageRecorder recorder;
};
}  // namespace

TEST_F(LoginTest, PasswordDigestMatchesTheStoredOnes)
{
    // The digest is checked against a fixed value and against the stored senha of representative
    // 1, so HashSenha must produce exactly the format the database holds.
    EXPECT_EQ(TFormLogin::HashSenha("demo123"), "cbdbe4936ce8be63184d9f2e13fc249234371b9a");
    EXPECT_EQ(TFormLogin::HashSenha("Segredo1"), db.scalar("SELECT senha FROM representante WHERE id = 1").toString());
}

TEST_F(LoginTest, ExactCaseInsensitiveEmailAndExactPassword)
{
    struct Case {
        const char* email;
        const char* senha;
        // The expected codigoRep after the attempt.
        int rep;  // 0 = refused
    };
    // Each e-mail must match as literal text after trimming and case folding, so LIKE wildcards,
    // quotes and an empty address reach nobody; the password must match exactly, case included.
    const Case cases[] = {
        {"ana@x.com", "Segredo1", 1},
        {"ANA@X.COM", "Segredo1", 1},
        {"  Ana@X.com ", "Segredo1", 1},
        {"ana@x.com", "segredo1", 0},  // the digest differs
        {"ana@x.com", "", 0},
        {"%", "Segredo1", 0},          // as a pattern this would be Ana
        {"%@x.com", "Segredo1", 0},
        {"_na@x.com", "Segredo1", 0},
        {"ana@x.co_", "Segredo1", 0},
        {"' OR '1'='1", "Segredo1", 0},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.email);
        // Each case starts from an empty recorder, a new Sessao and a new dialog, so one case's
        // messages or session cannot leak into the next.
        recorder.clear();
        Sessao s;
        TFormLogin login(s, db, pasta.dir.path());
        Mostra(login);
        Entra(login, c.email, c.senha);
        if (c.rep) {
            EXPECT_TRUE(recorder.entries.isEmpty()) << recorder.texts().join('\n').toStdString();
            EXPECT_EQ(s.codigoRep, c.rep);
            EXPECT_EQ(login.saida(), TFormLogin::Saida::Logado);
            EXPECT_FALSE(login.isVisible());
        } else {
            // A refusal shows exactly one plain box, keeps the dialog open as Aberto, leaves
            // codigoRep at 0 and puts focus back in the e-mail box for another try.
            ASSERT_EQ(recorder.entries.size(), 1);
            EXPECT_EQ(recorder.entries[0].text, "E-mail ou Senha inválidos!");
            EXPECT_EQ(recorder.entries[0].caption, "Erro de Login");
            EXPECT_EQ(recorder.entries[0].icon, MsgIcon::None);  // a plain box with its OK button
            EXPECT_EQ(s.codigoRep, 0);
            EXPECT_TRUE(login.isVisible());
            EXPECT_EQ(login.saida(), TFormLogin::Saida::Aberto);
            EXPECT_EQ(QApplication::focusWidget(), login.EdEmail);
        }
    }
}

TEST_F(LoginTest, SessionComesFromTheRowAndFreightFromTheCarriers)
{
    {
        TFormLogin login(sessao, db, pasta.dir.path());
        Mostra(login);
        Entra(login, "ANA@x.com", "Segredo1");
        ASSERT_EQ(sessao.codigoRep, 1) << recorder.texts().join('\n').toStdString();
        EXPECT_EQ(sessao.LibDesconto, "S");
        EXPECT_EQ(sessao.LibPedidoBonificado, "N");
        EXPECT_EQ(sessao.LibPreco, "S");
        EXPECT_EQ(sessao.LibVendeFracao, "N");
        EXPECT_EQ(sessao.LibId, "S");
        EXPECT_EQ(sessao.calculaVerba, "N");
        EXPECT_EQ(sessao.filialSP, "S");
        EXPECT_EQ(sessao.filialRJ, "N");
        // The value is kept both on the dialog and in the session.
        EXPECT_EQ(login.filialSPPrecoDiferente, 2);
        EXPECT_EQ(sessao.filialSPPrecoDiferente, 2);
        EXPECT_DOUBLE_EQ(sessao.PorcPromotor, 2.5);
        EXPECT_DOUBLE_EQ(sessao.PorcComissaoSubordinada, 0.75);
        EXPECT_EQ(sessao.ValidaClienteEstadoTabelaPreco, 1);
        EXPECT_EQ(sessao.PermiteIsentarCustoPromotor, 1);
        EXPECT_DOUBLE_EQ(sessao.ManterPorcentagemFrete, 3.5);
        EXPECT_EQ(sessao.UFRep, "SC");
        EXPECT_DOUBLE_EQ(sessao.PedidoMinimo, 300.5);
        EXPECT_EQ(sessao.GeraTabelaZFM, 1);
        EXPECT_EQ(sessao.PermiteFreteFobCliente, 1);  // one carrier, although the column says 0
        EXPECT_EQ(sessao.versaoAtual, "1.357");
        EXPECT_EQ(sessao.tbRep.value("email").toString(), "ana@x.com");
        EXPECT_EQ(login.Label4->text(), "Versão 1.357");
        EXPECT_EQ(pasta.le("Usuario.txt").trimmed(), "ANA@x.com");
    }
    // A second representative in a separate Sessao shows that every value is read from that
    // representative's own row rather than carried over.
    Sessao bruno;
    TFormLogin login(bruno, db, pasta.dir.path());
    Mostra(login);
    Entra(login, "bruno@x.com", "Outra2");
    ASSERT_EQ(bruno.codigoRep, 2);
    EXPECT_EQ(bruno.PermiteFreteFobCliente, 0);  // no carrier, although the column says 1
    EXPECT_EQ(bruno.UFRep, "PR");
    EXPECT_TRUE(recorder.entries.isEmpty());
}

TEST_F(LoginTest, InactiveRepresentativeEndsTheProgramWithAnEmptySession)
{
    TFormLogin login(sessao, db, pasta.dir.path());
    Mostra(login);
    // The right password of an inactive representative ends the dialog as Inativo: hidden, with an
    // empty session and no saved e-mail.
    Entra(login, "carlos@x.com", "Inativo3");
    ASSERT_EQ(recorder.entries.size(), 1);
    EXPECT_EQ(recorder.entries[0].text, "Este usuário não esta ativo!");
    EXPECT_EQ(recorder.entries[0].caption, "Erro de Login");
    EXPECT_EQ(recorder.entries[0].icon, MsgIcon::None);
    EXPECT_EQ(login.saida(), TFormLogin::Saida::Inativo);
    EXPECT_FALSE(login.isVisible());
    EXPECT_EQ(sessao.codigoRep, 0);
    EXPECT_FALSE(pasta.existe("Usuario.txt"));

    // a wrong password of the inactive one says nothing about it
    recorder.clear();
    TFormLogin again(sessao, db, pasta.dir.path());
    Mostra(again);
    Entra(again, "carlos@x.com", "errada");
    EXPECT_EQ(recorder.last(), "E-mail ou Senha inválidos!");
}

// The client's account at head office may read every column of representante but the hash;
// the login still tells right, wrong and inactive apart.
TEST_F(LoginTest, AnAccountThatCannotReadTheHashesLogsIn)
{
    // Creates a database user that may read every column of representante except senha, by
    // building the column list from information_schema into a GRANT and running it. It also gets
    // confere_senha and the two other tables the login reads.
    const QString usuario = QStringLiteral("l_") + order->name();
    const QString conta = QStringLiteral("'%1'@'%'").arg(usuario);
    // The account name sits inside a quoted string in the CONCAT, so its quotes are doubled:
    // 'l_x'@'%' becomes ''l_x''@''%''.
    runSqlAsRoot(QStringLiteral(
        "CREATE USER %1 IDENTIFIED BY 'sem-hash';"
        "SELECT CONCAT('GRANT SELECT (', GROUP_CONCAT('`', column_name, '`'), ') ON `%2`.representante TO %3')"
        "  INTO @g FROM information_schema.columns"
        "  WHERE table_schema = '%2' AND table_name = 'representante' AND column_name <> 'senha';"
        "EXECUTE IMMEDIATE @g;"
        "GRANT EXECUTE ON FUNCTION `%2`.confere_senha TO %1;"
        "GRANT SELECT ON `%2`.config TO %1;"
        "GRANT SELECT ON `%2`.PessoaRepresentanteTransportadora TO %1;")
                     .arg(conta, order->name(), QString(conta).replace(u'\'', QStringLiteral("''"))));
    // Drops the user when the test ends, even on an early ASSERT return, so a later run can create
    // it again.
    struct Remove {
        QString conta;
        ~Remove() { runSqlAsRoot(QStringLiteral("DROP USER IF EXISTS %1").arg(conta)); }
    } remove{conta};
    ConnectionProfile perfil = order->profile();
    perfil.user = usuario;
    perfil.password = QStringLiteral("sem-hash");
    Database restrita("LoginTestRestrita");
    restrita.setProfile(perfil);

    // Proves the account really cannot read the hash, so the successful login below must come
    // through confere_senha and not through reading senha.
    EXPECT_THROW(restrita.scalar("SELECT senha FROM representante WHERE id = 1"), DbError);

    struct Case {
        const char* email;
        const char* senha;
        const char* mensagem;  // nullptr = logged in
    };
    const Case cases[] = {
        {"ANA@x.com", "Segredo1", nullptr},
        {"ana@x.com", "Segredo2", "E-mail ou Senha inválidos!"},
        {"carlos@x.com", "Inativo3", "Este usuário não esta ativo!"},
        {"carlos@x.com", "Inativo4", "E-mail ou Senha inválidos!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.email) + " " + c.senha);
        recorder.clear();
        Sessao s;
        TFormLogin login(s, restrita, pasta.dir.path());
        Mostra(login);
        Entra(login, c.email, c.senha);
        if (!c.mensagem) {
            EXPECT_TRUE(recorder.entries.isEmpty()) << recorder.texts().join('\n').toStdString();
            EXPECT_EQ(login.saida(), TFormLogin::Saida::Logado);
            EXPECT_EQ(s.codigoRep, 1);
            EXPECT_EQ(s.PedidoMinimo, 300.5);
            EXPECT_EQ(s.PermiteFreteFobCliente, 1);
            EXPECT_EQ(s.tbRep.value("email").toString(), "ana@x.com");
            // The session row holds only the columns this account can read.
            EXPECT_FALSE(s.tbRep.contains("senha"));
        } else {
            EXPECT_EQ(recorder.texts(), QStringList{c.mensagem});
            EXPECT_EQ(s.codigoRep, 0);
        }
    }
}

TEST_F(LoginTest, ClosingWithoutALoginIsRefusedButSairLeaves)
{
    TFormLogin login(sessao, db, pasta.dir.path());
    Mostra(login);
    // Neither close() nor Escape hides the dialog; only BitBtn2 ends it, as Sair and without a
    // message.
    login.close();
    EXPECT_TRUE(login.isVisible());
    QTest::keyClick(&login, Qt::Key_Escape);
    EXPECT_TRUE(login.isVisible());
    QTest::mouseClick(login.BitBtn2, Qt::LeftButton);
    EXPECT_FALSE(login.isVisible());
    EXPECT_EQ(login.saida(), TFormLogin::Saida::Sair);
    EXPECT_TRUE(recorder.entries.isEmpty());
}

TEST_F(LoginTest, SavedEmailFillsTheBoxAndMovesToThePassword)
{
    // Surrounding spaces, CRLF endings and a second line: only the first line, trimmed, fills the
    // e-mail box, and focus moves straight on to the password.
    pasta.escreve("Usuario.txt", "  bruno@x.com  \r\nsecond line\r\n");
    {
        TFormLogin login(sessao, db, pasta.dir.path());
        Mostra(login);
        EXPECT_EQ(login.EdEmail->text(), "bruno@x.com");
        EXPECT_EQ(QApplication::focusWidget(), login.EdSenha);
        // with the keyboard conventions, Enter moves on to "Entrar" and then presses it
        TTeclado teclado;
        teclado.instala();
        QTest::keyClicks(login.EdSenha, "Outra2");
        QTest::keyClick(login.EdSenha, Qt::Key_Return);
        // Return in the password box only moves focus on; the login happens when Return is pressed
        // on BitBtn1.
        EXPECT_EQ(sessao.codigoRep, 0);
        EXPECT_EQ(QApplication::focusWidget(), login.BitBtn1);
        QTest::keyClick(login.BitBtn1, Qt::Key_Return);
        EXPECT_EQ(sessao.codigoRep, 2);
    }
    // When the first line is empty, the box stays empty even though a later line holds an address,
    // and nothing is reported.
    pasta.escreve("Usuario.txt", "\nana@x.com\n");
    TFormLogin login(sessao, db, pasta.dir.path());
    Mostra(login);
    EXPECT_TRUE(login.EdEmail->text().isEmpty());
    EXPECT_TRUE(recorder.entries.isEmpty());
}

TEST_F(LoginTest, WindowSizeFromConfigIni)
{
    {
        TFormLogin login(sessao, db, pasta.dir.path());
        // Without Config.ini the dialog is 480 by 200.
        EXPECT_EQ(login.size(), QSize(480, 200));
    }
    {
        // Each QSettings lives in its own scope so that its values are written out when it is
        // destroyed, before the next dialog reads the file.
        QSettings ini(pasta.arquivo("Config.ini"), QSettings::IniFormat);
        ini.setValue("Login/Width", 640);
        ini.setValue("Login/Height", 320);
    }
    {
        TFormLogin login(sessao, db, pasta.dir.path());
        EXPECT_EQ(login.size(), QSize(640, 320));
    }
    {
        QSettings ini(pasta.arquivo("Config.ini"), QSettings::IniFormat);
        ini.setValue("Login/Width", 0);
    }
    TFormLogin login(sessao, db, pasta.dir.path());
    // A width of 0 sends the whole size back to the default: 480 by 200, even though Height 320 is
    // still in the file.
    EXPECT_EQ(login.size(), QSize(480, 200));
}

TEST_F(LoginTest, ServerErrorKeepsTheDialogOpen)
{
    Database offline("LoginTestOffline");
    offline.setProfile(unreachableProfile(order->profile()));
    TFormLogin login(sessao, offline, pasta.dir.path());
    Mostra(login);
    Entra(login, "ana@x.com", "Segredo1");
    // The single message starts with the fixed text and carries extra detail after it, while the
    // dialog stays open for another try.
    ASSERT_EQ(recorder.entries.size(), 1);
    EXPECT_TRUE(recorder.last().startsWith("Falha ao conectar no Servidor."));
    EXPECT_GT(recorder.last().size(), QString("Falha ao conectar no Servidor.").size());
    EXPECT_TRUE(login.isVisible());
    EXPECT_EQ(sessao.codigoRep, 0);
}

TEST_F(LoginTest, VersionDecidesBetweenSessionAndUpdate)
{
    StubHttpServer http([](const StubHttpServer::Request&) {
        StubHttpServer::Response r;
        // Without an announced length the dialog has nothing to download and stays on the update
        // page.
        r.announceLength = false;  // nothing to download
        return r;
    });
    // A program folder built with the stub's base URL; the update request goes to that URL
    // followed by the new executable's name.
    PastaPrograma comUrl(http.baseUrl() + "/instalador/");

    // equal: no request at all
    {
        // With the server's version equal to the program's, the login fills the session and the
        // stub receives nothing.
        TFormLogin login(sessao, db, comUrl.dir.path());
        Mostra(login);
        Entra(login, "ana@x.com", "Segredo1");
        EXPECT_EQ(sessao.codigoRep, 1);
        EXPECT_TRUE(http.requests.isEmpty());
    }

    // any difference, older included, starts the update and leaves the session empty
    db.execute("UPDATE config SET versao_desktop = '1.356'");
    Sessao outra;
    TFormLogin login(outra, db, comUrl.dir.path());
    Mostra(login);
    Entra(login, "ana@x.com", "Segredo1");
    // The version is put back before any ASSERT, so an early return cannot leave the database at
    // 1.356 for later tests.
    db.execute("UPDATE config SET versao_desktop = '1.357'");
    ASSERT_EQ(recorder.entries.size(), 1);
    EXPECT_EQ(recorder.entries[0].text, "Seu sistema será atualizado automaticamente!\rNão feche o sistema enquanto atualiza!");
    EXPECT_EQ(recorder.entries[0].caption, "Atenção");
    EXPECT_EQ(recorder.entries[0].icon, MsgIcon::Information);
    EXPECT_EQ(login.PageControl1->currentWidget(), login.TabSheet2);
    EXPECT_TRUE(login.isVisible());  // no size announced: stays on the update page
    EXPECT_TRUE(login.isEnabled());
    EXPECT_EQ(outra.codigoRep, 0);
    // The update makes one HEAD request for the new executable's name under /instalador/ and
    // leaves codigoRep at 0.
    ASSERT_EQ(http.requests.size(), 1);
    EXPECT_EQ(http.requests[0].method, "HEAD");
    EXPECT_EQ(http.requests[0].path, "/instalador/" + NomeExecutavelNovo().toUtf8());

    // back on the page "Login", a second try that cannot reach the server drops the row
    // found before: closing is refused again
    login.PageControl1->setCurrentWidget(login.TabSheet1);
    // Switching db to an unreachable profile and closing its open connection makes the next click
    // reconnect and fail; the real profile is restored right after that click.
    db.setProfile(unreachableProfile(order->profile()));
    db.close();
    recorder.clear();
    QTest::mouseClick(login.BitBtn1, Qt::LeftButton);
    db.setProfile(order->profile());
    ASSERT_EQ(recorder.entries.size(), 1);
    EXPECT_TRUE(recorder.last().startsWith("Falha ao conectar no Servidor.")) << recorder.last().toStdString();
    login.close();
    EXPECT_TRUE(login.isVisible());

    // and the user leaves
    QTest::mouseClick(login.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(login.saida(), TFormLogin::Saida::Sair);
}

TEST_F(LoginTest, BackupsGoAtStartAndWhenThePasswordGetsFocus)
{
    // Creating the dialog removes the previous executable and the partial new one but keeps the
    // current executable.
    pasta.escreve(NomeExecutavelAnterior(), "old");
    pasta.escreve(NomeExecutavelNovo(), "partial");
    pasta.escreve(NomeExecutavel(), "current");
    TFormLogin login(sessao, db, pasta.dir.path());
    EXPECT_FALSE(pasta.existe(NomeExecutavelAnterior()));
    EXPECT_FALSE(pasta.existe(NomeExecutavelNovo()));
    EXPECT_TRUE(pasta.existe(NomeExecutavel()));

    Mostra(login);
    login.EdEmail->setFocus();
    // Focusing the password again removes a backup that has reappeared; processEvents lets the
    // focus handling run before the check.
    pasta.escreve(NomeExecutavelAnterior(), "old");
    login.EdSenha->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(pasta.existe(NomeExecutavelAnterior()));
    EXPECT_TRUE(recorder.entries.isEmpty());

    // A backup that cannot go is reported once; the window coming back active after the
    // message box is not a new entry into the box.
    login.EdEmail->setFocus();
    // A folder with content in the backup's place makes its removal fail, which must produce
    // exactly one message.
    ASSERT_TRUE(QDir(pasta.dir.path()).mkpath(NomeExecutavelAnterior() + "/preso"));
    login.EdSenha->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(recorder.entries.size(), 1);
    EXPECT_TRUE(recorder.last().startsWith("Erro Função Excluir Vortan Backups " + NomeExecutavelAnterior()))
        << recorder.last().toStdString();
    // A focus-in with ActiveWindowFocusReason is what the password box gets when the window is
    // reactivated after the box closes; it must not retry the removal and report again.
    QFocusEvent reativada(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(login.EdSenha, &reativada);
    EXPECT_EQ(recorder.entries.size(), 1);
}

// Tab goes round the boxes and buttons; the pages change with Ctrl+Tab.
TEST_F(LoginTest, TabSkipsThePageTabsAndCtrlTabChangesThePage)
{
    TFormLogin login(sessao, db, pasta.dir.path());
    Mostra(login);
    QStringList paradas;
    // Four Tab presses from the initial focus record five stops, and the fifth shows the order
    // wrapping back to EdEmail.
    for (int i = 0; i < 4; ++i) {
        paradas << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    paradas << QApplication::focusWidget()->objectName();
    EXPECT_EQ(paradas, QStringList({"EdEmail", "EdSenha", "BitBtn1", "BitBtn2", "EdEmail"}));
    // Ctrl+Tab moves to TabSheet2, and the first page is set back afterwards.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(login.PageControl1->currentWidget(), login.TabSheet2);
    login.PageControl1->setCurrentWidget(login.TabSheet1);
}
