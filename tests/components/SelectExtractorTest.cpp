/*
 * Tests TSQLSelectExtractor, which cuts a SELECT statement into its field list and clauses, strips
 * comments and extra blanks, and finds a field in the list. Options passed to a single
 * ExtractSelect call apply only to that call, and Options() still returns the defaults afterwards.
 * SetSimpleOptions ignores parentheses, so a sub-query's FROM ends the field list;
 * SetRobustOptions skips parentheses, quoted literals and comments.
 */
#include "Unit_SelectExtractor.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(SelectExtractor, FailuresAndTheirMessages)
{
    TSQLSelectExtractor x;
    // Empty input fails with a message of its own and leaves FieldsList as an empty optional.
    TSelectExtractionResult r = x.ExtractSelect("");
    EXPECT_FALSE(r.Success);
    EXPECT_EQ(r.ErrorMessage, QString::fromUtf8("SQL está vazio"));
    EXPECT_FALSE(r.FieldsList.has_value());

    r = x.ExtractSelect("UPDATE t SET a = 1");
    EXPECT_FALSE(r.Success);
    EXPECT_EQ(r.ErrorMessage, QString::fromUtf8("Não é um comando SELECT válido"));
    EXPECT_FALSE(r.FieldsList.has_value());
    // For a statement that is not a SELECT, the getters return an empty string or list instead of
    // an error.
    EXPECT_EQ(x.GetSelectClause("UPDATE t SET a = 1"), "");
    EXPECT_TRUE(x.GetFieldsList("UPDATE t SET a = 1").isEmpty());

    // lower case is recognised unless the comparison is case-sensitive
    EXPECT_EQ(x.ExtractSelect("select a from t").SelectClause, "select a");
    TSelectExtractionOptions cs;
    cs.CaseSensitive = true;
    r = x.ExtractSelect("select a from t", cs);
    EXPECT_FALSE(r.Success);
    EXPECT_EQ(r.ErrorMessage, QString::fromUtf8("Não é um comando SELECT válido"));
    // the options of one call never outlive it
    EXPECT_FALSE(x.Options().CaseSensitive);
}

TEST(SelectExtractor, SelectClauseFieldsAndList)
{
    TSQLSelectExtractor x;
    TSelectExtractionResult r = x.ExtractSelect("SELECT a, b FROM t WHERE x = 1");
    ASSERT_TRUE(r.Success);
    EXPECT_EQ(r.ErrorMessage, "");
    EXPECT_EQ(r.SelectClause, "SELECT a, b");
    // With the default IncludeSelectKeyword, FieldsOnly keeps the SELECT word; compare the "a, b"
    // result just below.
    EXPECT_EQ(r.FieldsOnly, "SELECT a, b");
    EXPECT_EQ(*r.FieldsList, QStringList({"a", "b"}));
    // OriginalSQL holds the statement passed to the last call.
    EXPECT_EQ(x.OriginalSQL(), "SELECT a, b FROM t WHERE x = 1");

    TSelectExtractionOptions o;
    o.IncludeSelectKeyword = false;
    r = x.ExtractSelect("SELECT a, b FROM t WHERE x = 1", o);
    EXPECT_EQ(r.FieldsOnly, "a, b");
    EXPECT_EQ(*r.FieldsList, QStringList({"a", "b"}));
    EXPECT_EQ(x.GetSelectFields("SELECT a, b FROM t"), "a, b");
    EXPECT_TRUE(x.Options().IncludeSelectKeyword);
}

TEST(SelectExtractor, SubqueriesLiteralsAndComments)
{
    struct Case {
        const char* sql;
        bool simple;
        const char* selectClause;
        QStringList fields;
    };
    // Robust cases: commas inside parentheses or quotes do not split fields, a doubled quote stays
    // inside one literal, a line comment runs to the line break, a block comment leaves a blank
    // behind ("a , b"), FROMAGE is not the keyword, and with no FROM the whole statement is the
    // clause.
    const Case cases[] = {
        {"SELECT a, (SELECT max(b) FROM u) AS m FROM t", false, "SELECT a, (SELECT max(b) FROM u) AS m",
         {"a", "(SELECT max(b) FROM u) AS m"}},
        // without sub-query handling the FROM inside the parentheses is taken
        {"SELECT a, (SELECT max(b) FROM u) AS m FROM t", true, "SELECT a, (SELECT max(b)", {"a", "(SELECT max(b)"}},
        {"SELECT 'x FROM y' AS s, b FROM t", false, "SELECT 'x FROM y' AS s, b", {"'x FROM y' AS s", "b"}},
        {"SELECT 'it''s, FROM' AS s FROM t", false, "SELECT 'it''s, FROM' AS s", {"'it''s, FROM' AS s"}},
        // the server reads a backslash as escaping the next character, a quote included
        {"SELECT 'it\\'s, FROM', 'x\\\\' AS s FROM t", false, "SELECT 'it\\'s, FROM', 'x\\\\' AS s",
         {"'it\\'s, FROM'", "'x\\\\' AS s"}},
        {"SELECT a --comment\r\nFROM t", false, "SELECT a", {"a"}},
        {"SELECT a /* FROM x */, b FROM t", false, "SELECT a , b", {"a", "b"}},
        {"SELECT concat(a, ',', b) c, d FROM t", false, "SELECT concat(a, ',', b) c, d", {"concat(a, ',', b) c", "d"}},
        {"SELECT a FROMAGE FROM t", false, "SELECT a FROMAGE", {"a FROMAGE"}},
        {"SELECT a", false, "SELECT a", {"a"}},
    };
    for (const Case& c : cases) {
        // A fresh extractor for each case, so no case inherits another's options.
        TSQLSelectExtractor x;
        if (c.simple)
            x.SetSimpleOptions();
        else
            x.SetRobustOptions();
        const TSelectExtractionResult r = x.ExtractSelect(c.sql);
        ASSERT_TRUE(r.Success) << c.sql;
        EXPECT_EQ(r.SelectClause, c.selectClause) << c.sql;
        EXPECT_EQ(*r.FieldsList, c.fields) << c.sql;
    }
}

TEST(SelectExtractor, CleaningCollapsesBlanksBeforeLineBreaks)
{
    TSQLSelectExtractor x;
    // the line feed that survives the comment becomes a blank after the collapse
    EXPECT_EQ(x.CleanSQL("  SELECT  a --c\r\nFROM   t  "), "SELECT a  FROM t");
    // Comment markers inside single or double quotes are text, not comments.
    EXPECT_EQ(x.CleanSQL("SELECT '--x' , \"/*y*/\" FROM t"), "SELECT '--x' , \"/*y*/\" FROM t");
    // The backslash escapes the quote, so the literal goes on past \' and "--x" stays inside it.
    EXPECT_EQ(x.CleanSQL("SELECT '\\' --x' FROM t"), "SELECT '\\' --x' FROM t");
    // A tab is neither collapsed nor turned into a space.
    EXPECT_EQ(x.CleanSQL("SELECT a\tFROM t"), "SELECT a\tFROM t");
    // An unclosed block comment removes everything after it, and the blank left in front is
    // trimmed.
    EXPECT_EQ(x.CleanSQL("SELECT a /* open"), "SELECT a");
}

TEST(SelectExtractor, ClauseGetters)
{
    struct Case {
        const char* what;
        const char* sql;
        bool rw;
        const char* expected;
    };
    // rw true keeps the clause keyword and false returns only its body. A nested ORDER BY in
    // parentheses or inside a literal does not end WHERE; HAVING and LIMIT do. A bare WHERE gives
    // "". GetFromClause returns the body without FROM, joins and derived tables included, and
    // stops at WHERE or GROUP BY.
    const Case cases[] = {
        {"where", "SELECT * FROM t WHERE a = 1 ORDER BY b", true, "WHERE a = 1"},
        {"where", "SELECT * FROM t WHERE a = 1 ORDER BY b", false, "a = 1"},
        {"where", "SELECT * FROM t ORDER BY b", true, ""},
        {"where", "SELECT * FROM t WHERE a IN (SELECT x FROM u ORDER BY x) ORDER BY b", true,
         "WHERE a IN (SELECT x FROM u ORDER BY x)"},
        {"where", "SELECT * FROM t WHERE a = 'x ORDER BY y' GROUP BY a", true, "WHERE a = 'x ORDER BY y'"},
        {"where", "SELECT * FROM t WHERE a = '\\') GROUP BY b' ORDER BY c", true, "WHERE a = '\\') GROUP BY b'"},
        {"group", "SELECT * FROM t WHERE a = '\\') GROUP BY b' ORDER BY c", true, ""},
        {"where", "SELECT * FROM t WHERE a = 1 HAVING x LIMIT 3", true, "WHERE a = 1"},
        {"where", "SELECT * FROM t WHERE", true, ""},
        {"order", "SELECT * FROM t ORDER BY b DESC LIMIT 10", true, "ORDER BY b DESC"},
        {"order", "SELECT * FROM t order by b", false, "b"},
        {"order", "SELECT * FROM t", true, ""},
        {"from", "SELECT * FROM t a LEFT JOIN u b ON b.id = a.id WHERE a.x = 1", false, "t a LEFT JOIN u b ON b.id = a.id"},
        {"from", "SELECT * FROM (SELECT x FROM u WHERE y = 1) d GROUP BY x", false, "(SELECT x FROM u WHERE y = 1) d"},
        {"from", "SELECT 1", false, ""},
        {"group", "SELECT a, COUNT(*) FROM t GROUP BY a ORDER BY a", true, "GROUP BY a"},
        {"group", "SELECT a, COUNT(*) FROM t GROUP BY a HAVING COUNT(*) > 1", false, "a"},
        // any LIMIT ends it, also inside a word
        {"group", "SELECT a FROM t GROUP BY a, LIMITE", true, "GROUP BY a,"},
        {"group", "SELECT a FROM t", true, ""},
        {"selfrom", "SELECT a FROM t WHERE b = 2", false, "SELECT a FROM t"},
        {"selfrom", "DELETE FROM t", false, ""},
    };
    for (const Case& c : cases) {
        TSQLSelectExtractor x;
        x.SetRobustOptions();
        // Any name other than the four tested here selects GetSelectAndFromClause.
        const QString what = c.what;
        QString got;
        if (what == "where")
            got = x.GetWhereClause(c.sql, c.rw);
        else if (what == "order")
            got = x.GetOrderByClause(c.sql, c.rw);
        else if (what == "from")
            got = x.GetFromClause(c.sql);
        else if (what == "group")
            got = x.GetGroupByClause(c.sql, c.rw);
        else
            got = x.GetSelectAndFromClause(c.sql);
        EXPECT_EQ(got, c.expected) << c.what << ": " << c.sql;
    }
}

TEST(SelectExtractor, FindFieldOnList)
{
    struct Case {
        const char* sql;
        const char* sought;
        bool found;
        const char* alias;
        const char* name;
        const char* nick;
        const char* complete;
    };
    // A field with AS answers only to its alias, so "nome" is not found; matching ignores case and
    // returns the alias as written. "*" and "a.*" match any name, with the sought name as name and
    // nick and an empty alias. A miss empties all four outputs.
    const Case cases[] = {
        {"SELECT a.id, b.nome AS cliente FROM t a", "cliente", true, "b", "nome", "cliente", "b.nome AS cliente"},
        {"SELECT a.id, b.nome AS cliente FROM t a", "id", true, "a", "id", "id", "a.id"},
        {"SELECT a.id, b.nome AS cliente FROM t a", "nome", false, "", "", "", ""},
        {"SELECT a.id, b.nome AS cliente FROM t a", "CLIENTE", true, "b", "nome", "cliente", "b.nome AS cliente"},
        {"SELECT * FROM t", "x", true, "", "x", "x", "*"},
        {"SELECT a.* FROM t a", "x", true, "", "x", "x", "a.*"},
        {"SELECT t.VALOR_BASE FROM t", "VALOR_BASE", true, "t", "VALOR_BASE", "VALOR_BASE", "t.VALOR_BASE"},
        {"SELECT a, (SELECT MAX(x) FROM u) AS maior FROM t", "maior", true, "", "(SELECT MAX(x) FROM u)", "maior",
         "(SELECT MAX(x) FROM u) AS maior"},
        // a sub-query column without AS answers to any name
        {"SELECT (SELECT MAX(x) FROM u), a FROM t", "a", true, "", "(SELECT MAX(x) FROM u)", "",
         "(SELECT MAX(x) FROM u)"},
        {"UPDATE t SET a = 1", "a", false, "", "", "", ""},
    };
    for (const Case& c : cases) {
        TSQLSelectExtractor x;
        x.SetRobustOptions();
        // "junk" shows that each output is overwritten, even when nothing is found.
        QString alias = "junk", name = "junk", nick = "junk", complete = "junk";
        EXPECT_EQ(x.FindFieldOnList(c.sql, c.sought, alias, name, nick, complete), c.found) << c.sql << " " << c.sought;
        EXPECT_EQ(alias, c.alias) << c.sql << " " << c.sought;
        EXPECT_EQ(name, c.name) << c.sql << " " << c.sought;
        EXPECT_EQ(nick, c.nick) << c.sql << " " << c.sought;
        EXPECT_EQ(complete, c.complete) << c.sql << " " << c.sought;
    }
}

}  // namespace
