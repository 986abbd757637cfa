/*
 * Tests the lookup combo box against a small in-memory table. The fixture builds a form holding a
 * spare line edit, a mirror edit and the box, and leaves focus on the spare edit so that moving
 * focus onto the box is a real entry. Each test calls load() to set the select statement and run
 * Loaded(), then drives the open list with key clicks. The statement counter on the database shows
 * how many queries each step runs. A model tester watches the box's model the whole time and fails
 * fatally on any inconsistent model signal.
 */
#include "MessageRecorder.h"
#include "QtPrinters.h"
#include "TestDatabase.h"
#include "Unit_NDBLookupComboBox.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

// Split into three parts so the search condition can be inserted before the ORDER BY. With ids 1
// to 5, descending order and two rows, the list holds 5 and 4.
const QStringList kSelect{"SELECT id, descricao FROM TabelaVersao ", "ORDER BY id DESC", "LIMIT 0,2"};

class LookupComboBoxTest : public ::testing::Test {
protected:
    // Order matters: the table must exist before the box gets its connection, and the form must be
    // active before key clicks are sent to it.
    void SetUp() override
    {
        db.setProfile(schema.profile());
        db.execute("CREATE TABLE TabelaVersao (id INT PRIMARY KEY, descricao VARCHAR(40), codigo VARCHAR(10), ativo INT)");
        db.execute("INSERT INTO TabelaVersao VALUES (1,'Versao 2022','A1',1),(2,'Versao 2023','B2',1),"
                   "(3,'Tabela antiga','C3',0),(4,'Nova 2','D4',1),(5,'Extra','e5',1)");
        form.setObjectName("FormVariacao");
        form.resize(500, 200);
        // The focus target for SetUp, so that a later setFocus on the box raises a focus-in event.
        other = new QLineEdit(&form);
        other->setGeometry(10, 100, 100, 24);
        edit = new QLineEdit(&form);
        edit->setObjectName("EdVersao");
        edit->setGeometry(300, 10, 80, 24);
        box = new TNDBLookupComboBox(&form);
        box->setObjectName("NDBLVersaoNova");
        box->setGeometry(10, 10, 250, 24);
        box->setConnection(&db);
        box->KeyField = "id";
        box->ListField = "descricao";
        // Attached before any load, so every later model change is checked.
        tester = std::make_unique<QAbstractItemModelTester>(box->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        form.show();
        form.activateWindow();
        (void)QTest::qWaitForWindowActive(&form);
        other->setFocus();
    }

    // setSelectSQL only stores the statement; Loaded() is what runs it, and it counts as one
    // statement.
    void load(const QStringList& sql)
    {
        box->setSelectSQL(sql);
        box->Loaded();
    }

    // Reads the ids straight from the list query in record order, so it also sees rows that are
    // not drawn.
    QStringList listed() const
    {
        QStringList out;
        for (int r = 0; r < box->ListQuery()->RecordCount(); ++r)
            out << box->ListQuery()->Value(r, "id").toString();
        return out;
    }

    TestDatabase schema{"empty"};
    Database db{"LookupComboBoxTest"};
    QWidget form;
    QLineEdit* other = nullptr;
    QLineEdit* edit = nullptr;
    TNDBLookupComboBox* box = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;
    MessageRecorder messages;
};

// With '2' typed, %2% matches ids 1, 2 and 4; descending order with two rows keeps 4 and 2. "202"
// matches 1 and 2. The apostrophe is ignored, so four Backspaces clear three characters and the
// fourth finds nothing to remove. The empty pattern %% brings back 5 and 4.
TEST_F(LookupComboBoxTest, TypingWithTheListOpenSearchesOnTheServer)
{
    quint64 before = db.statementCount();
    load(kSelect);
    EXPECT_EQ(db.statementCount(), before + 1);
    EXPECT_EQ(listed(), QStringList({"5", "4"}));
    // The default number of rows before any search.
    EXPECT_EQ(box->DropDownRows(), 20);
    box->showPopup();
    ASSERT_TRUE(box->IsDropdown());

    before = db.statementCount();
    QTest::keyClick(box->view(), '2');
    EXPECT_EQ(db.statementCount(), before + 1) << "one statement per typed character";
    EXPECT_EQ(box->ListQuery()->SQL, QStringList({"SELECT id, descricao FROM TabelaVersao  ",
                                                  "WHERE Upper(descricao) like :param", "ORDER BY id DESC", "LIMIT 0,2"}));
    EXPECT_EQ(box->ListQuery()->Params.value("param").toString(), "%2%");
    EXPECT_EQ(box->SearchLabel()->text(), "2");
    EXPECT_TRUE(box->SearchLabel()->isVisible());
    EXPECT_EQ(listed(), QStringList({"4", "2"}));
    EXPECT_EQ(box->DropDownRows(), 2) << "the list shrinks to the records found";

    QTest::keyClicks(box->view(), "02");
    EXPECT_EQ(box->ListQuery()->Params.value("param").toString(), "%202%");
    EXPECT_EQ(listed(), QStringList({"2", "1"}));
    // characters outside the search set are not collected
    QTest::keyClick(box->view(), '\'');
    EXPECT_EQ(box->TextSearch, "202");
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(box->view(), Qt::Key_Backspace);
    EXPECT_EQ(box->TextSearch, "");
    EXPECT_EQ(box->ListQuery()->Params.value("param").toString(), "%%");
    EXPECT_EQ(listed(), QStringList({"5", "4"}));
}

// Each extra list field adds an OR term. All of them are wrapped in one parenthesis joined to the
// existing WHERE with AND, so ativo = 1 still filters every term.
TEST_F(LookupComboBoxTest, SeveralListFieldsStayInsideTheStatementsWhere)
{
    box->ListField = "descricao;codigo";
    load({"SELECT id, descricao, codigo FROM TabelaVersao WHERE ativo = 1", "ORDER BY id"});
    box->showPopup();
    // Only inactive row 3 has code C3, so nothing comes back.
    QTest::keyClicks(box->view(), "c3");
    EXPECT_EQ(box->ListQuery()->SQL,
              QStringList({"SELECT id, descricao, codigo FROM TabelaVersao ", "WHERE ativo = 1",
                           " AND (Upper(descricao) like :param", " OR Upper(codigo) like :param)", "ORDER BY id"}));
    EXPECT_EQ(listed(), QStringList()) << "an inactive row must not come back through the OR";
    QTest::keyClick(box->view(), Qt::Key_Backspace);
    QTest::keyClick(box->view(), Qt::Key_Backspace);
    QTest::keyClicks(box->view(), "E");
    EXPECT_EQ(listed(), QStringList({"1", "2", "5"}));  // Versao, and codigo e5: case-insensitive
}

// The list is a table view with one visible column per list field, in ListField order. It opens
// wide enough for both columns even though the box is only 60 pixels wide.
TEST_F(LookupComboBoxTest, TheListShowsEveryListFieldAsAColumn)
{
    box->ListField = "codigo;descricao";
    box->resize(60, 24);  // narrower than the two columns
    load({"SELECT id, descricao, codigo FROM TabelaVersao", "ORDER BY id"});
    auto* list = qobject_cast<QTableView*>(box->view());
    ASSERT_NE(list, nullptr);
    auto shownColumns = [&] {
        QStringList out;
        const QHeaderView* h = list->horizontalHeader();
        for (int v = 0; v < h->count(); ++v)
            if (!list->isColumnHidden(h->logicalIndex(v)))
                out << box->ListQuery()->Field(h->logicalIndex(v)).FieldName;
        return out;
    };
    box->showPopup();
    EXPECT_EQ(shownColumns(), QStringList({"codigo", "descricao"}));
    const int needed = list->columnWidth(box->ListQuery()->FieldIndex("codigo"))
                       + list->columnWidth(box->ListQuery()->FieldIndex("descricao"));
    EXPECT_GE(list->viewport()->width(), needed) << "both columns fit in the open list";
    // a search reopens the list query: the columns stay as they are
    QTest::keyClicks(box->view(), "versao");
    ASSERT_EQ(listed(), QStringList({"1", "2"}));
    EXPECT_EQ(shownColumns(), QStringList({"codigo", "descricao"}));
    // After the search the list holds ids 1 and 2; Down then Return picks id 2.
    QTest::keyClick(box->view(), Qt::Key_Down);
    QTest::keyClick(box->view(), Qt::Key_Return);
    EXPECT_EQ(box->KeyValue().toInt(), 2);
    // the box itself shows the first list field
    EXPECT_EQ(box->currentText(), "B2");
}

// Return on a searched list sets the key, clears the search, hides the label and reloads the
// unfiltered statement with one query. It also writes the key into the focus control edit.
TEST_F(LookupComboBoxTest, PickingAfterASearchSetsTheKeyReloadsAndMirrors)
{
    box->setFocusControl(edit);
    load({"SELECT id, descricao FROM TabelaVersao", "ORDER BY id"});
    box->showPopup();
    QTest::keyClicks(box->view(), "antiga");
    ASSERT_EQ(listed(), QStringList({"3"}));
    const quint64 before = db.statementCount();
    QTest::keyClick(box->view(), Qt::Key_Return);
    EXPECT_EQ(box->KeyValue().toInt(), 3);
    EXPECT_EQ(db.statementCount(), before + 1) << "the full list comes back";
    EXPECT_EQ(listed().size(), 5);
    EXPECT_EQ(box->currentText(), "Tabela antiga");
    EXPECT_EQ(edit->text(), "3");
    EXPECT_EQ(box->TextSearch, "");
    EXPECT_FALSE(box->SearchLabel()->isVisible());
}

// The first Esc clears the key, the index and the mirror edit, marks the edit modified and runs no
// query. A second Esc, with nothing left to clear, reloads the list once and puts the row count
// back to 20.
TEST_F(LookupComboBoxTest, EscClearsTheValueThenReloadsTheList)
{
    box->setFocusControl(edit);
    load({"SELECT id, descricao FROM TabelaVersao", "ORDER BY id"});
    box->DisableAutoDropDown();
    box->setFocus();
    // Setting the key and the mirror text by hand brings box and edit into agreement, which
    // FocusControlIntegrity then reports.
    box->setKeyValue(2);
    edit->setText("2");
    edit->setModified(false);
    EXPECT_EQ(box->currentText(), "Versao 2023");
    bool associated = false, integrity = false;
    box->FocusControlIntegrity(associated, integrity);
    EXPECT_TRUE(associated && integrity);

    quint64 before = db.statementCount();
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(box->KeyValue().isNull());
    EXPECT_EQ(box->currentIndex(), -1);
    EXPECT_EQ(edit->text(), "");
    EXPECT_TRUE(edit->isModified());
    EXPECT_EQ(db.statementCount(), before);

    box->setDropDownRows(3);
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(db.statementCount(), before + 1);
    EXPECT_EQ(box->DropDownRows(), 20);
}

// Tab focus opens the list and runs one query, taking the key "4" from the mirror edit, which
// selects "Nova 2". With auto drop-down off, entering neither opens nor queries.
TEST_F(LookupComboBoxTest, EnteringTheBoxOpensItsList)
{
    box->setFocusControl(edit);
    load({"SELECT id, descricao FROM TabelaVersao", "ORDER BY id"});
    edit->setText("4");
    const quint64 before = db.statementCount();
    box->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(box->IsDropdown());
    EXPECT_EQ(db.statementCount(), before + 1);
    EXPECT_EQ(box->KeyValue().toString(), "4");
    EXPECT_EQ(box->currentText(), "Nova 2");
    box->hidePopup();
    EXPECT_FALSE(box->IsDropdown());

    other->setFocus(Qt::TabFocusReason);
    box->DisableAutoDropDown();
    box->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(box->IsDropdown());
    EXPECT_EQ(db.statementCount(), before + 1);

    // Enter on an empty list runs the entry again and opens the list
    box->EnabledAutoDropDown();
    // Closing the list query leaves the list empty, which is the case where Return runs the entry
    // again.
    box->ListQuery()->Close();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(box->IsDropdown());
    EXPECT_EQ(listed().size(), 5);
}

// Null and blank values are refused without a query. Each of the other four calls runs one locate
// query, and the locate query is closed again afterwards.
TEST_F(LookupComboBoxTest, KeyValueIsValid)
{
    load({"SELECT t.id, t.descricao FROM TabelaVersao t WHERE t.ativo = 1", "ORDER BY t.id"});
    const quint64 before = db.statementCount();
    EXPECT_FALSE(box->KeyValueIsValid(QVariant()));
    EXPECT_FALSE(box->KeyValueIsValid(" "));
    EXPECT_EQ(db.statementCount(), before) << "no query for an empty value";
    // The key condition is joined to the statement's own WHERE with AND, so the ativo filter still
    // applies.
    EXPECT_EQ(lookupsql::KeyValueSql(box->SqlStatment, "id", 2, [](const QVariant& v) { return v.toString(); }),
              "SELECT t.id, t.descricao FROM TabelaVersao t  WHERE t.ativo = 1 AND t.id = 2");
    EXPECT_TRUE(box->KeyValueIsValid(2));
    EXPECT_FALSE(box->KeyValueIsValid(3));  // inactive
    // typed text is one literal: the inactive key 3 stays invalid whatever follows it
    EXPECT_FALSE(box->KeyValueIsValid("3 OR 1=1"));
    EXPECT_FALSE(box->KeyValueIsValid("3' OR '1'='1"));
    EXPECT_EQ(db.statementCount(), before + 4);
    EXPECT_FALSE(box->findChild<Query*>("QryLocate")->Active());
}

// An uppercase AS in the select list is reported once at load, naming the component and the form,
// and the box still loads all five rows. A lowercase "as" is not reported.
TEST_F(LookupComboBoxTest, AsInTheSelectListIsReportedAtLoad)
{
    load({"SELECT id, descricao AS nome FROM TabelaVersao"});
    EXPECT_EQ(messages.texts(),
              QStringList({QString::fromUtf8("Expressão \"AS\" encontrada na clausula SELECT do SQL\r\nComponente: "
                                             "NDBLVersaoNova\r\nTela: FormVariacao\r\nInforme o TI")}));
    EXPECT_EQ(listed().size(), 5) << "the box still works";
    messages.clear();
    box->setSelectSQL({"SELECT id, descricao as nome FROM TabelaVersao"});
    box->Loaded();
    EXPECT_TRUE(messages.texts().isEmpty());
}

// Field lookup ignores case. A blank name and an unknown name each throw ComponentError with their
// own text.
TEST_F(LookupComboBoxTest, FieldByName)
{
    load(kSelect);
    EXPECT_EQ(box->FieldByName("DESCRICAO").FieldName, "descricao");
    try {
        box->FieldByName(" ");
        FAIL();
    } catch (const ComponentError& e) {
        EXPECT_EQ(e.text(), "Field Name is not defined");
    }
    try {
        box->FieldByName("xx");
        FAIL();
    } catch (const ComponentError& e) {
        EXPECT_EQ(e.text(), "Field not found: xx");
    }
}

}  // namespace
