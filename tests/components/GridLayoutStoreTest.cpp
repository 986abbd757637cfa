/*
 * Checks how TNDBGrid keeps its column layout as INI text in the DEFINICOES column of
 * config_grid_usuarios. Saving inserts one row for the owner, form and grid, and later saves
 * update that row. Restoring applies a stored text, and the configuration window and header drags
 * write their changes back. An administrator can clear a grid's rows, and a layout can make a
 * round trip through a file. Each test builds a shown form whose grid reads demo_itens through a
 * DataSource, and stores files in a temporary directory. stored() reads one owner's text back as
 * an IniFile.
 */
#include "IniFile.h"
#include "MessageRecorder.h"
#include "QtPrinters.h"
#include "TestDatabase.h"
#include "Udm.h"
#include "Unit_NDBGrid.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

class GridLayoutStoreTest : public ::testing::Test {
protected:
    // The model tester watches the DataSource before the grid is bound to it. That way every model
    // change the grid causes is checked, and in Fatal mode a failure stops the test.
    void SetUp() override
    {
        db.setProfile(schema.profile());
        db.afterConnect = MyConnection1AfterConnect;
        db.execute("CREATE TABLE demo_itens (id INT PRIMARY KEY, nome VARCHAR(40), preco DOUBLE, qt INT)");
        db.execute("INSERT INTO demo_itens VALUES (1,'arroz',10,1),(2,'feijao',5,2)");
        // User 1 is a general administrator and user 5 is not; the deletion test depends on that
        // difference.
        db.execute("INSERT INTO usuario (id_usuario, nome, AdmGeral) VALUES (1,'adm',1),(5,'rep',0)");
        form.setObjectName("FormTeste");
        form.resize(700, 400);
        grid = new TNDBGrid(&form);
        grid->setObjectName("NDBGrid1");
        grid->setGeometry(20, 30, 600, 300);
        q = new Query(&form);
        q->Connection = &db;
        src = new DataSource(&form);
        src->setDataSet(q);
        tester = std::make_unique<QAbstractItemModelTester>(src, QAbstractItemModelTester::FailureReportingMode::Fatal);
        grid->setDataSource(src);
        q->SetText("SELECT d.id, d.nome, d.preco, d.qt FROM demo_itens d");
        grid->Loaded();
        q->Open();
        // Files the store writes, such as TempFileName and the UserConfig exports, land in the
        // temporary directory and go away with it.
        grid->layoutStore().ConfigDir = dir.path();
        form.show();
    }

    QStringList order() const
    {
        QStringList out;
        for (int i = 0; i < grid->columnCount(); ++i)
            out << grid->columnFieldName(i);
        return out;
    }

    // Stays -1 when GetIndexColumn does not set p for an unknown field.
    int pos(const QString& field) const
    {
        int p = -1;
        grid->GetIndexColumn(field, p);
        return p;
    }

    // The stored definitions of the grid on this screen for one owner column and id.
    IniFile stored(const char* ownerColumn = "ID_USUARIO", int owner = 5)
    {
        IniFile ini;
        // The owner column name is spliced into the text with arg(), while the owner id is bound
        // as :o. With no matching row the returned IniFile is empty.
        QSqlQuery r = db.query(QString("SELECT DEFINICOES FROM config_grid_usuarios WHERE %1 = :o AND FORMULARIO = "
                                       "'FormTeste' AND GRID = 'NDBGrid1'")
                                   .arg(ownerColumn),
                               {{"o", owner}});
        if (r.next())
            ini.SetText(r.value(0).toByteArray());
        return ini;
    }

    // Counts rows for every owner, form and grid, not only the ones this fixture writes.
    int rows() { return db.scalar("SELECT COUNT(*) FROM config_grid_usuarios").toInt(); }

    TestDatabase schema{"order"};
    Database db{"GridLayoutStoreTest"};
    QTemporaryDir dir;
    QWidget form;
    TNDBGrid* grid = nullptr;
    Query* q = nullptr;
    DataSource* src = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;
    MessageRecorder messages;
};

// Each save costs two statements: a read to find the row, then an INSERT the first time and an
// UPDATE after that. Default.* sections keep the values of the first save.
TEST_F(GridLayoutStoreTest, FirstSaveInsertsLaterSavesUpdateAndKeepTheDefaults)
{
    grid->setUserID(5);
    grid->setColumnWidth(pos("nome"), 90);
    quint64 before = db.statementCount();
    grid->Save();
    EXPECT_EQ(db.statementCount(), before + 2) << "read and INSERT";
    EXPECT_EQ(rows(), 1);
    // A successful save leaves no temporary file behind.
    EXPECT_FALSE(QFile::exists(grid->layoutStore().TempFileName()));
    IniFile ini = stored();
    EXPECT_EQ(ini.ReadSectionValues("Columns"),
              (QList<QPair<QString, QString>>{{"0", "id"}, {"1", "nome"}, {"2", "preco"}, {"3", "qt"}}));
    EXPECT_EQ(ini.ReadString("nome", "Title.Caption", ""), "nome");
    EXPECT_EQ(ini.ReadInteger("nome", "Width", 0), 90);
    EXPECT_EQ(ini.ReadInteger("nome", "Index", -1), 1);
    EXPECT_TRUE(ini.ReadBool("nome", "Visible", false));
    EXPECT_EQ(ini.ReadInteger("Default.nome", "Width", 0), 90);
    // Default sections are written only for fields the dataset has.
    EXPECT_FALSE(ini.SectionExists("Default.naoexiste"));

    grid->setColumnWidth(pos("nome"), 150);
    // Moving qt from position 3 to 0 gives qt, id, nome, preco. So nome's Index goes from 1 to 2,
    // while Default.nome keeps width 90 and index 1 and Default.qt keeps index 3.
    grid->moveColumn(pos("qt"), 0);
    before = db.statementCount();
    grid->Save();
    EXPECT_EQ(db.statementCount(), before + 2) << "read and UPDATE";
    EXPECT_EQ(rows(), 1);
    ini = stored();
    EXPECT_EQ(ini.ReadInteger("nome", "Width", 0), 150);
    EXPECT_EQ(ini.ReadInteger("nome", "Index", -1), 2);
    EXPECT_EQ(ini.ReadString("Columns", "0", ""), "qt");
    EXPECT_EQ(ini.ReadInteger("Default.nome", "Width", 0), 90);
    EXPECT_EQ(ini.ReadInteger("Default.nome", "Index", -1), 1);
    EXPECT_EQ(ini.ReadInteger("Default.qt", "Index", -1), 3);
}

// BtnPadroes brings back the order, width, title and visibility recorded by the first save, and
// stores them as the current layout without showing any message.
TEST_F(GridLayoutStoreTest, PadroesBringsBackTheFirstLayoutAndStoresIt)
{
    grid->setUserID(5);
    grid->Save();
    const QStringList first = order();
    const int width = grid->columnWidth(pos("preco"));
    grid->setColumnWidth(pos("preco"), width + 40);
    grid->setColumnTitle(pos("preco"), QString::fromUtf8("Preço"));
    grid->setColumnVisible(pos("qt"), false);
    grid->moveColumn(pos("preco"), 0);
    grid->Save();

    // The handler is registered before the click on BtnX that opens the modal window. The click
    // does not return until the handler has pressed a button there.
    whenModal([](QWidget* w) { QTest::mouseClick(child<QPushButton>(w, "BtnPadroes"), Qt::LeftButton); });
    QTest::mouseClick(grid->BtnX(), Qt::LeftButton);
    EXPECT_EQ(order(), first);
    EXPECT_EQ(grid->columnWidth(pos("preco")), width);
    EXPECT_EQ(grid->columnTitle(pos("preco")), "preco");
    EXPECT_TRUE(grid->columnVisible(pos("qt")));
    const IniFile ini = stored();
    EXPECT_EQ(ini.ReadInteger("preco", "Width", 0), width);
    EXPECT_EQ(ini.ReadString("preco", "Title.Caption", ""), "preco");
    EXPECT_EQ(ini.ReadInteger("preco", "Index", -1), 2);
    EXPECT_TRUE(ini.ReadBool("qt", "Visible", false));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.last().toStdString();
}

// Section names match fields without regard to case, so QT applies to qt. The naoexiste entry is
// skipped, and Index=0 puts qt first. Columns missing from the list keep their order after it,
// giving qt, id, nome, preco. ReportFieldsSum keeps the name as written in the INI text, QT.
TEST_F(GridLayoutStoreTest, RestoreSkipsUnknownFieldsAndKeepsUnlistedColumns)
{
    grid->setUserID(5);
    db.execute("INSERT INTO config_grid_usuarios (ID_USUARIO, FORMULARIO, GRID, DEFINICOES) VALUES (5, 'FormTeste', "
               "'NDBGrid1', :d)",
               {{"d", QByteArray("[Columns]\r\n0=naoexiste\r\n1=QT\r\n[naoexiste]\r\nIndex=0\r\n"
                                 "[QT]\r\nTitle.Caption=Quantidade\r\nVisible=1\r\nWidth=77\r\nIndex=0\r\nReportFieldSum=1\r\n")}});
    grid->Restore();
    EXPECT_EQ(order(), QStringList({"qt", "id", "nome", "preco"}));
    EXPECT_EQ(grid->columnTitle(0), "Quantidade");
    EXPECT_EQ(grid->columnWidth(0), 77);
    EXPECT_EQ(grid->Options().ReportFieldsSum, QStringList({"QT"}));
}

// The list shows column titles, so preco appears as its saved title. Unchecking a row hides that
// column, F3 on the current row marks it for a sub-total, and BtnSalvar stores both.
TEST_F(GridLayoutStoreTest, ConfigurationWindow)
{
    grid->setUserID(5);
    grid->setColumnTitle(pos("preco"), QString::fromUtf8("Preço"));
    grid->Save();
    QStringList items;
    whenModal([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Configuração de Colunas"));
        EXPECT_FALSE(child<QPushButton>(w, "BtnConsultaAvancada")->isVisible());
        auto* list = child<QListWidget>(w, "ChkColunas");
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        list->item(3)->setCheckState(Qt::Unchecked);  // qt hidden
        list->setCurrentRow(2);
        QTest::keyClick(list, Qt::Key_F3);  // Preço takes a sub-total
        QTest::mouseClick(child<QPushButton>(w, "BtnSalvar"), Qt::LeftButton);
    });
    QTest::mouseClick(grid->BtnX(), Qt::LeftButton);
    EXPECT_EQ(items, QStringList({"id", "nome", QString::fromUtf8("Preço"), "qt"}));
    EXPECT_FALSE(grid->columnVisible(pos("qt")));
    EXPECT_EQ(grid->Options().ReportFieldsSum, QStringList({"preco"}));
    IniFile ini = stored();
    EXPECT_FALSE(ini.ReadBool("qt", "Visible", true));
    EXPECT_EQ(ini.ReadInteger("preco", "ReportFieldSum", 0), 1);
    EXPECT_EQ(ini.ReadInteger("qt", "ReportFieldSum", 9), 0);

    // a column dragged by the user saves the layout and keeps the sub-total marks
    grid->horizontalHeader()->moveSection(pos("id"), 2);
    ini = stored();
    EXPECT_EQ(ini.ReadString("Columns", "2", ""), "id");
    EXPECT_EQ(ini.ReadInteger("preco", "ReportFieldSum", 0), 1);

    // Delete removes the selected field from the stored layout; F2 checks all and clears the marks
    whenModal([&](QWidget* w) {
        auto* list = child<QListWidget>(w, "ChkColunas");
        items.clear();
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text() + (list->item(i)->checkState() == Qt::Checked ? "+" : "-");
        list->setCurrentRow(0);
        QTest::keyClick(list, Qt::Key_Delete);
        items << QString::number(list->count());
        QTest::keyClick(list, Qt::Key_F2);  // one is checked: all unchecked
        QTest::keyClick(list, Qt::Key_F2);  // none checked: all checked
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QTest::mouseClick(grid->BtnX(), Qt::LeftButton);
    // Delete acts on the stored layout straight away: the window is left with Escape, yet nome is
    // gone from it. The remaining Columns entries are renumbered from 0.
    EXPECT_EQ(items, QStringList({"nome+", QString::fromUtf8("Preço+"), "id+", "qt-", "3"}));
    ini = stored();
    using Pairs = QList<QPair<QString, QString>>;
    EXPECT_EQ(ini.ReadSectionValues("Columns"), (Pairs{{"0", "preco"}, {"1", "id"}, {"2", "qt"}}));
    EXPECT_FALSE(ini.SectionExists("nome"));
}

// Of the four rows, two are removed and one NDBGrid1 row is left, and the NDBGrid2 row is the
// other one kept.
TEST_F(GridLayoutStoreTest, AdministratorDeletesEveryLayoutOfTheGrid)
{
    for (const char* sql : {"INSERT INTO config_grid_usuarios (ID_USUARIO, FORMULARIO, GRID) VALUES (5,'FormTeste','NDBGrid1')",
                            "INSERT INTO config_grid_usuarios (ID_USUARIO, FORMULARIO, GRID) VALUES (6,'FormTesteDois','NDBGrid1')",
                            "INSERT INTO config_grid_usuarios (ID_USUARIO, FORMULARIO, GRID) VALUES (5,'FormTeste','NDBGrid2')",
                            "INSERT INTO config_grid_usuarios (ID_USUARIO, FORMULARIO, GRID) VALUES (5,'Outra','NDBGrid1')"})
        db.execute(sql);
    grid->setUserID(5);
    // User 5 is not a general administrator, so Ctrl+E only shows the refusal and deletes nothing.
    QTest::keyClick(grid, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(messages.texts(),
              QStringList({QString::fromUtf8(
                  "Usuário não tem permissão como Administrador Geral. Impossível excluir configurações da Grid!")}));
    EXPECT_EQ(rows(), 4);

    messages.clear();
    grid->setUserID(1);
    QTest::keyClick(grid, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(messages.texts(), QStringList({QString::fromUtf8("Configurações da Grid excluídas com sucesso!")}));
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM config_grid_usuarios WHERE GRID = 'NDBGrid1'").toInt(), 1);

    messages.clear();
    // With nothing left to delete, a third press shows no message at all.
    QTest::keyClick(grid, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(GridLayoutStoreTest, OwnerColumns)
{
    // With only a person id, the row is stored under ID_PESSOA with a null ID_USUARIO.
    grid->setIdPessoa(7);
    grid->Save();
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM config_grid_usuarios WHERE ID_PESSOA = 7 AND ID_USUARIO IS NULL").toInt(), 1);
    EXPECT_TRUE(stored("ID_PESSOA", 7).SectionExists("Columns"));

    // with both ids the row carries the user id, and the next save finds and updates it
    grid->setUserID(5);
    grid->Save();
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM config_grid_usuarios WHERE ID_USUARIO = 5 AND ID_PESSOA IS NULL").toInt(), 1);
    grid->setColumnWidth(0, 55);
    grid->Save();
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(stored().ReadInteger("id", "Width", 0), 55);

    // the file round trip of other tools
    QString file;
    // The export is named after the user id and grid name under UserConfig.
    // LoadFileDiskAndSaveDatabase writes the edited file to the user's row and then deletes the
    // file.
    ASSERT_TRUE(grid->OpenAndSaveFileOnDisk(file));
    EXPECT_EQ(file, dir.path() + "/UserConfig/5_NDBGrid1.ini");
    IniFile ini;
    ASSERT_TRUE(ini.Load(file));
    ini.WriteInteger("id", "Width", 66);
    ini.Save(file);
    EXPECT_TRUE(grid->LoadFileDiskAndSaveDatabase(file));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(stored().ReadInteger("id", "Width", 0), 66);
}

// SetUp sets no owner id, so Save throws, with the grid name in front of the message, before any
// row is written.
TEST_F(GridLayoutStoreTest, LayoutNeedsAUser)
{
    try {
        grid->Save();
        FAIL() << "no exception";
    } catch (const ComponentError& e) {
        EXPECT_EQ(e.text(), "NDBGrid1: UserID is not defined");
    }
    EXPECT_EQ(rows(), 0);
}

}  // namespace
