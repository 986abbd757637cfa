/*
 * Tests two separate TSQLSimpleParser classes. The grid parser cuts a statement at fixed keywords
 * tried in list order, with no awareness of parentheses or word starts, keeps the trailing blanks,
 * and takes the table and alias from the words after FROM. The lookup parser splits a list query
 * into its SELECT part and its WHERE, GROUP BY, ORDER BY and LIMIT parts, and matches a keyword
 * anywhere, even inside a word.
 */
#include "SqlSimpleParser.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const char* kStatement =
    "SELECT a.id, b.nome FROM tabela a LEFT JOIN pessoa b ON b.id = a.idpessoa WHERE a.x = 1 ORDER BY a.id LIMIT 10";

TEST(GridSimpleParser, CutsTheStatementIntoClauses)
{
    Unit_NDBGrid::TSQLSimpleParser p;
    const Unit_NDBGrid::TSQLStatment st = p.SetSQL(kStatement);
    EXPECT_EQ(st.Original, kStatement);
    // Select runs from SELECT up to WHERE, joins included, with the blank before WHERE kept; From
    // stops at the first join keyword.
    EXPECT_EQ(st.Select, "SELECT a.id, b.nome FROM tabela a LEFT JOIN pessoa b ON b.id = a.idpessoa ");
    EXPECT_EQ(st.SelectOnly, "SELECT a.id, b.nome ");
    EXPECT_EQ(st.From, "FROM tabela a");
    EXPECT_EQ(st.Where, "WHERE a.x = 1");
    EXPECT_EQ(st.GroupBy, "");
    EXPECT_EQ(st.OrderBy, "ORDER BY a.id");
    EXPECT_EQ(st.Limit, "LIMIT 10");
    EXPECT_EQ(st.TableName, "tabela");
    EXPECT_EQ(st.Alias, "a");
    // Looks the field up in the select list, ignoring case, and returns the prefix before its dot;
    // an unknown or empty name gives "".
    EXPECT_EQ(p.GetAliasFromField("nome"), "b");
    EXPECT_EQ(p.GetAliasFromField("NOME"), "b");
    EXPECT_EQ(p.GetAliasFromField("x"), "");
    EXPECT_EQ(p.GetAliasFromField(""), "");
}

TEST(GridSimpleParser, KeywordRules)
{
    struct Case {
        const char* sql;
        const char* select;
        const char* selectOnly;
        const char* from;
        const char* where;
        const char* groupBy;
        const char* orderBy;
        const char* limit;
        const char* table;
        const char* alias;
    };
    // In the NOWHERE case "WHERE " is found inside the word, so Select stops at "NO". In the AS
    // case the word after the table is taken as the alias, so "AS" is returned. A statement with
    // no FROM leaves every part empty.
    const Case cases[] = {
        // the list order decides: after FROM, LEFT is tried before INNER
        {"SELECT * FROM t a INNER JOIN u b ON b.k = a.k LEFT JOIN v c ON c.k = a.k WHERE a.z = 2",
         "SELECT * FROM t a INNER JOIN u b ON b.k = a.k LEFT JOIN v c ON c.k = a.k ", "SELECT * ",
         "FROM t a INNER JOIN u b ON b.k = a.k", "WHERE a.z = 2", "", "", "", "t", "a"},
        // no parenthesis awareness: the sub-query's WHERE is the statement's
        {"SELECT a, (SELECT max(x) FROM u WHERE u.k = 1) m FROM t", "SELECT a, (SELECT max(x) FROM u ",
         "SELECT a, (SELECT max(x) ", "FROM u", "WHERE u.k = 1) m FROM t", "", "", "", "u", ""},
        // a keyword needs a blank after it: LIMITE and a final LIMIT are not keywords
        {"SELECT id, LIMITE FROM t GROUP BY id ORDER BY id LIMIT", "SELECT id, LIMITE FROM t ",
         "SELECT id, LIMITE ", "FROM t", "", "GROUP BY id", "ORDER BY id LIMIT", "", "t", ""},
        // a word ending in WHERE is taken as the keyword
        {"SELECT * FROM t NOWHERE x = 1", "SELECT * FROM t NO", "SELECT * ", "FROM t N", "WHERE x = 1", "", "", "",
         "t", "N"},
        {"SELECT * FROM tabela AS t", "SELECT * FROM tabela AS t", "SELECT * ", "FROM tabela AS t", "", "", "", "",
         "tabela", "AS"},
        {"SELECT 1", "", "", "", "", "", "", "", "", ""},
        {"", "", "", "", "", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        Unit_NDBGrid::TSQLSimpleParser p;
        const auto st = p.SetSQL(c.sql);
        EXPECT_EQ(st.Select, c.select) << c.sql;
        EXPECT_EQ(st.SelectOnly, c.selectOnly) << c.sql;
        EXPECT_EQ(st.From, c.from) << c.sql;
        EXPECT_EQ(st.Where, c.where) << c.sql;
        EXPECT_EQ(st.GroupBy, c.groupBy) << c.sql;
        EXPECT_EQ(st.OrderBy, c.orderBy) << c.sql;
        EXPECT_EQ(st.Limit, c.limit) << c.sql;
        EXPECT_EQ(st.TableName, c.table) << c.sql;
        EXPECT_EQ(st.Alias, c.alias) << c.sql;
    }
}

TEST(GridSimpleParser, LinesAndTabsParseLikeOneLine)
{
    Unit_NDBGrid::TSQLSimpleParser one, many;
    one.SetSQL(kStatement);
    // Each CR LF pair and each tab becomes a blank, so this text splits exactly as kStatement
    // does.
    many.SetSQL("SELECT a.id, b.nome\r\nFROM tabela a\r\nLEFT JOIN pessoa b\tON b.id = a.idpessoa\r\nWHERE a.x = 1\r\n"
                "ORDER BY a.id\r\nLIMIT 10\r\n");
    EXPECT_EQ(many.statment().Select, one.statment().Select);
    EXPECT_EQ(many.statment().Where, one.statment().Where);
    EXPECT_EQ(many.statment().OrderBy, one.statment().OrderBy);
    EXPECT_EQ(many.statment().Limit, one.statment().Limit);
    EXPECT_EQ(many.statment().TableName, "tabela");
    // only CR LF pairs and tabs are normalised
    Unit_NDBGrid::TSQLSimpleParser lf;
    // setSQL only stores the text and SQL() returns it; the inner line feed stays and the final
    // one is trimmed.
    lf.setSQL("SELECT a\nFROM t\n");
    EXPECT_EQ(lf.SQL(), "SELECT a\nFROM t");
}

TEST(LookupSimpleParser, CutsTheListQuery)
{
    struct Case {
        const char* sql;
        const char* sqlClause;
        const char* select;
        const char* where;
        const char* groupBy;
        const char* orderBy;
        const char* limit;
    };
    // In the first case the blank before CR LF plus the blank the pair becomes leave two blanks at
    // the end of SqlClause. Select is the text before FROM, or the whole trimmed statement when
    // there is no FROM, and a statement that is not a SELECT gives all parts empty.
    const Case cases[] = {
        {"SELECT id, descricao FROM TabelaVersao \r\nORDER BY id DESC\r\nLIMIT 0,2", "SELECT id, descricao FROM TabelaVersao  ",
         "SELECT id, descricao", "", "", "ORDER BY id DESC", "LIMIT 0,2"},
        {"SELECT t.id, t.nome FROM t WHERE t.ativo = 1 ORDER BY t.nome", "SELECT t.id, t.nome FROM t ",
         "SELECT t.id, t.nome", "WHERE t.ativo = 1", "", "ORDER BY t.nome", ""},
        // any match counts, also inside a word
        {"SELECT id, LIMITE FROM t", "SELECT id, LIMITE FROM t", "SELECT id, LIMITE", "", "", "", "LIMITE FROM t"},
        {"SELECT 1", "", "SELECT 1", "", "", "", ""},
        {"  select a, b  ", "", "select a, b", "", "", "", ""},
        {"UPDATE x", "", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        Unit_NDBLookupComboBox::TSQLSimpleParser p;
        p.setSQL(c.sql);
        EXPECT_EQ(p.SqlClause(), c.sqlClause) << c.sql;
        EXPECT_EQ(p.Select(), c.select) << c.sql;
        EXPECT_EQ(p.Where(), c.where) << c.sql;
        EXPECT_EQ(p.GroupBy(), c.groupBy) << c.sql;
        EXPECT_EQ(p.OrderBy(), c.orderBy) << c.sql;
        EXPECT_EQ(p.Limit(), c.limit) << c.sql;
    }
}

}  // namespace
