#include "GridSearch.h"
#include "TestDatabase.h"
#include "Udm.h"
#include "Unit_SelectExtractor.h"

#include <gtest/gtest.h>

// Run by no_backslash_escapes.sh against a server whose own mode holds NO_BACKSLASH_ESCAPES:
// each session drops it, so the server reads a backslash in a literal as the binding and
// the SQL cutters do.
class SessionModeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.setProfile(schema.profile());
        db.afterConnect = MyConnection1AfterConnect;
    }

    TestDatabase schema{"empty"};
    Database db{"SessionModeTest"};
};

TEST_F(SessionModeTest, BackslashesInLiteralsMeanWhatTheClientMeans)
{
    ASSERT_TRUE(db.scalar("SELECT @@GLOBAL.sql_mode").toString().contains("NO_BACKSLASH_ESCAPES"))
        << "the server must be started with NO_BACKSLASH_ESCAPES";
    EXPECT_FALSE(db.scalar("SELECT @@SESSION.sql_mode").toString().contains("NO_BACKSLASH_ESCAPES"));

    for (const char* valor : {"x\\' ORDER BY 1 #", "abc\\", "\\\\%", "a\"b'c"})
        EXPECT_EQ(db.scalar("SELECT :x", {{"x", QString::fromUtf8(valor)}}).toString(), QString::fromUtf8(valor));

    db.execute("CREATE TABLE t (nome VARCHAR(40))");
    db.execute("INSERT INTO t VALUES (:a), (:b), (:c)", {{"a", "x' ORDER BY 1 #"}, {"b", "ab\\c"}, {"c", "abc"}});

    // The cutter finds the statement's own ORDER BY past a quote escaped with a backslash.
    const QString sql = "SELECT nome FROM t WHERE nome <> 'x\\' ORDER BY 1 #' ORDER BY nome";
    TSQLSelectExtractor extractor;
    EXPECT_EQ(extractor.GetOrderByClause(sql, true).trimmed(), "ORDER BY nome");
    QSqlQuery q = db.query(sql);
    QStringList nomes;
    while (q.next())
        nomes << q.value(0).toString();
    nomes.sort();
    EXPECT_EQ(nomes, QStringList({"ab\\c", "abc"}));

    // A typed backslash is searched as itself.
    TSearchParam p;
    p.Operador = "LIKE%";
    p.DataType = TFieldType::ftString;
    BuildSearchValue(p, QStringLiteral("ab\\"), [this](const QVariant& v) { return db.literal(v); },
                     SearchValueSource::User);
    EXPECT_EQ(db.scalar("SELECT GROUP_CONCAT(nome) FROM t WHERE nome LIKE " + p.TextoPesquisado).toString(), "ab\\c");
}
