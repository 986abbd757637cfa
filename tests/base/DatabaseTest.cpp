/*
 * Checks the Database wrapper against a live "empty" schema. Named parameters are bound as values
 * whatever their text, while text inside quotes, backticks and comments is left unbound. The test
 * also covers how bind writes each value type into SQL, the session sql_mode set by
 * MyConnection1AfterConnect, the Transaction guard, and the wording of errors: SQL errors,
 * duplicate rows and unreachable servers. Each test starts with table t, which has an
 * auto-increment id and a text column s.
 */
#include "Database.h"
#include "MessageRecorder.h"
#include "QtPrinters.h"
#include "Settings.h"
#include "TestDatabase.h"
#include "Udm.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QSettings>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace {
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.setProfile(schema.profile());
        db.execute("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, s VARCHAR(200))");
    }

    TestDatabase schema{"empty"};
    Database db{"DatabaseTest"};
};
}  // namespace

TEST_F(DatabaseTest, HostileTextStaysAValue)
{
    // The values cover quotes, backslashes, wildcards, a NUL byte, multi-byte text, control
    // characters and a token that looks like a parameter.
    const QStringList values{
        "O'Brien",
        "a' OR '1'='1",
        "ends in a backslash\\",
        "\\' OR 1=1 -- ",
        "%",
        "_",
        QString::fromUtf8("nul\0byte", 8),
        QString::fromUtf8("ação ñ 漢字 😀"),
        "\"double\" `back` #hash /* c */",
        "line\r\nbreak \x1a",
        ":i inside",
    };
    for (const QString& v : values) {
        // statementCount must rise by exactly one, so each value travels inside the single INSERT.
        const quint64 before = db.statementCount();
        db.execute("INSERT INTO t (s) VALUES (:s)", {{"s", v}});
        EXPECT_EQ(db.statementCount(), before + 1) << v.toStdString();
        // LAST_INSERT_ID on the same connection gives the id of the row just inserted.
        const QVariant id = db.scalar("SELECT LAST_INSERT_ID()");
        EXPECT_EQ(db.scalar("SELECT s FROM t WHERE id = :i", {{"i", id}}).toString(), v) << v.toStdString();
        // Looking the row up with the same parameter must find exactly one row.
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t WHERE s = :s", {{"s", v}}).toInt(), 1) << v.toStdString();
    }
    // a pattern character is matched literally with =, as a wildcard only under LIKE
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t WHERE s = :s", {{"s", "a%"}}).toInt(), 0);
    // Every inserted row is present, with none lost or duplicated.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t").toInt(), values.size());
}

TEST_F(DatabaseTest, ParametersRepeatAndLiteralsAreLeftAlone)
{
    // :x is used three times. ':x' in quotes, `:x` in backticks and :z in the trailing comment are
    // not parameters, so no value for z is needed.
    QSqlQuery q = db.query("SELECT :x AS a, ':x' AS b, :x + :y AS c, `:x` FROM (SELECT 1 AS `:x`) d -- :z\n",
                           {{"x", 2.5}, {"y", 1}});
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value("a").toDouble(), 2.5);
    EXPECT_EQ(q.value("b").toString(), ":x");
    // :x + :y is 2.5 + 1 = 3.5.
    EXPECT_DOUBLE_EQ(q.value("c").toDouble(), 3.5);

    // bind returns the finished SQL: a date as a quoted ISO date, a null QVariant as NULL and true
    // as 1.
    EXPECT_EQ(db.bind("SELECT :d, :n, :b", {{"d", QDate(2024, 2, 29)}, {"n", QVariant()}, {"b", true}}),
              "SELECT '2024-02-29', NULL, 1");
    // Doubles are written with full round-trip precision, so 0.1 + 0.2 stays 0.30000000000000004
    // instead of 0.3.
    EXPECT_EQ(db.bind("SELECT :v", {{"v", 0.1 + 0.2}}), "SELECT 0.30000000000000004");
    // A parameter without a value throws rather than leaving :missing in the SQL.
    EXPECT_THROW(db.bind("SELECT :missing", {{"x", 1}}), DbError);
    // a backslash-escaped quote does not end the literal: the parameter after it is still bound
    EXPECT_EQ(db.bind("SELECT 'O\\'Brien', :x", {{"x", 1}}), "SELECT 'O\\'Brien', 1");
}

TEST_F(DatabaseTest, SessionDropsOnlyFullGroupByAndLeavesTheServerAlone)
{
    Database main("SqlMode");
    main.setProfile(schema.profile());
    main.afterConnect = MyConnection1AfterConnect;
    main.open();
    // Opening sends exactly one statement, the after-connect step.
    EXPECT_EQ(main.statementCount(), 1u) << "connecting costs one statement";
    EXPECT_FALSE(main.scalar("SELECT @@SESSION.sql_mode").toString().contains("ONLY_FULL_GROUP_BY"));
    // the test server runs with the mode on, as head office's does
    EXPECT_TRUE(main.scalar("SELECT @@GLOBAL.sql_mode").toString().contains("ONLY_FULL_GROUP_BY"));
    main.execute("INSERT INTO t (s) VALUES ('a'), ('a'), ('b')");
    // id is neither grouped nor aggregated, a query the global mode checked below would refuse.
    // The two 'a' rows form the first group.
    QSqlQuery grouped = main.query("SELECT id, s, COUNT(*) AS n FROM t GROUP BY s ORDER BY s");
    ASSERT_TRUE(grouped.next());
    EXPECT_EQ(grouped.value("n").toInt(), 2);
}

TEST_F(DatabaseTest, TransactionGuardCommitsOrRollsBack)
{
    {
        Transaction tx(db);
        db.execute("INSERT INTO t (s) VALUES ('kept')");
        tx.commit();
    }
    {
        Transaction tx(db);
        db.execute("INSERT INTO t (s) VALUES ('dropped')");
        // a nested START TRANSACTION would commit 'dropped' behind the guard's back
        EXPECT_THROW(Transaction nested(db), DbError);
        EXPECT_TRUE(db.inTransaction());
    }
    // The first guard leaves scope without commit, which rolls back 'dropped'.
    EXPECT_EQ(db.scalar("SELECT GROUP_CONCAT(s) FROM t").toString(), "kept");
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(DatabaseTest, SqlErrorCarriesTheServersText)
{
    try {
        db.query("SELECT nothing FROM t");
        FAIL() << "expected an error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains("nothing")) << e.what();
        EXPECT_FALSE(e.connectionLost());
    }
}

TEST_F(DatabaseTest, ADuplicateIsRefusedWithoutTheIndexName)
{
    db.execute("CREATE TABLE d (rep INT, codigo INT, UNIQUE KEY ux_d_rep_codigo (rep, codigo))");
    db.execute("INSERT INTO d VALUES (7, 503)");
    try {
        db.execute("INSERT INTO d VALUES (7, 503)");
        FAIL() << "the second row must be refused";
    } catch (const DbError& e) {
        // 1062 is MySQL's duplicate-entry error code.
        EXPECT_EQ(e.nativeCode(), 1062);
        // The text keeps the duplicated key values and drops the index name.
        EXPECT_EQ(e.text(), "Registro duplicado ('7-503')");
    }
    // The same refusal raised without a server, as the rows held in memory do.
    EXPECT_EQ(DbError("Duplicate entry '7-503-0' for key 'ux_temp_itens_rep_produto_bonif'", 1062).text(),
              "Registro duplicado ('7-503-0')");
    // Errors with other codes, such as 1060, keep the driver's text unchanged.
    EXPECT_EQ(DbError("Duplicate column name 'x'", 1060).text(), "Duplicate column name 'x'");
}

// A connection that cannot be made names the server and its address before the driver's words,
// when a lost link finds the server gone on the reconnect and when connecting anew.
TEST_F(DatabaseTest, AConnectionThatCannotBeMadeNamesTheServerAndHost)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("vortan.ini");
    {
        QSettings s(path, QSettings::IniFormat);
        writeProfile(s, "main", schema.profile());
    }
    // Settings is loaded from a file that holds schema's profile under "main" before Tdm is built,
    // so the module's connection starts on the test schema.
    Settings::load(path);
    Tdm modulo;
    Database& principal = modulo.MyConnection1;
    const qint64 id = principal.serverConnectionId();
    const ConnectionProfile fora = unreachableProfile(principal.profile());
    principal.setProfile(fora);
    // The profile is switched to an unreachable one, then the live session is killed from db, so
    // the next statement finds the link lost and its reconnect fails.
    db.execute("KILL CONNECTION :id", {{"id", id}});
    // The expected prefix names the unreachable profile's host and port.
    const QString inicio = QString::fromUtf8("Não foi possível conectar ao servidor principal (127.0.0.2, porta %1): ")
                               .arg(fora.port);
    try {
        principal.query("SELECT 1");
        FAIL() << "the reconnect cannot reach the server";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().startsWith(inicio)) << e.what();
        EXPECT_TRUE(e.connectionLost()) << "still a lost connection for the callers that retry";
    }

    // A close and then a fresh open must fail with the same prefix.
    principal.close();
    try {
        principal.open();
        FAIL() << "nothing listens there";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().startsWith(inicio)) << e.what();
        EXPECT_GT(e.text().size(), inicio.size()) << "the driver's text follows";
    }
}
