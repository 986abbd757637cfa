/*
 * Checks how Tdm's main connection behaves when its server session is killed from a second
 * connection. A statement outside a transaction reconnects and runs again. A transaction fails
 * with nothing committed. The ContConexao counter counts the losses while the link stays down, and
 * from the seventh loss on each one raises a warning. Each test gets a new "empty" schema with
 * table t, a Tdm whose MyConnection1 uses that schema, a separate killer connection and a recorder
 * of messages.
 */
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "Udm.h"

#include <gtest/gtest.h>

namespace {
class ConnectionLossTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both connections use the same schema; table t is created through the main connection, so
        // it is open before any kill.
        dm.MyConnection1.setProfile(schema.profile());
        killer.setProfile(schema.profile());
        dm.MyConnection1.execute("CREATE TABLE t (id INT PRIMARY KEY)");
    }

    // Ends the main connection's session from a second session, as a dropped link would.
    void killMain()
    {
        // The server's id for the main session, read before it is killed.
        const qint64 id = dm.MyConnection1.serverConnectionId();
        killer.execute("KILL CONNECTION :id", {{"id", id}});
    }

    TestDatabase schema{"empty"};
    Tdm dm;
    Database killer{"killer"};
    MessageRecorder messages;
};
}  // namespace

TEST_F(ConnectionLossTest, ReconnectsAndReRunsAStatementOutsideATransaction)
{
    // The counter starts at 3 so the test can show that a successful reconnect sets it back to 0.
    dm.ContConexao = 3;
    killMain();
    EXPECT_EQ(dm.MyConnection1.scalar("SELECT COUNT(*) FROM t").toInt(), 0);
    EXPECT_EQ(dm.ContConexao, 0) << "a recovered connection resets the counter";
    EXPECT_TRUE(messages.entries.isEmpty());
    EXPECT_FALSE(dm.MyConnection1.scalar("SELECT @@SESSION.sql_mode").toString().contains("ONLY_FULL_GROUP_BY"))
        << "the reconnect runs the after-connect step again";
}

TEST_F(ConnectionLossTest, SeventhLossWhileTheLinkStaysDownWarnsAndKeepsWarning)
{
    dm.MyConnection1.open();
    killMain();
    // After the kill the profile points where nothing answers, so every reconnect attempt fails.
    dm.MyConnection1.setProfile(unreachableProfile(schema.profile()));
    // the statement that meets the loss, then every statement that finds the link still down
    for (int loss = 1; loss <= 8; ++loss) {
        EXPECT_THROW(dm.MyConnection1.query("SELECT 1"), DbError) << loss;
        // Losses 1 to 6 only raise the counter. From loss 7 the counter stays at 6 and each loss
        // adds one warning, so loss 8 leaves 2 entries.
        if (loss <= 6) {
            EXPECT_EQ(dm.ContConexao, loss);
            EXPECT_TRUE(messages.entries.isEmpty()) << loss;
        } else {
            EXPECT_EQ(dm.ContConexao, 6);
            ASSERT_EQ(messages.entries.size(), loss - 6);
            EXPECT_EQ(messages.last(), QString::fromUtf8(Tdm::kMsgConexaoFalhando));
            EXPECT_EQ(messages.entries.last().caption, QString::fromUtf8("Atenção"));
        }
    }
}

TEST_F(ConnectionLossTest, LinkBackBeforeTheSeventhLossResetsTheCounter)
{
    dm.MyConnection1.open();
    killMain();
    dm.MyConnection1.setProfile(unreachableProfile(schema.profile()));
    for (int loss = 1; loss <= 5; ++loss)
        EXPECT_THROW(dm.MyConnection1.query("SELECT 1"), DbError);
    EXPECT_EQ(dm.ContConexao, 5);

    // With the real profile back, the next statement reconnects.
    dm.MyConnection1.setProfile(schema.profile());
    EXPECT_EQ(dm.MyConnection1.scalar("SELECT COUNT(*) FROM t").toInt(), 0);
    EXPECT_EQ(dm.ContConexao, 0);
    EXPECT_TRUE(messages.entries.isEmpty());
}

TEST_F(ConnectionLossTest, LossInsideATransactionCommitsNothing)
{
    Database& db = dm.MyConnection1;
    try {
        Transaction tx(db);
        db.execute("INSERT INTO t VALUES (1)");
        killMain();
        // This statement meets the killed session.
        db.execute("INSERT INTO t VALUES (2)");
        tx.commit();
        FAIL() << "the transaction must fail";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.connectionLost()) << e.what();
    }
    // The count is read through killer, a different session, so it shows only rows that were
    // actually committed.
    EXPECT_EQ(killer.scalar("SELECT COUNT(*) FROM t").toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t").toInt(), 0) << "the connection is usable again";
}

// A COMMIT cut off is settled by the statement that proves it: not found, it was undone (the
// order tests cover the found case, the server wait tests the unanswerable one).
TEST_F(ConnectionLossTest, ACommitCutOffWhoseProofFindsNothingWasUndone)
{
    Database& db = dm.MyConnection1;
    const QString prova = QStringLiteral("SELECT COUNT(*) FROM t WHERE id = :i");
    {
        Transaction tx(db);
        db.execute("INSERT INTO t VALUES (1)");
        killMain();
        try {
            // The commit is given a proof query and its parameter. When the proof finds no row
            // with id 1, the commit is reported as undone.
            tx.commit(prova, {{"i", 1}});
            FAIL() << "the session and its insert are gone";
        } catch (const DbError& e) {
            EXPECT_EQ(e.text(), QString::fromUtf8("A conexão com o servidor foi perdida; a transação foi desfeita."));
        }
    }
    // The count is taken after tx has left scope.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t").toInt(), 0);
}
