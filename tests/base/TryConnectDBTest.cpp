#include "Settings.h"
#include "TestDatabase.h"
#include "UdmE.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

namespace {
// Writes a settings file whose back-office sections point at the test server or at
// addresses where nothing listens (the server binds 127.0.0.1 only).
class TryConnectDBTest : public ::testing::Test {
protected:
    void configure(const QString& first, const QString& second, const QString& internal = "127.0.0.9")
    {
        const QString path = dir.filePath("vortan.ini");
        QSettings s(path, QSettings::IniFormat);
        for (const QString section : {"erp", "legacy"}) {
            writeProfile(s, section, (section == "erp" ? erp : legacy).profile());
            s.setValue(section + "/first_host", first);
            s.setValue(section + "/second_host", second);
            s.setValue(section + "/internal_host", internal);
            s.setValue(section + "/external_host", "127.0.0.9");
            s.setValue(section + "/internal_port", erp.profile().port);
            s.setValue(section + "/connect_timeout", 2);
        }
        // The marker is only named here; a test that wants it creates the file itself.
        s.setValue("markers/local", dir.filePath("Arquivo.txt"));
        s.sync();
        // Runs after sync, so the file on disk already holds every key.
        Settings::load(path);
    }

    QTemporaryDir dir;
    TestDatabase erp{"empty"};
    TestDatabase legacy{"empty"};
};
}  // namespace

TEST_F(TryConnectDBTest, FallsBackToTheSecondHost)
{
    configure("127.0.0.2", "127.0.0.1");
    Tdme me;
    QString msg = "stale";
    EXPECT_TRUE(me.TryConnectDB(msg, 1));
    EXPECT_TRUE(msg.isEmpty());
    EXPECT_EQ(me.ConExt.scalar("SELECT DATABASE()").toString(), erp.name());

    // Changing only the selector makes the next TryConnectDB use the legacy section.
    me.VerSistema = TVerSistema::vsCaixa;
    EXPECT_TRUE(me.TryConnectDB(msg, 1));
    EXPECT_EQ(me.ConExt.scalar("SELECT DATABASE()").toString(), legacy.name());
}

TEST_F(TryConnectDBTest, GaranteSistemaReconnectsOnlyForTheOtherSystem)
{
    configure("127.0.0.1", "127.0.0.1");
    Tdme me;
    QString msg;
    me.VerSistema = TVerSistema::vsCaixa;
    ASSERT_TRUE(me.TryConnectDB(msg, 1));
    me.VerSistema = TVerSistema::vsErpVortan;  // a screen set the selector back without connecting

    // GaranteSistema goes by the database the connection really serves, not by VerSistema, so it
    // reconnects even though the selector already says ERP.
    ASSERT_TRUE(me.GaranteSistema(TVerSistema::vsErpVortan, msg));
    EXPECT_EQ(me.ConExt.scalar("SELECT DATABASE()").toString(), erp.name());
    EXPECT_EQ(me.Conectado(), TVerSistema::vsErpVortan);

    // The difference of one is the SELECT DATABASE() itself: a second GaranteSistema for the
    // system already connected sends nothing to the server.
    const quint64 antes = me.ConExt.statementCount();
    ASSERT_TRUE(me.GaranteSistema(TVerSistema::vsErpVortan, msg));
    EXPECT_EQ(me.ConExt.scalar("SELECT DATABASE()").toString(), erp.name());
    EXPECT_EQ(me.ConExt.statementCount() - antes, 1u) << "no reconnect when already on the ERP";

    ASSERT_TRUE(me.GaranteSistema(TVerSistema::vsCaixa, msg));
    EXPECT_EQ(me.VerSistema, TVerSistema::vsCaixa);
    EXPECT_EQ(me.ConExt.scalar("SELECT DATABASE()").toString(), legacy.name());
}

TEST_F(TryConnectDBTest, BothHostsDownReportsWhichServerAndHost)
{
    configure("127.0.0.2", "127.0.0.3");
    Tdme me;
    // The implicit connection, before any TryConnectDB, goes to the ERP's external address.
    try {
        me.ConExt.query("SELECT 1");
        FAIL() << "nothing listens on the external address";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().startsWith(QString::fromUtf8("Não foi possível conectar ao servidor do ERP (127.0.0.9, ")))
            << e.what();
    }
    // Pairs each selector value with the server name its failure message must carry.
    const std::pair<TVerSistema, const char*> sistemas[] = {{TVerSistema::vsErpVortan, "do ERP"},
                                                            {TVerSistema::vsCaixa, "do sistema antigo"}};
    for (const auto& [sistema, servidor] : sistemas) {
        me.VerSistema = sistema;
        QString msg;
        EXPECT_FALSE(me.TryConnectDB(msg, 1));
        // The second host is the last one tried.
        const QString inicio = QString::fromUtf8("Erro função TryConnectDB: Não foi possível conectar ao servidor %1 "
                                                 "(127.0.0.3, porta %2): ")
                                   .arg(QString::fromUtf8(servidor))
                                   .arg(me.ConExt.profile().port);
        EXPECT_TRUE(msg.startsWith(inicio)) << msg.toStdString();
        EXPECT_GT(msg.size(), inicio.size()) << "the driver's text follows";
    }
}

TEST_F(TryConnectDBTest, MarkerBesideTheExecutableSelectsTheInternalAddress)
{
    // Only the internal address answers, so both systems connecting under both second arguments
    // shows the local marker made them skip the first and second hosts.
    configure("127.0.0.2", "127.0.0.3", "127.0.0.1");
    QFile marker(dir.filePath("Arquivo.txt"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    Tdme me;
    QString msg;
    for (const TVerSistema vs : {TVerSistema::vsErpVortan, TVerSistema::vsCaixa}) {
        me.VerSistema = vs;
        EXPECT_TRUE(me.TryConnectDB(msg, 1)) << msg.toStdString();
        EXPECT_TRUE(me.TryConnectDB(msg, 2)) << msg.toStdString();
    }
}

TEST_F(TryConnectDBTest, GlobalMarkerChoosesTheAddressOfTheImplicitConnection)
{
    configure("127.0.0.2", "127.0.0.3", "127.0.0.1");  // external host: 127.0.0.9, nothing there
    {
        // The block's QSettings is destroyed at its end, which writes these keys before any Tdme
        // is built.
        QSettings s(Settings::path(), QSettings::IniFormat);
        s.setValue("markers/global", dir.filePath("global.txt"));
        s.setValue("erp/port", 1);  // the internal address goes with the internal port
    }
    {
        // Scoped, so this Tdme is gone before the marker exists and a fresh one is built below.
        Tdme me;
        EXPECT_THROW(me.ConExt.query("SELECT 1"), DbError) << "without the marker: the external address";
    }
    QFile marker(dir.filePath("global.txt"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    Tdme me;
    EXPECT_EQ(me.ConExt.scalar("SELECT DATABASE()").toString(), erp.name());
}
