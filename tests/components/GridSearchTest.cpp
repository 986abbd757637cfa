/*
 * Drives NDBGridEngine through FakeGridHost, with no widget, against small pessoa and pedido
 * tables. It checks how column searches rewrite the query's statement. After a search the query's
 * SQL holds the select part, the WHERE, the GROUP BY and the ORDER BY as separate lines, and each
 * search reopens the query once. Other tests cover Esc removing conditions, filter mode,
 * title-click ordering, the record limit and programmatic searches. Tests count statements with
 * db.statementCount() and read the resulting ids row by row with ids().
 */
#include "FakeGridHost.h"
#include "MessageRecorder.h"
#include "NDBGridEngine.h"
#include "QtPrinters.h"
#include "TestDatabase.h"
#include "Udm.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

const char* kBase =
    "SELECT a.id, b.nome, a.valor, a.dt FROM pedido a LEFT JOIN pessoa b ON b.id = a.idpessoa WHERE a.status = 'E' "
    "ORDER BY a.id";
// Expected first line of a rewritten kBase: everything before WHERE, including its trailing space.
const char* kSelectPart = "SELECT a.id, b.nome, a.valor, a.dt FROM pedido a LEFT JOIN pessoa b ON b.id = a.idpessoa ";

class GridSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.setProfile(schema.profile());
        db.afterConnect = MyConnection1AfterConnect;
        db.execute("CREATE TABLE pessoa (id INT PRIMARY KEY, nome VARCHAR(60))");
        db.execute("CREATE TABLE pedido (id INT AUTO_INCREMENT PRIMARY KEY, idpessoa INT, status CHAR(1), "
                   "valor DOUBLE, dt DATE, x INT)");
        db.execute("INSERT INTO pessoa VALUES (1,'Joana'),(2,'Joaquim'),(3,'Maria'),(4,'abel'),(5,'Abner')");
        // The orders get ids 1 to 5 in this order. Only id 4 has status G and only id 3 has x = 2.
        // Ids 1 and 2 share an absolute valor of 12.5, and the expected id lists below depend on
        // these rows.
        db.execute("INSERT INTO pedido (idpessoa, status, valor, dt, x) VALUES "
                   "(1,'E',12.5,'2024-01-31',1),(2,'E',-12.5,'2024-01-15',1),(3,'E',100,'2024-02-01',2),"
                   "(4,'G',12.5,'2024-01-31',1),(5,'E',1.5,'2023-12-31',1)");
        q.Connection = &db;
        q.setObjectName("tbPedido");
        src.setDataSet(&q);
        host.ds = &q;
        grid.setDataSource(&src);
        // Searches throw unless a user id is set.
        grid.Options.UserID = 1;
    }

    // Loaded() runs after the text is set and before the query opens. Its load-time text becomes
    // the base statement, shown by BackupSQL() with a space appended.
    void load(const QString& sql)
    {
        q.SetText(sql);
        grid.Loaded();
        q.Open();
    }

    int column(const QString& field)
    {
        int i = -1;
        grid.GetIndexColumn(field, i);
        return i;
    }

    // Ids in the dataset's current row order, which is the ORDER BY of the last statement.
    QStringList ids()
    {
        QStringList out;
        for (int r = 0; r < q.RecordCount(); ++r)
            out << q.Value(r, "id").toString();
        return out;
    }

    TestDatabase schema{"empty"};
    Database db{"GridSearchTest"};
    Query q;
    DataSource src;
    FakeGridHost host;
    NDBGridEngine grid{host};
};

TEST_F(GridSearchTest, SearchRewritesTheStatementLineByLine)
{
    // One SearchColumn call. A list value carries the items of IN or the two bounds of BETWEEN.
    struct Search {
        const char* field;
        const char* op;
        QVariant value;
    };
    struct Case {
        const char* name;
        const char* sql;
        bool orderBySelected;
        QList<Search> searches;
        QStringList lines;
        QStringList ids;
    };
    // Values are typed in local form: "12,5" is read as 12.5 and "31/01/2024" as '2024-01-31'.
    // LIKE wraps the value in % on both sides and LIKE% adds one only at the end. With
    // orderBySelected the ORDER BY names the searched columns in search order, such as
    // b.nome,a.valor. Float "=" compares ABS(a.valor), so -12.5 (id 2) and 12.5 (id 1) both match
    // and come out lowest valor first. A statement without WHERE gets " WHERE" with a leading
    // space.
    const QList<Case> cases{
        {"contains", kBase, true, {{"nome", "LIKE", "jo"}},
         {kSelectPart, "WHERE a.status = 'E' and (b.nome LIKE '%jo%')", "", "ORDER BY b.nome"}, {"1", "2"}},
        {"statement order kept", kBase, false, {{"nome", "LIKE", "jo"}},
         {kSelectPart, "WHERE a.status = 'E' and (b.nome LIKE '%jo%')", "", "ORDER BY a.id"}, {"1", "2"}},
        {"no WHERE", "SELECT a.id, b.nome FROM pedido a LEFT JOIN pessoa b ON b.id = a.idpessoa ORDER BY a.id", true,
         {{"nome", "LIKE%", "ab"}},
         {"SELECT a.id, b.nome FROM pedido a LEFT JOIN pessoa b ON b.id = a.idpessoa ", " WHERE (b.nome LIKE 'ab%')", "",
          "ORDER BY b.nome"},
         {"4", "5"}},
        {"float equal ignores the sign", kBase, true, {{"valor", "=", "12,5"}},
         {kSelectPart, "WHERE a.status = 'E' and (ABS(a.valor) = 12.5)", "", "ORDER BY a.valor"}, {"2", "1"}},
        {"float greater", kBase, true, {{"valor", ">", "12,5"}},
         {kSelectPart, "WHERE a.status = 'E' and (a.valor > 12.5)", "", "ORDER BY a.valor"}, {"3"}},
        {"float thousands", kBase, true, {{"valor", "<", "1234,56"}},
         {kSelectPart, "WHERE a.status = 'E' and (a.valor < 1234.56)", "", "ORDER BY a.valor"}, {"2", "5", "1", "3"}},
        {"negative float", kBase, true, {{"valor", "<", "-1,5"}},
         {kSelectPart, "WHERE a.status = 'E' and (a.valor < -1.5)", "", "ORDER BY a.valor"}, {"2"}},
        {"date equal", kBase, true, {{"dt", "=", "31/01/2024"}},
         {kSelectPart, "WHERE a.status = 'E' and (a.dt = '2024-01-31')", "", "ORDER BY a.dt"}, {"1"}},
        {"date between", kBase, true, {{"dt", "BETWEEN", QVariantList{"01/01/2024", "31/01/2024"}}},
         {kSelectPart, "WHERE a.status = 'E' and (a.dt BETWEEN '2024-01-01' AND '2024-01-31')", "", "ORDER BY a.dt"},
         {"2", "1"}},
        // a date searched with the plain LIKE of the simple dialog still matches
        {"date like", kBase, true, {{"dt", "LIKE", "31/01/2024"}},
         {kSelectPart, "WHERE a.status = 'E' and (a.dt LIKE '%2024-01-31%')", "", "ORDER BY a.dt"}, {"1"}},
        {"integer in", kBase, true, {{"id", "IN", QVariantList{"1", "3"}}},
         {kSelectPart, "WHERE a.status = 'E' and (a.id IN (1,3))", "", "ORDER BY a.id"}, {"1", "3"}},
        {"string in", kBase, true, {{"nome", "IN", QVariantList{"x", "Maria", "Joana"}}},
         {kSelectPart, "WHERE a.status = 'E' and (b.nome IN ('x','Maria','Joana'))", "", "ORDER BY b.nome"},
         {"1", "3"}},
        // a typed parameter name is text to find, never a parameter of the statement
        {"typed parameter name", kBase, true, {{"nome", "LIKE", ":x"}},
         {kSelectPart, "WHERE a.status = 'E' and (b.nome LIKE '%:x%')", "", "ORDER BY b.nome"}, {}},
        {"typed parameter name compared", kBase, true, {{"id", "=", ":x"}},
         {kSelectPart, "WHERE a.status = 'E' and (a.id = ':x')", "", "ORDER BY a.id"}, {}},
        {"float in", kBase, true, {{"valor", "IN", QVariantList{"1,5", "100"}}},
         {kSelectPart, "WHERE a.status = 'E' and (a.valor IN (1.5,100))", "", "ORDER BY a.valor"}, {"5", "3"}},
        {"second search on a column replaces it", kBase, true, {{"nome", "LIKE", "jo"}, {"nome", "LIKE", "mar"}},
         {kSelectPart, "WHERE a.status = 'E' and (b.nome LIKE '%mar%')", "", "ORDER BY b.nome"}, {"3"}},
        {"another column adds one", kBase, true, {{"nome", "LIKE", "jo"}, {"valor", ">", "0"}},
         {kSelectPart, "WHERE a.status = 'E' and (b.nome LIKE '%jo%') and (a.valor > 0)", "", "ORDER BY b.nome,a.valor"},
         {"1"}},
        // no alias in the statement: the ORDER BY names the bare column
        {"no alias", "SELECT * FROM pessoa", true, {{"nome", "LIKE", "jo"}},
         {"SELECT * FROM pessoa", " WHERE (nome LIKE '%jo%')", "", "ORDER BY nome"}, {"1", "2"}},
        // a select list of "*" takes the FROM alias
        {"star with alias", "SELECT * FROM pedido p WHERE p.x = 1 GROUP BY p.id", true, {{"status", "=", "G"}},
         {"SELECT * FROM pedido p ", "WHERE p.x = 1 and (p.status = 'G')", "GROUP BY p.id", "ORDER BY status"}, {"4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine per case, so no search from an earlier case carries over. Clearing
        // BeforeOpen and AfterOpen drops any hooks the previous case left on the shared query.
        NDBGridEngine g{host};
        g.setDataSource(&src);
        g.Options.UserID = 1;
        g.Options.OrderByColumnSelected = c.orderBySelected;
        q.Close();
        q.BeforeOpen = nullptr;
        q.AfterOpen = nullptr;
        q.SetText(c.sql);
        g.Loaded();
        q.Open();
        for (const Search& s : c.searches) {
            int col = -1;
            ASSERT_TRUE(g.GetIndexColumn(s.field, col));
            const quint64 before = db.statementCount();
            g.SearchColumn(col, s.op, s.value, QString());
            // Each search reopens the query with exactly one statement; no extra reads are made.
            EXPECT_EQ(db.statementCount(), before + 1) << "one statement per search";
        }
        EXPECT_EQ(q.SQL, c.lines);
        EXPECT_EQ(ids(), c.ids);
    }
}

TEST_F(GridSearchTest, EscRemovesTheLastSearchedColumnThenResets)
{
    load(kBase);
    int afterClear = 0;
    grid.Options.OnAfterClearFilters = [&] { ++afterClear; };
    grid.SearchColumn(column("nome"), "LIKE", "jo", {});
    grid.SearchColumn(column("valor"), ">", "0", {});
    // Every searched column's title is highlighted in the host.
    EXPECT_EQ(host.highlighted, QSet<QString>({"nome", "valor"}));

    // The first Esc removes the valor condition and moves the selection back to nome. The ORDER BY
    // here is the statement's own a.id, since OrderByColumnSelected is not set in this fixture.
    grid.ClearLastSearch();
    EXPECT_EQ(q.SQL, QStringList({kSelectPart, "WHERE a.status = 'E' and (b.nome LIKE '%jo%')", "", "ORDER BY a.id"}));
    EXPECT_EQ(ids(), QStringList({"1", "2"}));
    EXPECT_EQ(host.highlighted, QSet<QString>({"nome"}));
    EXPECT_EQ(host.selected, column("nome"));
    EXPECT_EQ(afterClear, 1);

    grid.ClearLastSearch();
    EXPECT_EQ(q.SQL, QStringList({kSelectPart, "WHERE a.status = 'E'", "", "ORDER BY a.id"}));
    EXPECT_FALSE(grid.FilterIsActive());
    // with no condition Esc resets to the base statement
    grid.ClearLastSearch();
    EXPECT_EQ(q.SQL, QStringList({kSelectPart, "WHERE a.status = 'E'", "", "ORDER BY a.id"}));
    EXPECT_EQ(ids(), QStringList({"1", "2", "3", "5"}));
    EXPECT_EQ(afterClear, 3);
}

TEST_F(GridSearchTest, BaseStatementComesFromOnNewSqlOrTheLoadTimeText)
{
    load(kBase);
    grid.SearchColumn(column("nome"), "LIKE", "jo", {});
    EXPECT_EQ(grid.BackupSQL(), QString(kBase) + " ");
    // the form's own statement wins once it answers
    grid.Options.OnNewSQL = [](Query&, QString& sql) {
        sql = "SELECT a.id, b.nome, a.valor, a.dt FROM pedido a LEFT JOIN pessoa b ON b.id = a.idpessoa WHERE a.x = :x";
    };
    int params = 0, after = 0;
    grid.Options.OnParam = [&](SqlParams& p) {
        p["x"] = 2;
        ++params;
    };
    grid.Options.OnDepoisPesquisar = [&] { ++after; };
    grid.SearchColumn(column("valor"), ">", "0", {});
    EXPECT_EQ(q.SQL, QStringList({kSelectPart, "WHERE a.x = :x and (b.nome LIKE '%jo%') and (a.valor > 0)", "",
                                  "ORDER BY b.nome,a.valor"}));
    // OnParam gives x = 2, which only id 3 (Maria) has, and Maria does not match jo, so no rows
    // come back. Each callback runs once for the search.
    EXPECT_EQ(ids(), QStringList());
    EXPECT_EQ(params, 1);
    EXPECT_EQ(after, 1);
}

TEST_F(GridSearchTest, HostileValuesStayValues)
{
    db.execute("DELETE FROM pedido");
    db.execute("DELETE FROM pessoa");
    // Each value is stored as the name of one person with one order, plus a plain row. An "="
    // search must find exactly the row holding that value.
    const QStringList hostile{"a' OR '1'='1", "ends in a backslash\\", "\\' OR 1=1 -- ", "%", "_", "O'Brien", ":x"};
    int id = 1;
    for (const QString& h : hostile) {
        db.execute("INSERT INTO pessoa VALUES (:i, :n)", {{"i", id}, {"n", h}});
        db.execute("INSERT INTO pedido (idpessoa, status, valor, dt, x) VALUES (:i, 'E', 1, '2024-01-01', 1)",
                   {{"i", id}});
        ++id;
    }
    db.execute("INSERT INTO pessoa VALUES (99, 'plain')");
    db.execute("INSERT INTO pedido (idpessoa, status, valor, dt, x) VALUES (99, 'E', 1, '2024-01-01', 1)");
    load(kBase);
    for (int i = 0; i < hostile.size(); ++i) {
        SCOPED_TRACE(hostile[i].toStdString());
        grid.SearchColumn(column("nome"), "=", hostile[i], {});
        ASSERT_EQ(q.RecordCount(), 1);
        EXPECT_EQ(q.Value(0, "nome").toString(), hostile[i]);
        // the condition is one literal: the structure of the statement is unchanged
        EXPECT_EQ(q.SQL[1], "WHERE a.status = 'E' and (b.nome = " + db.literal(hostile[i]) + ")");
        // under LIKE the pattern stays one literal too
        grid.SearchColumn(column("nome"), "LIKE%", hostile[i], {});
        EXPECT_GE(q.RecordCount(), 1);
        // Only "%" and "_" may match more than their own row. The bound is every stored name: 7
        // values plus plain, 8.
        EXPECT_LE(q.RecordCount(), hostile[i] == "%" || hostile[i] == "_" ? hostile.size() + 1 : 1);
        // IN on the integer id column with a text value gives no rows.
        grid.SearchColumn(column("id"), "IN", QVariantList{hostile[i]}, {});
        EXPECT_EQ(q.RecordCount(), 0);
        grid.CleanFilters(true, {});
    }
    // the extractor reads the server's escapes: a value cannot end its literal early and
    // let a title click carry the rest of it out as SQL
    grid.Options.UseNewSQLExtrator = true;
    const QString fuga = "') GROUP BY') OR 1=1 #";
    grid.SearchColumn(column("nome"), "LIKE", fuga, {});
    grid.TitleClickOrder(column("nome"));
    // Even after TitleClickOrder rebuilds the statement with the extractor, the whole value stays
    // inside one literal and the ORDER BY names only b.nome.
    EXPECT_EQ(q.SQL[1], "WHERE a.status = 'E' and (b.nome LIKE " + db.literal("%" + fuga + "%") + ")");
    EXPECT_EQ(q.SQL.last(), "ORDER BY b.nome ASC");
    EXPECT_EQ(q.RecordCount(), 0);
    grid.CleanFilters(true, {});
    grid.Options.UseNewSQLExtrator = false;
    // a pasted array of a text column keeps every piece a literal
    grid.SearchColumn(column("nome"), "IN", QVariantList{"x\\", ") OR 1=1 -- "}, {});
    // In the C++ source the expected text shows the backslash of "x\" doubled inside the quotes.
    EXPECT_EQ(q.SQL[1], "WHERE a.status = 'E' and (b.nome IN ('x\\\\',') OR 1=1 -- '))");
    EXPECT_EQ(q.RecordCount(), 0);
    grid.CleanFilters(true, {});
    // numbers of numeric columns are checked, anything else is quoted
    grid.SearchColumn(column("valor"), ">", "1) OR (1=1", {});
    // A value that is not a number, searched on the numeric valor column, is written as a quoted
    // string.
    EXPECT_EQ(q.SQL[1], "WHERE a.status = 'E' and (a.valor > '1) OR (1=1')");
}

// In filter mode the searches set the dataset's Filter instead of a WHERE clause. Each one still
// costs a statement, three in all below.
TEST_F(GridSearchTest, FilterModeFiltersLocally)
{
    load("SELECT b.nome, a.valor, a.id FROM pedido a LEFT JOIN pessoa b ON b.id = a.idpessoa ORDER BY a.id");
    grid.SetFiltered(true);
    EXPECT_FALSE(grid.FiltraDados());
    const quint64 before = db.statementCount();
    grid.SearchColumn(column("nome"), "LIKE%", "ab", {});
    // LIKE% becomes an equality with a trailing *, and the match ignores case: abel (id 4) and
    // Abner (id 5).
    EXPECT_EQ(q.Filter(), "(nome = 'ab*')");
    EXPECT_TRUE(q.Filtered());
    EXPECT_EQ(ids(), QStringList({"4", "5"}));  // case-insensitive
    grid.SearchColumn(column("valor"), "BETWEEN", QVariantList{"1", "12,5"}, {});
    EXPECT_EQ(q.Filter(), "(nome = 'ab*') and (VALOR >= 1 AND valor <= 12.5)");
    EXPECT_EQ(ids(), QStringList({"4", "5"}));
    grid.SearchColumn(column("valor"), "BETWEEN", QVariantList{"2", "12,5"}, {});
    // Abner's valor of 1.5 falls below the new lower bound of 2, leaving abel, whose valor is
    // 12.5.
    EXPECT_EQ(ids(), QStringList({"4"}));
    EXPECT_EQ(db.statementCount(), before + 3);
    // Esc in filter mode drops the last condition and the filter
    grid.ClearLastSearch();
    EXPECT_FALSE(q.Filtered());
    EXPECT_EQ(q.RecordCount(), 5);
    // After Esc the SQL is the load-time text as one line, with a space appended.
    EXPECT_EQ(q.SQL, QStringList({"SELECT b.nome, a.valor, a.id FROM pedido a LEFT JOIN pessoa b ON b.id = a.idpessoa "
                                  "ORDER BY a.id "}));
    // a backslash is found as the character it is
    db.execute("UPDATE pessoa SET nome = 'c:\\\\dir' WHERE id = 3");
    q.Close();
    q.Open();
    grid.SearchColumn(column("nome"), "LIKE", "c:\\d", {});
    EXPECT_EQ(ids(), QStringList({"3"}));
}

TEST_F(GridSearchTest, ExtractorModeMapsVisibleNamesToColumns)
{
    load("SELECT a.id, b.nome AS cliente, (SELECT COUNT(*) FROM pedido z WHERE z.idpessoa = a.idpessoa) AS n "
         "FROM pedido a LEFT JOIN pessoa b ON b.id = a.idpessoa WHERE a.status = 'E' ORDER BY a.id LIMIT 50");
    grid.Options.UseNewSQLExtrator = true;
    // The visible name cliente is mapped to b.nome in both the WHERE and the ORDER BY. The
    // subquery's own WHERE is left alone, and the expected lines carry no LIMIT 50.
    grid.SearchColumn(column("cliente"), "LIKE", "jo", {});
    EXPECT_EQ(q.SQL,
              QStringList({"SELECT a.id, b.nome AS cliente, (SELECT COUNT(*) FROM pedido z WHERE z.idpessoa = a.idpessoa) "
                           "AS n FROM pedido a LEFT JOIN pessoa b ON b.id = a.idpessoa",
                           "WHERE a.status = 'E' and (b.nome LIKE '%jo%')", "", "ORDER BY b.nome"}));
    EXPECT_EQ(ids(), QStringList({"1", "2"}));
}

TEST_F(GridSearchTest, TitleClicksToggleTheOrder)
{
    load(kBase + QString(" LIMIT 10"));
    MessageRecorder messages;
    const int col = column("nome");
    grid.TitleClickOrder(col);
    // Without the extractor the ORDER BY uses the bare field name, and the LIMIT 10 of the loaded
    // text does not appear in the lines. Ascending gives Abner, Joana, Joaquim, Maria; abel is
    // excluded by status G.
    EXPECT_EQ(q.SQL, QStringList({kSelectPart, "WHERE a.status = 'E'", "", "ORDER BY nome ASC"}));
    EXPECT_EQ(ids(), QStringList({"5", "1", "2", "3"}));
    grid.TitleClickOrder(col);
    EXPECT_EQ(q.SQL.last(), "ORDER BY nome DESC");
    EXPECT_EQ(ids(), QStringList({"3", "2", "1", "5"}));
    grid.TitleClickOrder(col);
    EXPECT_EQ(q.SQL.last(), "ORDER BY nome ASC");

    // with the extractor the column is qualified by its table alias
    grid.Options.UseNewSQLExtrator = true;
    grid.TitleClickOrder(column("valor"));
    EXPECT_EQ(q.SQL.last(), "ORDER BY a.valor DESC");

    // a calculated column cannot be ordered on the server
    q.AddComputedField("dobro", TFieldType::ftFloat, TFieldKind::fkCalculated,
                       [](const DataSet& d, int r) { return d.StoredValue(r, 2).toDouble() * 2; });
    const QStringList before = q.SQL;
    // A calculated field gets a message and leaves the statement unchanged.
    grid.TitleClickOrder(column("dobro"));
    EXPECT_EQ(messages.texts(), QStringList({QString::fromUtf8("Só consigo indexar uma coluna de propriedade FieldKind=fkData")}));
    EXPECT_EQ(q.SQL, before);
    // a lookup field is sorted locally
    q.AddComputedField("inicial", TFieldType::ftString, TFieldKind::fkLookup,
                       [](const DataSet& d, int r) { return d.StoredValue(r, 1).toString().left(1); });
    // A lookup field is sorted through IndexFieldNames, without a new statement.
    grid.TitleClickOrder(column("inicial"));
    EXPECT_EQ(q.IndexFieldNames(), "inicial");
    EXPECT_EQ(q.SQL, before);
}

TEST_F(GridSearchTest, RecordLimitCountPath)
{
    grid.Options.Limit.Value = 3;
    const quint64 before = db.statementCount();
    // A COUNT runs first: 5 rows with a limit of 3 give offset 5 - 3 = 2, so LIMIT 2,3 returns ids
    // 3, 4 and 5. A plain reopen applies the same offset again.
    load("SELECT * FROM pedido p");
    EXPECT_EQ(db.statementCount(), before + 2) << "count plus the statement";
    EXPECT_EQ(q.Text(), "SELECT * FROM pedido p  LIMIT 2,3\r\n");
    EXPECT_EQ(ids(), QStringList({"3", "4", "5"}));
    // reopening the limited statement keeps the last rows
    q.Close();
    q.Open();
    EXPECT_EQ(ids(), QStringList({"3", "4", "5"}));

    // after a search the rewritten statement gets the first N rows
    const quint64 beforeSearch = db.statementCount();
    // After a search the limit takes the first 3 rows with no offset. Rows with x = 1 ordered by x
    // are 1, 2, 4 and 5, of which 1, 2 and 4 are kept.
    grid.SearchColumn(column("x"), "=", "1", {});
    EXPECT_EQ(db.statementCount(), beforeSearch + 2);
    EXPECT_EQ(q.Text(), "SELECT * FROM pedido p  WHERE (p.x = 1)  ORDER BY x  LIMIT 3\r\n");
    EXPECT_EQ(ids(), QStringList({"1", "2", "4"}));
    // a searched word holding "limit" is not taken for the statement's limit
    grid.SearchColumn(column("status"), "LIKE", "limite", {});
    EXPECT_EQ(q.Text(),
              "SELECT * FROM pedido p  WHERE (p.x = 1) and (p.status LIKE '%limite%')  ORDER BY x,status  LIMIT 3\r\n");
    EXPECT_EQ(q.RecordCount(), 0);

    // fewer rows than the limit: the offset stops at 0
    grid.Options.Limit.Value = 10;
    q.Close();
    q.SetText("SELECT * FROM pedido p");
    q.Open();
    // 5 rows against a limit of 10 would give offset -5, which is held at 0.
    EXPECT_EQ(q.Text(), "SELECT * FROM pedido p  LIMIT 0,10\r\n");
}

TEST_F(GridSearchTest, RecordLimitKeyPath)
{
    grid.Options.Limit.Value = 3;
    grid.Options.Limit.PrimaryKey = "id";
    grid.Options.Limit.TableName = "pedido";
    const quint64 before = db.statementCount();
    // Ids in pedido are 1 to 5, and the third from the end is 3. That gives id >= 3, which with
    // p.x = 1 leaves ids 4 and 5.
    load("SELECT * FROM pedido p WHERE p.x = 1");
    EXPECT_EQ(db.statementCount(), before + 2);
    // the third id from the end of the table is 3
    EXPECT_EQ(q.Text(), "SELECT * FROM pedido p WHERE p.x = 1 AND (id >= 3) \r\n");
    EXPECT_EQ(ids(), QStringList({"4", "5"}));

    // with a search the key comes from the searched rows
    grid.SearchColumn(column("status"), "=", "E", {});
    EXPECT_EQ(q.Text(), "SELECT * FROM pedido p  WHERE p.x = 1 and (p.status = 'E')  AND (id >= 1) ORDER BY status\r\n");
    EXPECT_EQ(ids(), QStringList({"1", "2", "5"}));
    // the key look-up searches the value as typed, never its "#LIMIT" turned into the limit
    db.execute("INSERT INTO pedido (idpessoa, status, valor, dt, x) VALUES (1, '3', 1, '2024-01-01', 1)");
    grid.SearchColumn(column("status"), "=", "#LIMIT", {});
    EXPECT_TRUE(q.Text().endsWith(" LIMIT 3\r\n")) << "no key for a value no row holds: " << q.Text().toStdString();
    EXPECT_EQ(q.RecordCount(), 0);

    // no key found: the count path takes over
    db.execute("DELETE FROM pedido");
    // With the table empty no key can be found, and the statement ends in a plain LIMIT 3.
    grid.CleanFilters(true, {});
    EXPECT_TRUE(q.Text().endsWith(" LIMIT 3\r\n")) << q.Text().toStdString();
}

TEST_F(GridSearchTest, ProgrammaticSearches)
{
    load(kBase);
    try {
        grid.HideSearch.Execute();
        FAIL() << "no exception";
    } catch (const ComponentError& e) {
        EXPECT_EQ(e.text(), QString::fromUtf8("Não existe nenhuma condição a pesquisar"));
    }
    try {
        grid.HideSearch.Add("naoexiste", "=", 1, true);
        FAIL() << "no exception";
    } catch (const ComponentError& e) {
        EXPECT_EQ(e.text(), QString::fromUtf8("Coluna: naoexiste, não encontrada"));
    }
    grid.HideSearch.Add("valor", ">", 1.5, true);
    // An empty operator is stored as LIKE.
    grid.HideSearch.Add("nome", "", "jo", true);
    // In this call the value valor is written as the column a.valor, not as quoted text.
    grid.HideSearch.Add(QStringLiteral("id"), QStringLiteral("<>"), QStringLiteral("valor"), QChar(u'S'));
    // SetOrderBy's spaces are trimmed in the ORDER BY line. Of the three conditions only id 1
    // passes: valor 12.5, Joana, and 1 <> 12.5.
    grid.HideSearch.SetOrderBy(" a.valor DESC ");
    EXPECT_EQ(grid.HideSearch.Item(1)->Operador, "LIKE");
    grid.HideSearch.Execute();
    EXPECT_EQ(q.SQL, QStringList({kSelectPart,
                                  "WHERE a.status = 'E' and (a.valor > 1.5) and (b.nome LIKE '%jo%') and (a.id <> a.valor)",
                                  "", "ORDER BY a.valor DESC"}));
    EXPECT_EQ(ids(), QStringList({"1"}));
    grid.HideSearch.Clear();
    EXPECT_EQ(grid.HideSearch.Count(), 0);
    EXPECT_FALSE(grid.FilterIsActive());

    // the program may name a parameter of its own statement; OnParam gives its value
    grid.Options.OnParam = [](SqlParams& p) { p["x"] = 2; };
    grid.HideSearch.Add("id", "<", ":x", true);
    grid.HideSearch.Execute();
    EXPECT_EQ(q.SQL[1], "WHERE a.status = 'E' and (a.id < :x)");
    EXPECT_EQ(ids(), QStringList({"1"}));
}

TEST_F(GridSearchTest, SearchNeedsAUser)
{
    load(kBase);
    grid.Options.UserID = -1;
    // The failing search must leave the statement as it was.
    const QStringList before = q.SQL;
    try {
        grid.SearchColumn(column("nome"), "LIKE", "jo", {});
        FAIL() << "no exception";
    } catch (const ComponentError& e) {
        EXPECT_EQ(e.text(), "NDBGrid1: UserID is not defined");
    }
    EXPECT_EQ(q.SQL, before);
    // With UserID -1 an IdPessoa of 0 lets the check pass, while a form name of a single space
    // makes it throw.
    grid.Options.IdPessoa = 0;
    EXPECT_NO_THROW(grid.CheckConfigPrerequisites());
    host.form = " ";
    EXPECT_THROW(grid.CheckConfigPrerequisites(), ComponentError);
}

}  // namespace
