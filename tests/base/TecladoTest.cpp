#include "Teclado.h"
#include "UnitBase.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

namespace {
class Tela : public TFormBase {
public:
    explicit Tela(QWidget* parent = nullptr) : TFormBase(parent)
    {
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w : QList<QWidget*>{a = new QLineEdit, b = new QLineEdit, combo = new QComboBox,
                                          spin = new QSpinBox, memo = new QPlainTextEdit, botao = new QPushButton("OK"),
                                          grade = new QTableView, c = new QLineEdit})
            layout->addWidget(w);
        combo->addItems({"um", "dois", "três"});
        model.setRowCount(3);
        model.setColumnCount(2);
        grade->setModel(&model);
        FormCreate();
    }
    QLineEdit *a, *b, *c;
    QComboBox* combo;
    QSpinBox* spin;
    QPlainTextEdit* memo;
    QPushButton* botao;
    QTableView* grade;
    QStandardItemModel model;
};

class TecladoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        teclado.instala();
        tela.show();
        tela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    }
    void focus(QWidget* w)
    {
        w->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), w);
    }
    void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    TTeclado teclado;
    Tela tela;
};
}  // namespace

TEST_F(TecladoTest, EnterAndArrowsMoveBetweenInputBoxes)
{
    focus(tela.a);
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), tela.b);
    press(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), tela.a);
    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), tela.b);
    press(Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), tela.combo);

    // a spin box is a plain input box as well
    focus(tela.spin);
    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), tela.memo);
    EXPECT_EQ(tela.spin->value(), 0);
}

TEST_F(TecladoTest, ComboBoxesKeepTheirArrowsButEnterMovesOn)
{
    focus(tela.combo);
    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), tela.combo);
    EXPECT_EQ(tela.combo->currentIndex(), 1);
    press(Qt::Key_Up);
    EXPECT_EQ(tela.combo->currentIndex(), 0);
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), tela.spin);
}

TEST_F(TecladoTest, MemosAndButtonsKeepTheirKeys)
{
    focus(tela.memo);
    QTest::keyClicks(tela.memo, "linha");
    press(Qt::Key_Return);
    QTest::keyClicks(tela.memo, "outra");
    EXPECT_EQ(QApplication::focusWidget(), tela.memo);
    EXPECT_EQ(tela.memo->toPlainText(), "linha\noutra");
    press(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), tela.memo);

    // Enter on a button presses it instead of leaving it
    int clicks = 0;
    QObject::connect(tela.botao, &QPushButton::clicked, [&] { ++clicks; });
    focus(tela.botao);
    press(Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(QApplication::focusWidget(), tela.botao);
}

TEST_F(TecladoTest, GridsKeepArrowsAndTakeEnterAsTab)
{
    focus(tela.grade);
    tela.grade->setCurrentIndex(tela.model.index(0, 0));
    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), tela.grade);
    EXPECT_EQ(tela.grade->currentIndex(), tela.model.index(1, 0));
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), tela.grade);
    EXPECT_EQ(tela.grade->currentIndex(), tela.model.index(1, 1));  // Tab moves between cells
}

TEST(FormBaseTest, GridsAreSetUpAlikeAndTheScreenFillsItsParent)
{
    QWidget parent;
    parent.setGeometry(50, 60, 900, 640);
    Tela tela(&parent);
    EXPECT_EQ(tela.geometry(), parent.geometry());
    EXPECT_EQ(tela.windowState(), Qt::WindowNoState);
    EXPECT_EQ(tela.grade->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(tela.grade->font().pointSize(), 10);
    EXPECT_TRUE(tela.grade->tabKeyNavigation());
    EXPECT_EQ(tela.grade->selectionBehavior(), QAbstractItemView::SelectItems);  // no row selection
    EXPECT_TRUE(tela.grade->horizontalHeader()->sectionsClickable());
    EXPECT_EQ(tela.grade->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    EXPECT_FALSE(tela.grade->verticalHeader()->isHidden());
}
