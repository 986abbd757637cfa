#include "LatencyProxy.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "Udm.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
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

// Someone in the middle hides the server's TLS: the session would go on in the clear.
TEST_F(LinkFaultsTest, RequiredTlsRefusesAPlainSession)
{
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
        EXPECT_EQ(e.text(), QString::fromUtf8("Conexão recusada: o servidor não aceitou criptografia (ssl=required)."));
    }
    EXPECT_FALSE(dm.MyConnection1.isOpen());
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
