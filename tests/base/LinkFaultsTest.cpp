#include "LatencyProxy.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "Udm.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {
class LinkFaultsTest : public ::testing::Test {
protected:
    void SetUp() override { dm.MyConnection1.setProfile(schema.profile()); }

    // The order connection through `proxy`, failing a statement after `seconds` without an answer.
    ConnectionProfile through(const LatencyProxy& proxy, int seconds = 2) const
    {
        ConnectionProfile p = schema.profile();
        p.port = proxy.port();
        p.readTimeoutSeconds = p.writeTimeoutSeconds = seconds;
        return p;
    }

    TestDatabase schema{"empty"};
    Tdm dm;
    MessageRecorder messages;
};

QString serverCa() { return qEnvironmentVariable("VORTAN_TEST_DB_SSL_CA"); }

// Sessions the server authenticated on `database` since `since`, from its general log.
int loginsOn(Database& root, const QString& database, const QDateTime& since)
{
    return root
        .scalar("SELECT COUNT(*) FROM mysql.general_log WHERE command_type = 'Connect' AND event_time >= :t "
                "AND argument LIKE :d",
                {{"t", since}, {"d", QStringLiteral("% on %1 %").arg(database)}})
        .toInt();
}
}  // namespace

TEST_F(LinkFaultsTest, StalledLinkFailsTheConnectWithinTheTimeout)
{
    const LatencyProxy proxy(schema.profile().host, quint16(schema.profile().port), 0, LatencyProxy::Mode::Stall);
    dm.MyConnection1.setProfile(through(proxy));
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(dm.MyConnection1.open(), DbError);
    EXPECT_LT(clock.elapsed(), 2000 + 3000);
    EXPECT_FALSE(dm.MyConnection1.isOpen());
}

// A statement without an answer in time is a lost connection that is not sent again: inside a
// transaction nothing of it is committed, and the next statement reconnects.
TEST_F(LinkFaultsTest, TimedOutStatementFailsItsTransactionAndIsNotRunAgain)
{
    Database& db = dm.MyConnection1;
    ConnectionProfile p = schema.profile();
    p.readTimeoutSeconds = 2;
    db.setProfile(p);
    db.execute("CREATE TABLE t (id INT PRIMARY KEY)");
    QElapsedTimer clock;
    try {
        Transaction tx(db);
        db.execute("INSERT INTO t VALUES (1)");
        clock.start();
        db.scalar("SELECT SLEEP(20)");
        tx.commit();
        FAIL() << "the statement must time out";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.connectionLost()) << e.what();
        EXPECT_TRUE(e.text().startsWith(QString::fromUtf8("O servidor não respondeu em 2 s"))) << e.what();
    }
    EXPECT_LT(clock.elapsed(), 2000 + 1500) << "sent once, not re-run after a reconnect";
    EXPECT_EQ(dm.ContConexao, 1);
    EXPECT_FALSE(db.inTransaction());

    Database other("other");
    other.setProfile(schema.profile());
    EXPECT_EQ(other.scalar("SELECT COUNT(*) FROM t").toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t").toInt(), 0) << "the next statement reconnects";
    EXPECT_EQ(dm.ContConexao, 0);
    EXPECT_TRUE(messages.entries.isEmpty());
}

// Someone in the middle hides the server's TLS: the client stops before any of the login
// reaches the relay, so the relay never holds an authenticated session.
TEST_F(LinkFaultsTest, RequiredTlsRefusesAPlainSessionBeforeTheLogin)
{
    Database root("root");
    root.setProfile(schema.profile());
    root.execute("SET GLOBAL log_output = 'TABLE'");
    root.execute("SET GLOBAL general_log = 1");
    const auto semLog = qScopeGuard([&] { root.execute("SET GLOBAL general_log = 0"); });
    const QDateTime inicio = root.scalar("SELECT NOW() - INTERVAL 1 SECOND").toDateTime();

    QTemporaryDir dir;
    const QString ca = serverCa().isEmpty() ? dir.filePath("ca.pem") : serverCa();
    if (serverCa().isEmpty()) {
        QFile f(ca);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const LatencyProxy proxy(schema.profile().host, quint16(schema.profile().port), 0, LatencyProxy::Mode::StripTls);
    ConnectionProfile p = through(proxy, 10);
    p.sslRequired = true;
    p.sslCa = ca;
    dm.MyConnection1.setProfile(p);
    try {
        dm.MyConnection1.open();
        FAIL() << "a plain session must be refused";
    } catch (const DbError& e) {
        EXPECT_EQ(e.text(), QString::fromUtf8("Conexão recusada: o servidor %1:%2 não aceitou criptografia (ssl=required).")
                                .arg(p.host)
                                .arg(p.port));
    }
    EXPECT_FALSE(dm.MyConnection1.isOpen());
    EXPECT_EQ(dm.MyConnection1.statementCount(), 0u);
    EXPECT_EQ(loginsOn(root, schema.name(), inicio), 0) << "the login went through the relay";

    // The same through a relay that leaves TLS alone: the log does see that login.
    const LatencyProxy honesto(schema.profile().host, quint16(schema.profile().port), 0);
    p.port = honesto.port();
    if (!serverCa().isEmpty()) {
        dm.MyConnection1.setProfile(p);
        dm.MyConnection1.open();
        EXPECT_EQ(loginsOn(root, schema.name(), inicio), 1);
    }
}

// The certificate names 127.0.0.1 and localhost: the same server reached by another name is
// refused unless the host check is turned off by choice.
TEST_F(LinkFaultsTest, RequiredTlsChecksTheHostNameInTheCertificate)
{
    ASSERT_FALSE(serverCa().isEmpty()) << "the test server has no TLS (VORTAN_TEST_DB_SSL_CA unset)";
    ConnectionProfile p = schema.profile();
    p.sslRequired = true;
    p.sslCa = serverCa();
    p.host = QStringLiteral("127.1");
    Database& db = dm.MyConnection1;
    db.setProfile(p);
    try {
        db.open();
        FAIL() << "a certificate for another host must be refused";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().startsWith(
            QString::fromUtf8("Conexão recusada: o certificado do servidor 127.1:%1 não foi aceito").arg(p.port)))
            << e.what();
    }
    EXPECT_FALSE(db.isOpen());

    p.sslVerifyHost = false;
    db.setProfile(p);
    db.open();
    EXPECT_TRUE(db.isOpen());
}

TEST_F(LinkFaultsTest, RequiredTlsEncryptsAndChecksTheServerCertificate)
{
    ASSERT_FALSE(serverCa().isEmpty()) << "the test server has no TLS (VORTAN_TEST_DB_SSL_CA unset)";
    ConnectionProfile p = schema.profile();
    p.sslRequired = true;
    p.sslCa = serverCa();
    p.sslCert = qEnvironmentVariable("VORTAN_TEST_DB_SSL_CERT");
    p.sslKey = qEnvironmentVariable("VORTAN_TEST_DB_SSL_KEY");
    Database& db = dm.MyConnection1;
    db.setProfile(p);
    db.open();
    EXPECT_EQ(db.statementCount(), 1u) << "the check rides on the after-connect statement";
    QSqlQuery q = db.query("SHOW STATUS LIKE 'Ssl_cipher'");
    ASSERT_TRUE(q.next());
    EXPECT_FALSE(q.value(1).toString().isEmpty());
    EXPECT_FALSE(db.scalar("SELECT @@SESSION.sql_mode").toString().contains("ONLY_FULL_GROUP_BY"));
    db.close();

    // A certificate signed by another CA is refused.
    QTemporaryDir dir;
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=outra",
                              "-keyout", dir.filePath("k.pem"), "-out", dir.filePath("ca.pem")});
    ASSERT_TRUE(openssl.waitForFinished(60000) && openssl.exitCode() == 0);
    p.sslCa = dir.filePath("ca.pem");
    db.setProfile(p);
    EXPECT_THROW(db.open(), DbError);
    EXPECT_FALSE(db.isOpen());
}

// A reconnect inside an action waits reconnect_timeout, not the first connect's long timeout:
// here the server's address answers the TCP handshake and then says nothing.
TEST_F(LinkFaultsTest, AReconnectWaitsTheReconnectTimeoutOnly)
{
    auto proxy = std::make_unique<LatencyProxy>(schema.profile().host, quint16(schema.profile().port), 0);
    const quint16 porta = proxy->port();
    ConnectionProfile p = through(*proxy, 30);
    p.connectTimeoutSeconds = 30;
    p.reconnectTimeoutSeconds = 1;
    Database& db = dm.MyConnection1;
    db.setProfile(p);
    db.open();
    proxy.reset();
    QTcpServer mudo;  // never accepts: the kernel completes the handshake, nobody greets
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost, porta));

    QElapsedTimer clock;
    clock.start();
    try {
        db.scalar("SELECT 1");
        FAIL() << "the server is gone";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.connectionLost()) << e.what();
    }
    EXPECT_LT(clock.elapsed(), 1000 + 1500);
    EXPECT_EQ(dm.ContConexao, 1);
}
