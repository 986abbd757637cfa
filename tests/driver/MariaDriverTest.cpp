/*
 * Checks, against a live server, how the MariaDriver SQL driver behaves through the program's
 * Database wrapper and through plain QSqlQuery. The tests cover which driver the program's
 * connections load, the Qt types that columns come back as, row navigation, affected-row counts,
 * insert ids and multi-statement batches, how server errors surface, and how an installed waiter
 * takes part in waiting for the server. gtest builds a fresh fixture for each test, and SetUp
 * gives the shared connection the profile of the schema named "empty" before the test body runs,
 * so each test creates its own tables. Tests that install a waiter remove it again through a scope
 * guard.
 */
#include "Database.h"
#include "MariaDriver.h"
#include "TestDatabase.h"
#include "Udm.h"
#include "UdmE.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

namespace {
class MariaDriverTest : public ::testing::Test {
protected:
    // SetUp runs before each test body, so every statement the tests send through db goes to the
    // fixture's own schema.
    void SetUp() override { db.setProfile(schema.profile()); }

    // Declared before db, so the schema is built first and is destroyed only after the connection
    // that uses it.
    TestDatabase schema{"empty"};
    Database db{"MariaDriverTest"};
};
}  // namespace

TEST_F(MariaDriverTest, EveryConnectionOfTheProgramUsesOurDriver)
{
    Tdm dm;
    Tdme dme;
    // One connection is taken from each of the two module objects. Both the driver name the handle
    // reports and, through qobject_cast, the driver object itself are checked.
    for (Database* c : {&dm.MyConnection1, &dme.ConExt}) {
        c->setProfile(schema.profile());
        c->open();
        EXPECT_EQ(c->handle().driverName(), QString::fromLatin1(MariaDriver::kName));
        EXPECT_NE(qobject_cast<MariaDriver*>(c->handle().driver()), nullptr);
    }
}

// Each column comes back with the type and value the program has always read.
TEST_F(MariaDriverTest, ValuesKeepTheirTypes)
{
    // One column per type under test; n is left NULL to check how a NULL is typed.
    db.execute("CREATE TABLE v (i INT, u INT UNSIGNED, t TINYINT, s SMALLINT, b BIGINT, ub BIGINT UNSIGNED, "
               "d DECIMAL(12,4), f DOUBLE, dt DATE, ts DATETIME, tm TIME, c VARCHAR(20), x TEXT, bl BLOB, "
               "vb VARBINARY(4), y YEAR, n INT)");
    // The VARCHAR value is bound as :c rather than written in the SQL, so the non-ASCII text
    // passes through parameter binding.
    db.execute("INSERT INTO v VALUES (-7, 4000000000, -3, 300, -9000000000, 18000000000000000000, 1234.5678, 0.1, "
               "'2024-02-29', '2024-01-31 23:59:58', '-100:00:01', :c, 'memo', X'00FF', X'0102', 2024, NULL)",
               {{"c", QString::fromUtf8("ação")}});
    QSqlQuery q = db.query("SELECT * FROM v");
    ASSERT_TRUE(q.next());
    struct Caso {
        const char* coluna;
        QMetaType::Type tipo;  // of the column
        QVariant valor;        // and the value's own type
    };
    // Worked ranges: 4000000000 is above INT's signed maximum, so u needs UInt;
    // 18000000000000000000 is above the signed 64-bit maximum of about 9.22e18, so ub only fits
    // ULongLong. The TIME value '-100:00:01' is negative and past 24 hours, so it is expected as a
    // QString rather than a QTime.
    const Caso casos[] = {
        {"i", QMetaType::Int, -7},
        {"u", QMetaType::UInt, 4000000000u},
        {"t", QMetaType::Char, -3},
        {"s", QMetaType::Short, 300},
        {"b", QMetaType::LongLong, qlonglong(-9000000000)},
        {"ub", QMetaType::ULongLong, qulonglong(18000000000000000000ull)},
        {"d", QMetaType::Double, 1234.5678},
        {"f", QMetaType::Double, 0.1},
        {"dt", QMetaType::QDate, QDate(2024, 2, 29)},
        {"ts", QMetaType::QDateTime, QDateTime(QDate(2024, 1, 31), QTime(23, 59, 58))},
        {"tm", QMetaType::QString, "-100:00:01"},
        {"c", QMetaType::QString, QString::fromUtf8("ação")},
        {"x", QMetaType::QString, "memo"},
        {"bl", QMetaType::QByteArray, QByteArray("\x00\xff", 2)},
        {"vb", QMetaType::QByteArray, QByteArray("\x01\x02", 2)},
        {"y", QMetaType::Int, 2024},
    };
    const QSqlRecord rec = q.record();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.coluna);
        // Compares the record's field metadata, which can differ from the value's own type; t's
        // field is Char while its value, -3, is an int literal.
        EXPECT_EQ(rec.field(c.coluna).metaType().id(), int(c.tipo));
        const QVariant v = q.value(c.coluna);
        // The expected QVariant's own type is taken from the literal, so 4000000000u, qlonglong
        // and qulonglong are deliberate.
        EXPECT_EQ(v.typeId(), c.valor.typeId());
        EXPECT_EQ(v, c.valor);
    }
    // Small integers are read as int, as they always were.
    EXPECT_EQ(q.value("t").typeId(), int(QMetaType::Int));
    // A NULL keeps its column's type; TEXT columns tell their native type to the row model.
    EXPECT_TRUE(q.value("n").isNull());
    // The NULL still carries Int, the type of column n, rather than an invalid type.
    EXPECT_EQ(q.value("n").typeId(), int(QMetaType::Int));
    EXPECT_EQ(rec.field("x").typeID(), 252);
    // The driver reports a row count for a SELECT, and after the only row next() finds nothing.
    EXPECT_EQ(q.size(), 1);
    EXPECT_FALSE(q.next());
}

TEST_F(MariaDriverTest, RowsWalkForwardAndSeek)
{
    db.execute("CREATE TABLE r (id INT PRIMARY KEY)");
    db.execute("INSERT INTO r VALUES (1), (2), (3), (4)");
    QSqlQuery q = db.query("SELECT id FROM r ORDER BY id");
    QList<int> lidos;
    while (q.next())
        lidos << q.value(0).toInt();
    EXPECT_EQ(lidos, (QList<int>{1, 2, 3, 4}));
    // Seeks are zero-based: index 1 is the second row, id 2.
    ASSERT_TRUE(q.seek(1));
    EXPECT_EQ(q.value(0).toInt(), 2);
    ASSERT_TRUE(q.last());
    EXPECT_EQ(q.value(0).toInt(), 4);
    ASSERT_TRUE(q.first());
    EXPECT_EQ(q.value(0).toInt(), 1);
    // Four rows occupy indices 0 to 3, so seeking to 4 must fail.
    EXPECT_FALSE(q.seek(4));
}

TEST_F(MariaDriverTest, AffectedRowsInsertIdsAndBatches)
{
    db.execute("CREATE TABLE a (id INT AUTO_INCREMENT PRIMARY KEY, n INT)");
    QSqlQuery ins = db.query("INSERT INTO a (n) VALUES (1), (2), (3)");
    EXPECT_EQ(ins.numRowsAffected(), 3);
    // For a multi-row INSERT, the reported id is the first generated one, 1, not the last, 3.
    EXPECT_EQ(ins.lastInsertId().toLongLong(), 1);
    // Only rows with n = 2 and n = 3 match, so 2 rows are affected.
    EXPECT_EQ(db.execute("UPDATE a SET n = 9 WHERE n >= 2"), 2);
    EXPECT_EQ(db.execute("UPDATE a SET n = 9 WHERE n >= 2"), 0) << "unchanged rows are not affected";

    const quint64 before = db.statementCount();
    QSqlQuery batch = db.query("INSERT INTO a (n) VALUES (5); SELECT n FROM a ORDER BY id; DELETE FROM a WHERE n = 9");
    // The three statements sent together count as one statement for statementCount.
    EXPECT_EQ(db.statementCount(), before + 1);
    EXPECT_EQ(batch.numRowsAffected(), 1);
    // Ids 1 to 3 are already used, so the batch's insert gets 4.
    EXPECT_EQ(batch.lastInsertId().toLongLong(), 4);
    ASSERT_TRUE(batch.nextResult());
    QList<int> ns;
    while (batch.next())
        ns << batch.value(0).toInt();
    // Ordered by id: row 1 keeps n = 1, rows 2 and 3 were set to 9, and row 4 holds the new 5.
    EXPECT_EQ(ns, (QList<int>{1, 9, 9, 5}));
    ASSERT_TRUE(batch.nextResult());
    // The DELETE removes the two rows with n = 9, leaving 1 and 5, which the count below confirms.
    EXPECT_EQ(batch.numRowsAffected(), 2);
    EXPECT_FALSE(batch.nextResult());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM a").toInt(), 2);
}

// A batch whose later statement fails is a failure, not a success with the rest dropped.
TEST_F(MariaDriverTest, ServerErrorsCarryCodeAndTextAlsoLaterInABatch)
{
    db.execute("CREATE TABLE e (id INT PRIMARY KEY)");
    // The first case fails inside a single statement; the second fails only in the batch's second
    // statement, and both must throw DbError with the same native code.
    for (const char* sql : {"INSERT INTO e VALUES (1), (1)", "INSERT INTO e VALUES (2); INSERT INTO e VALUES (2)"}) {
        SCOPED_TRACE(sql);
        try {
            db.execute(sql);
            FAIL() << "the duplicate key must fail";
        } catch (const DbError& e) {
            EXPECT_EQ(e.nativeCode(), 1062);
            EXPECT_TRUE(e.text().startsWith("Registro duplicado")) << e.what();
        }
    }
    try {
        db.execute("SELECT * FROM nada");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.nativeCode(), 1146);
    }
    EXPECT_EQ(db.scalar("SELECT 1").toInt(), 1) << "the connection stays in step after a failed batch";
}

// The installed waiter takes the waits of the thread that installed it, told what the
// connection does; a connection of another thread keeps the blocking wait.
TEST_F(MariaDriverTest, TheWaiterServesOnlyItsOwnThread)
{
    QStringList vistos;
    // Records what each wait describes and then delegates to mariaBlockingWait, so the query still
    // completes normally.
    MariaDriver::setWaiter([&](const MariaWaitRequest& r) {
        vistos << r.what;
        return mariaBlockingWait(r);
    });
    // Clears the waiter on every exit from the test, including a thrown exception, so it does not
    // stay installed for later tests.
    const auto remove = qScopeGuard([] { MariaDriver::setWaiter({}); });

    int daOutra = 0;
    // A separate Database with its own connection name runs on another thread. The SLEEP makes
    // that query wait on the server, and the result 7 proves that the query ran.
    QThread* outra = QThread::create([&] {
        Database fundo("MariaDriverTest-fundo");
        fundo.setProfile(schema.profile());
        daOutra = fundo.scalar("SELECT SLEEP(0.05) + 7").toInt();
    });
    outra->start();
    // The thread is joined before daOutra and vistos are read, because the lambda writes to them
    // by reference.
    outra->wait();
    delete outra;
    EXPECT_EQ(daOutra, 7);
    EXPECT_TRUE(vistos.isEmpty()) << vistos.join('|').toStdString();

    db.execute("CREATE TABLE w (id INT)");
    vistos.clear();
    // The same kind of waiting query, now on the installing thread, must reach the waiter with a
    // description that names table w.
    db.execute("INSERT INTO w SELECT SLEEP(0.05)");
    EXPECT_TRUE(vistos.contains(QString::fromUtf8("gravação em w"))) << vistos.join('|').toStdString();
    EXPECT_FALSE(db.waiting());
}

// The user gave up: the call fails at once as a lost connection, in the user's words.
TEST_F(MariaDriverTest, ACancelledWaitEndsTheCallAsALostConnection)
{
    // Opened before the cancelling waiter is installed, so only the query's own wait meets it.
    db.open();
    MariaDriver::setWaiter([](const MariaWaitRequest&) { return kMariaWaitCancelled; });
    const auto remove = qScopeGuard([] { MariaDriver::setWaiter({}); });
    // A plain QSqlQuery reports the failure through lastError, instead of through the DbError that
    // Database throws.
    QSqlQuery q(db.handle());
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_FALSE(q.exec("SELECT SLEEP(5)"));
    // Under 1000 ms against a 5 s SLEEP shows that the call did not wait for the server.
    EXPECT_LT(relogio.elapsed(), 1000);
    EXPECT_EQ(q.lastError().nativeErrorCode(), QStringLiteral("2013"));
    EXPECT_EQ(q.lastError().databaseText(), QString::fromUtf8("Espera pelo servidor cancelada pelo usuário."));
    // The driver keeps a record that its wait was cancelled, readable after the failed exec.
    EXPECT_TRUE(qobject_cast<MariaDriver*>(db.handle().driver())->cancelled());
}
