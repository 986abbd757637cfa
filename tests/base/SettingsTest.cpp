/*
 * Tests the INI settings. Settings::load points at a file, verifica returns an error text that is
 * empty when everything is accepted, and mainProfile and erpProfile build connection profiles from
 * the [main] and [erp] sections. Each test writes its files into its own temporary folder, mostly
 * through escreve, and expects values to come back exactly as written or as named errors.
 */
#include "Settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

// Settings files are edited by hand at head office: values must read back as typed.
TEST(SettingsTest, PasswordsReadBackAsTyped)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("vortan.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The [main] password is unquoted but contains commas, and the user is quoted because it
    // contains a semicolon. Both must come back without splitting or quotes.
    f.write("[main]\n"
            "password=ab,cd,ef\n"
            "user=\"rep;1\"\n"
            "[erp]\n"
            "password=\"x,y;z\"\n");
    f.close();
    Settings::load(path);

    const ConnectionProfile main = Settings::mainProfile();
    EXPECT_EQ(main.password, "ab,cd,ef");
    EXPECT_EQ(main.user, "rep;1");
    EXPECT_EQ(main.database, "zovodozavu_") << "a key left out takes its default";
    EXPECT_EQ(Settings::erpProfile().base.password, "x,y;z");
}

namespace {
// A new file each time: QSettings keeps a file it read until its size or time changes.
QString escreve(const QTemporaryDir& dir, const QByteArray& conteudo)
{
    // The counter is static, so it keeps counting across calls and tests: paths run vortan1.ini,
    // vortan2.ini and so on, and never repeat within one run.
    static int n = 0;
    const QString path = dir.filePath(QStringLiteral("vortan%1.ini").arg(++n));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(conteudo);
    return path;
}
}  // namespace

// Each bad file or value is refused at start, naming the file or the section and key.
TEST(SettingsTest, BadFilesAndValuesAreRefusedByName)
{
    QTemporaryDir dir;
    // Each case pairs file content with a message the error must contain. Since contains is a
    // substring check, short forms such as "[main] port: \"0\"" are enough.
    const struct {
        QByteArray conteudo;
        const char* mensagem;  // empty: accepted
    } casos[] = {
        {"[main]\nport=3307\nread_timeout=30\n[erp]\nssl=off\n", ""},
        {"[main]\nport=99942\n", "Configuração inválida em [main] port: \"99942\" (a porta deve ser um número de 1 a 65535)"},
        {"[main]\nport=0\n", "[main] port: \"0\""},
        {"[erp]\nport=abc\n", "[erp] port: \"abc\""},
        {"[legacy]\ninternal_port=-1\n", "[legacy] internal_port: \"-1\""},
        {"[main]\nconnect_timeout=abc\n",
         "Configuração inválida em [main] connect_timeout: \"abc\" (deve ser um número inteiro de segundos maior que zero)"},
        {"[main]\nread_timeout=0\n", "[main] read_timeout: \"0\""},
        {"[erp]\nwrite_timeout=1.5\n", "[erp] write_timeout: \"1.5\""},
        {"[main]\nread_timeout=\n", "[main] read_timeout: \"\""},
        {"[main]\nbackground_timeout=5\n", ""},
        {"[main]\nbackground_timeout=0\n", "[main] background_timeout: \"0\""},
        {"[main]\nssl=yes\n", "[main] ssl: \"yes\" (use off ou required)"},
        {"[main]\nssl=required\n", "[main] ssl_ca: \"\" (obrigatório com ssl=required)"},
        {"[main]\nssl=required\nssl_ca=nao-existe.pem\n", "[main] ssl_ca: \"nao-existe.pem\" (arquivo não encontrado"},
        {"[main]\nreconnect_timeout=0\n", "[main] reconnect_timeout: \"0\""},
        {"[erp]\nssl_verify_host=talvez\n", "[erp] ssl_verify_host: \"talvez\" (use on ou off)"},
        {"isto não é\num arquivo INI\n", "O arquivo de configuração não é um arquivo INI válido"},
        {QByteArray("\x00\x01\xff[[", 5), "O arquivo de configuração não é um arquivo INI válido"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.conteudo.toStdString());
        Settings::load(escreve(dir, c.conteudo));
        const QString erro = Settings::verifica();
        // Tests for the empty message, which marks a case that must be accepted.
        if (*c.mensagem == 0)
            EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
        else
            EXPECT_TRUE(erro.contains(QString::fromUtf8(c.mensagem))) << erro.toStdString();
    }

    // A missing file, a folder and an unreadable file each get their own message prefix.
    Settings::load(dir.filePath("nao-existe.ini"));
    EXPECT_TRUE(Settings::verifica().startsWith(QString::fromUtf8("Arquivo de configuração não encontrado: ")));
    Settings::load(dir.path());
    EXPECT_TRUE(Settings::verifica().startsWith(QString::fromUtf8("O arquivo de configuração é uma pasta: ")));
    const QString fechado = escreve(dir, "[main]\n");
    // Leaves only owner-write, taking away read permission.
    QFile::setPermissions(fechado, QFileDevice::WriteOwner);
    QFile leitura(fechado);
    // The refusal is checked only when this process itself cannot open the file.
    if (!leitura.open(QIODevice::ReadOnly)) {  // root reads it all the same
        Settings::load(fechado);
        EXPECT_TRUE(Settings::verifica().startsWith(QString::fromUtf8("Arquivo de configuração sem permissão de leitura: ")));
    }
}

// Quoted as the README says, a password reads back exactly as typed.
TEST(SettingsTest, QuotedPasswordsReadBackAsTyped)
{
    // Each password holds an INI-special character, a backslash or quote, surrounding spaces, a
    // non-ASCII letter or a leading @.
    const char* senhas[] = {"a;b", "a#b", "a=b", "a%b", "a,b", "sé", "a\\b", "a\"b", "  a b  ", "\\\\\"", "@senha"};
    QTemporaryDir dir;
    for (const char* s : senhas) {
        const QString senha = QString::fromUtf8(s);
        SCOPED_TRACE(s);
        // Between double quotes \ is written \\ and " is written \"; a leading @ is doubled.
        QString valor = senha;
        // Backslashes are escaped before quotes. Otherwise the backslash added for a quote would
        // be doubled too: a"b must become a\"b, not a\\\"b.
        valor.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        // "@senha" is written as "@@senha".
        if (valor.startsWith(u'@'))
            valor.prepend(u'@');
        Settings::load(escreve(dir, "[main]\npassword=\"" + valor.toUtf8() + "\"\n"));
        EXPECT_TRUE(Settings::verifica().isEmpty());
        EXPECT_EQ(Settings::mainProfile().password, senha);
    }
}

TEST(SettingsTest, ReconnectTimeoutAndHostCheckHaveDefaultsAndCanBeSet)
{
    QTemporaryDir dir;
    Settings::load(escreve(dir, "[main]\n"));
    // With no keys in [main], the reconnect timeout defaults to 10 and the host check is on.
    EXPECT_EQ(Settings::mainProfile().reconnectTimeoutSeconds, 10);
    EXPECT_TRUE(Settings::mainProfile().sslVerifyHost);
    Settings::load(escreve(dir, "[main]\nreconnect_timeout=4\nssl_verify_host=off\n"));
    EXPECT_EQ(Settings::mainProfile().reconnectTimeoutSeconds, 4);
    EXPECT_FALSE(Settings::mainProfile().sslVerifyHost);
}
