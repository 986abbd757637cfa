/*
 * Tests the data grid over a Query shown through a DataSource on a product table with four active
 * rows. Typing a character or pressing Ctrl+F opens a modal search dialog, and its confirmed value
 * becomes an AND condition in the query's WHERE part. Esc removes those conditions one at a time,
 * and title clicks change the ORDER BY. Other keys resize columns, show sums or show shortcut
 * help. Dialogs are answered through whenModal handlers, which must be registered before the key
 * that opens the dialog, because the dialog runs modally inside that key click.
 */
#include "MessageRecorder.h"
#include "QtPrinters.h"
#include "TestDatabase.h"
#include "Udm.h"
#include "Unit_NDBGrid.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The base statement the grid returns to when Esc finds no condition left.
const char* kBase = "SELECT p.id, p.nome, p.preco, p.qt, p.validade FROM produto p WHERE p.ativo = 1 ORDER BY p.id";
// The first of the four parts the grid splits a statement into: select, where, an empty part, and
// order.
const char* kSelect = "SELECT p.id, p.nome, p.preco, p.qt, p.validade FROM produto p ";

class NDBGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.setProfile(schema.profile());
        // Runs whenever the database connects, before the table is created.
        db.afterConnect = MyConnection1AfterConnect;
        db.execute("CREATE TABLE produto (id INT PRIMARY KEY, nome VARCHAR(40), preco DOUBLE, qt INT, validade DATE, "
                   "ativo INT NOT NULL DEFAULT 1)");
        db.execute("INSERT INTO produto (id, nome, preco, qt, validade) VALUES (1,'arroz',1234.5,1,'2024-01-31'),"
                   "(2,'feijao',0.25,2,'2024-02-29'),(3,'macarrao',0,3,'2023-12-01'),(4,'farinha',0,0,'2024-01-31')");
        form.setObjectName("FormTeste");
        form.resize(800, 400);
        grid = new TNDBGrid(&form);
        grid->setObjectName("NDBGrid1");
        grid->setGeometry(10, 10, 700, 350);
        q = new Query(&form);
        q->setObjectName("tbProduto");
        q->Connection = &db;
        src = new DataSource(&form);
        src->setDataSet(q);
        tester = std::make_unique<QAbstractItemModelTester>(src, QAbstractItemModelTester::FailureReportingMode::Fatal);
        grid->setDataSource(src);
        q->SetText(kBase);
        // Loaded() comes before Open(), so the grid is set up before the first result arrives.
        grid->Loaded();
        q->Open();
        form.show();
        grid->setFocus();
    }

    // GetIndexColumn gives the visual position; logicalIndex maps it back to the model column, so
    // the right cell is chosen even after columns have been moved.
    void select(const QString& field, int row = 0)
    {
        int pos = -1;
        ASSERT_TRUE(grid->GetIndexColumn(field, pos));
        grid->setCurrentIndex(src->index(row, grid->horizontalHeader()->logicalIndex(pos)));
    }

    QStringList column(const QString& field)
    {
        QStringList out;
        for (int r = 0; r < q->RecordCount(); ++r)
            out << q->Value(r, field).toString();
        return out;
    }

    // Types `key` on the grid; the dialog that opens gets `text` appended and is confirmed.
    void search(const QString& field, char key, const QString& more, int op = -1)
    {
        select(field);
        whenModal([more, op](QWidget* d) {
            if (op >= 0)
                child<QComboBox>(d, "CbOperador")->setCurrentIndex(op);
            QTest::keyClicks(child<QComboBox>(d, "CbValor")->lineEdit(), more);
            QTest::mouseClick(child<QPushButton>(d, "BtnOK"), Qt::LeftButton);
        });
        QTest::keyClick(grid, key);
    }

    TestDatabase schema{"empty"};
    Database db{"NDBGridTest"};
    QWidget form;
    TNDBGrid* grid = nullptr;
    Query* q = nullptr;
    DataSource* src = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;
    MessageRecorder messages;
};

// With the advanced filter on, the dialog starts on "Contendo" with the typed letter. Confirming
// runs one query that adds a LIKE condition, orders by the searched column and makes its title
// bold.
TEST_F(NDBGridTest, TypingALetterSearchesTheColumn)
{
    grid->setUserID(1);
    grid->Options().FiltroAvancado = true;
    select("nome");
    QString caption, value, op;
    whenModal([&](QWidget* d) {
        caption = d->windowTitle();
        value = child<QComboBox>(d, "CbValor")->currentText();
        op = child<QComboBox>(d, "CbOperador")->currentText();
        QTest::mouseClick(child<QPushButton>(d, "BtnOK"), Qt::LeftButton);
    });
    const quint64 before = db.statementCount();
    QTest::keyClick(grid, 'a');
    EXPECT_EQ(caption, "Campo: nome");
    EXPECT_EQ(value, "a");
    EXPECT_EQ(op, "Contendo");
    EXPECT_EQ(db.statementCount(), before + 1);
    EXPECT_EQ(q->SQL, QStringList({kSelect, "WHERE p.ativo = 1 and (p.nome LIKE '%a%')", "", "ORDER BY p.nome"}));
    EXPECT_EQ(column("nome"), QStringList({"arroz", "farinha", "feijao", "macarrao"}));
    // the searched title is highlighted
    int pos = -1;
    grid->GetIndexColumn("nome", pos);
    EXPECT_TRUE(src->headerData(grid->horizontalHeader()->logicalIndex(pos), Qt::Horizontal, Qt::FontRole)
                    .value<QFont>()
                    .bold());

    // a second search on the same column replaces its condition
    search("nome", 'f', "ei");
    EXPECT_EQ(q->SQL[1], "WHERE p.ativo = 1 and (p.nome LIKE '%fei%')");
    EXPECT_EQ(column("nome"), QStringList({"feijao"}));
    // another column adds one; Esc drops it again
    search("qt", '2', "", 3);
    EXPECT_EQ(q->SQL[1], "WHERE p.ativo = 1 and (p.nome LIKE '%fei%') and (p.qt = 2)");
    // Each Esc removes the most recent condition. Once the last one is gone, the base order by
    // p.id and the normal title font come back.
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(q->SQL[1], "WHERE p.ativo = 1 and (p.nome LIKE '%fei%')");
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(q->SQL, QStringList({kSelect, "WHERE p.ativo = 1", "", "ORDER BY p.id"}));
    EXPECT_FALSE(src->headerData(grid->horizontalHeader()->logicalIndex(pos), Qt::Horizontal, Qt::FontRole)
                     .value<QFont>()
                     .bold());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.last().toStdString();
}

// In an integer box the typed 'a' is dropped, so the dialog opens empty. From "x-1a2" only "-12"
// is kept.
TEST_F(NDBGridTest, DialogShowsOnlyFittingKeys)
{
    grid->setUserID(1);
    select("qt");
    QString value;
    whenModal([&](QWidget* d) {
        QLineEdit* edit = child<QComboBox>(d, "CbValor")->lineEdit();
        value = edit->text();
        QTest::keyClicks(edit, "x-1a2");  // letters are refused in an integer box
        value += "|" + edit->text();
        QTest::mouseClick(child<QPushButton>(d, "BtnCancela"), Qt::LeftButton);
    });
    const QStringList before = q->SQL;
    QTest::keyClick(grid, 'a');
    EXPECT_EQ(value, "|-12");
    EXPECT_EQ(q->SQL, before) << "cancel changes nothing";

    // Ctrl+F opens the dialog empty; a float box takes the thousands point as the decimal comma
    select("preco");
    whenModal([&](QWidget* d) {
        QLineEdit* edit = child<QComboBox>(d, "CbValor")->lineEdit();
        value = edit->text();
        QTest::keyClicks(edit, "0.25");
        value += "|" + edit->text();
        QTest::keyClick(edit, Qt::Key_Return);
    });
    // Without the advanced filter, a price search is a LIKE on the number written with a point,
    // although the box shows "0,25". Only row 2 matches.
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(value, "|0,25");
    EXPECT_EQ(q->SQL[1], "WHERE p.ativo = 1 and (p.preco LIKE '%0.25%')");
    EXPECT_EQ(column("id"), QStringList({"2"}));
}

// Each refused OK shows a message and leaves the dialog open. A blank value, the malformed
// "1/1//", "31/02/2024" and the short "3/2/2024" give one empty and three invalid messages. A
// blank second box under "Entre" gives the second empty message and moves focus there.
TEST_F(NDBGridTest, DialogValidation)
{
    grid->setUserID(1);
    grid->Options().FiltroAvancado = true;
    select("validade");
    QStringList seen;
    whenModal([&](QWidget* d) {
        auto* value = child<QComboBox>(d, "CbValor");
        auto* second = child<QLineEdit>(d, "EdValor2");
        auto* ok = child<QPushButton>(d, "BtnOK");
        seen << child<QComboBox>(d, "CbOperador")->currentText() << QString::number(second->isVisible());
        // blank
        QTest::mouseClick(ok, Qt::LeftButton);
        seen << QString::number(d->isVisible());
        // a third separator is accepted in the value box and refused on OK
        QTest::keyClicks(value->lineEdit(), "1/1//");
        seen << value->currentText();
        QTest::mouseClick(ok, Qt::LeftButton);
        for (const char* bad : {"31/02/2024", "3/2/2024"}) {
            value->setEditText(bad);
            QTest::mouseClick(ok, Qt::LeftButton);
        }
        seen << QString::number(d->isVisible());
        // in the second box of "Entre" the third separator is refused
        child<QComboBox>(d, "CbOperador")->setCurrentIndex(9);
        seen << QString::number(second->isVisible());
        QTest::keyClicks(second, "1/1//");
        seen << second->text();
        value->setEditText("01/01/2024");
        second->clear();
        QTest::mouseClick(ok, Qt::LeftButton);
        seen << QString::number(d->focusWidget() == second);
        QTest::keyClicks(second, "31/01/2024");
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(seen, QStringList({"Igual", "0", "1", "1/1//", "1", "1", "1/1/", "1"}));
    const QString empty = "Campo de pesquisa vazio";
    const QString invalid = QString::fromUtf8("Data digitada é inválida");
    EXPECT_EQ(messages.texts(), QStringList({empty, invalid, invalid, invalid, empty}));
    // Dates are converted to ISO for BETWEEN; rows 1 and 4 both fall on 2024-01-31.
    EXPECT_EQ(q->SQL[1], "WHERE p.ativo = 1 and (p.validade BETWEEN '2024-01-01' AND '2024-01-31')");
    EXPECT_EQ(column("id"), QStringList({"1", "4"}));
}

// Index 10 turns the value into an IN list separated by semicolons. On number columns the comma is
// also accepted, as the decimal mark for prices and as a separator for integers.
TEST_F(NDBGridTest, ArraysAndOtherColumns)
{
    grid->setUserID(1);
    grid->Options().FiltroAvancado = true;
    search("nome", 'x', ";arroz;feijao", 10);
    EXPECT_EQ(q->SQL[1], "WHERE p.ativo = 1 and (p.nome IN ('x','arroz','feijao'))");
    EXPECT_EQ(column("id"), QStringList({"1", "2"}));
    // The value becomes "1,5;0,25", giving 1.5 and 0.25. Together with the name list, only feijao
    // (0.25) is left.
    search("preco", '1', ",5;0,25", 10);
    EXPECT_EQ(q->SQL[1], "WHERE p.ativo = 1 and (p.nome IN ('x','arroz','feijao')) and (p.preco IN (1.5,0.25))");
    EXPECT_EQ(column("id"), QStringList({"2"}));
    QTest::keyClick(grid, Qt::Key_Escape);
    QTest::keyClick(grid, Qt::Key_Escape);
    // an integer array takes the comma as a separator too
    search("qt", '1', ",2;3", 10);
    EXPECT_EQ(q->SQL[1], "WHERE p.ativo = 1 and (p.qt IN (1,2,3))");
    EXPECT_EQ(column("id"), QStringList({"1", "2", "3"}));
    QTest::keyClick(grid, Qt::Key_Escape);

    // picking a field name from the value box compares with that column
    select("qt");
    // Index 6 with the field name "id" picked from the value box compares two columns. Only row 4
    // has qt (0) below id (4).
    whenModal([](QWidget* d) {
        child<QComboBox>(d, "CbOperador")->setCurrentIndex(6);
        child<QComboBox>(d, "CbValor")->setCurrentIndex(0);  // "id"
        QTest::mouseClick(child<QPushButton>(d, "BtnOK"), Qt::LeftButton);
    });
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(q->SQL[1], "WHERE p.ativo = 1 and (p.qt < p.id)");
    EXPECT_EQ(column("id"), QStringList({"4"}));

    // a pasted number with thousands points and a hostile text stay values
    QTest::keyClick(grid, Qt::Key_Escape);
    select("preco");
    whenModal([](QWidget* d) {
        // The thousands point is removed and the comma becomes the decimal mark, giving 1234.50.
        // The default price operator compares ABS.
        child<QComboBox>(d, "CbValor")->setEditText("1.234,50");
        QTest::mouseClick(child<QPushButton>(d, "BtnOK"), Qt::LeftButton);
    });
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(q->SQL[1], "WHERE p.ativo = 1 and (ABS(p.preco) = 1234.50)");
    EXPECT_EQ(column("id"), QStringList({"1"}));
    // The quotes are escaped with backslashes, so the whole text stays one literal and no name
    // matches.
    search("nome", 'a', "' OR '1'='1", 3);
    EXPECT_EQ(q->SQL[1], "WHERE p.ativo = 1 and (ABS(p.preco) = 1234.50) and (p.nome = 'a\\' OR \\'1\\'=\\'1')");
    EXPECT_EQ(q->RecordCount(), 0);
}

// Without a user id the dialog still opens, but confirming only reports an error and leaves the
// statement unchanged.
TEST_F(NDBGridTest, WithoutAUserTheSearchStopsAfterTheDialog)
{
    select("nome");
    bool opened = false;
    whenModal([&](QWidget* d) {
        opened = true;
        QTest::mouseClick(child<QPushButton>(d, "BtnOK"), Qt::LeftButton);
    });
    const QStringList before = q->SQL;
    QTest::keyClick(grid, 'a');
    EXPECT_TRUE(opened);
    EXPECT_EQ(messages.texts(), QStringList({"NDBGrid1: UserID is not defined"}));
    EXPECT_EQ(q->SQL, before);
    // ordering by a title needs no user
    const QHeaderView* h = grid->horizontalHeader();
    const int logical = q->FieldIndex("nome");
    // The click lands 5 pixels inside the section's left edge.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(logical) + 5, 5));
    EXPECT_EQ(q->SQL.last(), "ORDER BY nome ASC");
}

// Each click runs one query; the order toggles ASC, DESC, ASC, and the column name is written
// without the table alias.
TEST_F(NDBGridTest, TitleClicksOrderAscDescAsc)
{
    const QHeaderView* h = grid->horizontalHeader();
    auto click = [&](const char* field) {
        const int logical = q->FieldIndex(field);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(logical) + 5, 5));
    };
    const quint64 before = db.statementCount();
    click("nome");
    EXPECT_EQ(db.statementCount(), before + 1);
    EXPECT_EQ(q->SQL, QStringList({kSelect, "WHERE p.ativo = 1", "", "ORDER BY nome ASC"}));
    EXPECT_EQ(column("nome"), QStringList({"arroz", "farinha", "feijao", "macarrao"}));
    click("nome");
    EXPECT_EQ(q->SQL.last(), "ORDER BY nome DESC");
    EXPECT_EQ(column("nome"), QStringList({"macarrao", "feijao", "farinha", "arroz"}));
    click("nome");
    EXPECT_EQ(q->SQL.last(), "ORDER BY nome ASC");
}

// With no conditions to drop, Esc replaces any statement with the split base statement and calls
// the clear callback once.
TEST_F(NDBGridTest, EscWithoutConditionsResetsToTheBaseStatement)
{
    int cleared = 0;
    grid->Options().OnAfterClearFilters = [&] { ++cleared; };
    q->Close();
    q->SetText("SELECT p.id, p.nome FROM produto p WHERE p.id > 1");
    q->Open();
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(q->SQL, QStringList({kSelect, "WHERE p.ativo = 1", "", "ORDER BY p.id"}));
    EXPECT_EQ(q->RecordCount(), 4);
    EXPECT_EQ(cleared, 1);
}

// A move and a width set by hand survive the reload caused by a search. Each Ctrl with keypad plus
// or minus changes the current column's width by 10: 123 to 133, then 113 after two minus.
TEST_F(NDBGridTest, ColumnLayoutSurvivesAReload)
{
    grid->setUserID(1);
    int pos = -1;
    grid->GetIndexColumn("preco", pos);
    grid->moveColumn(pos, 0);
    grid->setColumnWidth(0, 123);
    search("nome", 'a', "rr");
    EXPECT_EQ(grid->columnFieldName(0), "preco");
    EXPECT_EQ(grid->columnWidth(0), 123);
    // Ctrl + numeric-pad plus and minus
    select("preco");
    QTest::keyClick(grid, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(grid->columnWidth(0), 133);
    QTest::keyClick(grid, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    QTest::keyClick(grid, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(grid->columnWidth(0), 113);
}

TEST_F(NDBGridTest, ColumnSums)
{
    auto sumOf = [&](const QString& field, int row) {
        select(field, row);
        QString shown = "<none>";
        whenModal([&](QWidget* w) {
            auto* ed = child<QLineEdit>(w, "edSoma");
            shown = ed->text() + (w->focusWidget() == ed ? "" : " (no focus)");
            QTest::keyClick(ed, Qt::Key_Return);
        });
        QTest::keyClick(grid, Qt::Key_F2, Qt::ControlModifier);
        // a text column opens nothing: let the pending poll give up on an unrelated window
        return shown;
    };
    // qt sums to 1+2+3+0 = 6. Prices give 1234.5 + 0.25 = 1234.75, shown with a thousands point
    // and a decimal comma.
    EXPECT_EQ(sumOf("qt", 2), "6");
    EXPECT_EQ(q->RecNo(), 2) << "the grid stays on its record";
    EXPECT_EQ(sumOf("preco", 1), "1.234,75");
    db.execute("UPDATE produto SET qt = 0, preco = 0");
    q->Refresh();
    EXPECT_EQ(sumOf("qt", 0), "0");
    EXPECT_EQ(sumOf("preco", 0), "0");
}

TEST_F(NDBGridTest, SumOfATextColumnShowsNothing)
{
    select("nome");
    QTest::keyClick(grid, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Ten rows with qt 1 to 10. Rows 1, 4 and 8 sum to 16. With only one row selected, the sum covers
// all records, 1+…+10 = 55.
TEST_F(NDBGridTest, SumsOfSelectedRows)
{
    db.execute("DELETE FROM produto");
    for (int i = 1; i <= 10; ++i)
        db.execute("INSERT INTO produto (id, nome, preco, qt) VALUES (:i, 'x', 0.5, :i)", {{"i", i}});
    q->Refresh();
    grid->setMultiSelect(true);
    int pos = -1;
    grid->GetIndexColumn("qt", pos);
    const int logical = grid->horizontalHeader()->logicalIndex(pos);
    auto sum = [&] {
        QString shown;
        whenModal([&](QWidget* w) {
            shown = child<QLineEdit>(w, "edSoma")->text();
            QTest::keyClick(child<QLineEdit>(w, "edSoma"), Qt::Key_Escape);
        });
        QTest::keyClick(grid, Qt::Key_F2, Qt::ControlModifier);
        return shown;
    };
    grid->setCurrentIndex(src->index(1, logical));
    for (int r : {1, 4, 8})
        grid->selectionModel()->select(src->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(sum(), "16");  // 2 + 5 + 9
    grid->clearSelection();
    grid->selectionModel()->select(src->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(sum(), "55");
    // Ctrl+A selects every row, a second Ctrl+A clears the selection
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(grid->selectedRecords().size(), 10);
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(grid->selectedRecords().isEmpty());
}

// Without custom formats, prices show as plain numbers. Adding one format turns FormataValores on,
// so on the next opening prices get two decimals and custo (1234.5/3) gets three.
TEST_F(NDBGridTest, ValueFormats)
{
    db.execute("ALTER TABLE produto ADD custo DOUBLE");
    db.execute("UPDATE produto SET custo = preco / 3");
    q->Close();
    q->SetText("SELECT p.id, p.preco, p.custo FROM produto p WHERE p.id = :id");
    q->Params["id"] = 1;
    q->Open();
    EXPECT_EQ(q->DisplayText(0, 1), "1234,5");
    EXPECT_FALSE(grid->Options().FormataValores);
    grid->FormatosPersonalizados().Add("custo", "0.000");
    EXPECT_TRUE(grid->Options().FormataValores);
    q->Close();
    q->Open();
    EXPECT_EQ(q->DisplayText(0, 1), "1234,50");
    EXPECT_EQ(q->DisplayText(0, 2), "411,500");
    EXPECT_EQ(src->data(src->index(0, 2)).toString(), "411,500");
    // an empty result leaves the formats of the previous opening
    q->Close();
    grid->FormatosPersonalizados().Clear();
    grid->FormatosPersonalizados().Add("custo", "#,##0.0");
    q->Params["id"] = 99;
    q->Open();
    EXPECT_EQ(q->RecordCount(), 0);
    EXPECT_EQ(q->Field(q->FieldIndex("custo")).DisplayFormat, "0.000");
    EXPECT_EQ(q->Field(q->FieldIndex("preco")).DisplayFormat, "0.00");
    q->Close();
    q->Params["id"] = 1;
    q->Open();
    EXPECT_EQ(q->DisplayText(0, 2), "411,5");
}

// The grid paints the colours the model returns. A row with qt 0 gets a yellow background in every
// column; a zero price gets red text.
TEST_F(NDBGridTest, RowColoursOfTheModelArePainted)
{
    // products out of stock on a yellow row; the price of a free one in red
    src->cellColours = [](const DataSet& d, int record, int field) {
        CellColours c;
        if (d.Value(record, "qt").toInt() == 0)
            c.background = Qt::yellow;
        if (d.Field(field).FieldName == "preco" && d.Value(record, field).toDouble() == 0)
            c.foreground = Qt::red;
        return c;
    };
    // Selection and current cell are cleared so highlighting does not cover the colours being
    // sampled.
    grid->clearSelection();
    grid->setCurrentIndex({});
    const QImage image = grid->viewport()->grab().toImage();
    auto pixel = [&](int row, int column) {
        const QRect cell = grid->visualRect(src->index(row, column));
        // Scaled by the device pixel ratio and moved 2 pixels in, so the pixel is read inside the
        // cell and not on the grid line.
        return image.pixelColor(cell.topLeft() * image.devicePixelRatio() + QPoint(2, 2));
    };
    EXPECT_EQ(pixel(3, 1), QColor(Qt::yellow));  // farinha: qt 0
    EXPECT_EQ(pixel(3, 4), QColor(Qt::yellow));
    EXPECT_NE(pixel(0, 1), QColor(Qt::yellow));  // arroz
    EXPECT_EQ(src->data(src->index(2, 2), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(src->data(src->index(0, 2), Qt::ForegroundRole).isValid());
}

TEST_F(NDBGridTest, ShortcutHelp)
{
    QString text, title;
    whenModal([&](QWidget* w) {
        title = w->windowTitle();
        text = child<QPlainTextEdit>(w, "MemoAtalhos")->toPlainText();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QTest::keyClick(grid, Qt::Key_F1);
    EXPECT_EQ(title, QString::fromUtf8("Informações"));
    const QStringList lines = text.split('\n');
    // A heading, a dash line and a blank line, then five shortcuts of three lines each, with the
    // last blank line dropped: 3 + 15 - 1 = 17.
    ASSERT_EQ(lines.size(), 3 + 5 * 3 - 1);
    EXPECT_EQ(lines[0], "Descritivo dos atalhos");
    EXPECT_EQ(lines[1], QString(50, '-'));
    EXPECT_EQ(lines[3], "Control + E");
    EXPECT_EQ(lines[4], QString::fromUtf8("Exclui as configurações de posicionamento e tamanho das colunas da grade"));
    EXPECT_EQ(lines.last(), "Diminui o tamanho de uma coluna da grade");
    EXPECT_EQ(form.focusWidget(), grid);
}

// The button exists only once a user id is set. It sits 2 pixels inside the grid's corner at (10,
// 10) and hides while the grid is disabled.
TEST_F(NDBGridTest, ConfigurationButton)
{
    EXPECT_EQ(form.findChild<QPushButton*>("BotaoXNDBGrid1"), nullptr);
    grid->setUserID(3);
    auto* btn = form.findChild<QPushButton*>("BotaoXNDBGrid1");
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(btn->text(), "[&X]");
    EXPECT_EQ(btn->size(), QSize(11, 17));
    EXPECT_EQ(btn->pos(), QPoint(12, 12));
    EXPECT_TRUE(btn->isVisible());
    grid->setEnabled(false);
    EXPECT_FALSE(btn->isVisible());
}

}  // namespace
