/*
 * Tests the keyboard handling that TTeclado installs over a TFormBase screen. Enter and the arrow
 * keys move focus between plain input boxes, while combo boxes, memos, buttons, grids, date boxes
 * and Qt's standard dialogs keep the keys they use. Tela stacks one widget of each kind in a fixed
 * order and calls FormCreate, whose grid setup and sizing FormBaseTest checks without the keyboard
 * handler. The fixture installs the handler, shows the screen and waits until it is active; focus
 * and press then drive the real focus widget through QTest, so each key acts on wherever the
 * previous key left focus.
 */
#include "CaixaData.h"
#include "Teclado.h"
#include "UnitBase.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>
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
// Widgets are added in the order a, b, combo, spin, memo, botao, grade, c, data. The focus moves
// these tests expect, such as b to combo and spin to memo, follow that order.
class Tela : public TFormBase {
public:
    explicit Tela(QWidget* parent = nullptr) : TFormBase(parent)
    {
        auto* layout = new QVBoxLayout(this);
        // Each assignment inside the list both stores the pointer and yields the widget, so
        // members and layout order are set in one step.
        for (QWidget* w : QList<QWidget*>{a = new QLineEdit, b = new QLineEdit, combo = new QComboBox,
                                          spin = new QSpinBox, memo = new QPlainTextEdit, botao = new QPushButton("OK"),
                                          grade = new QTableView, c = new QLineEdit, data = new QDateEdit})
            layout->addWidget(w);
        data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        data->setCalendarPopup(true);
        data->setDate(QDate(2026, 12, 13));
        combo->addItems({"um", "dois", "três"});
        // A 3 by 2 model gives the grid cells to move between, both down and across.
        model.setRowCount(3);
        model.setColumnCount(2);
        grade->setModel(&model);
        // Called last, once every child exists and the grid has its model, so the form's setup
        // reaches all of them.
        FormCreate();
    }
    QLineEdit *a, *b, *c;
    QComboBox* combo;
    QSpinBox* spin;
    QPlainTextEdit* memo;
    QPushButton* botao;
    QTableView* grade;
    QDateEdit* data;
    QStandardItemModel model;
};

class TecladoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        teclado.instala();
        tela.show();
        tela.activateWindow();
        // Key events go to the focus widget of the active window, so the test stops if the screen
        // never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    }
    void focus(QWidget* w)
    {
        w->setFocus();
        QApplication::processEvents();
        // Fails if the widget could not take focus.
        ASSERT_EQ(QApplication::focusWidget(), w);
    }
    // Sends to whatever holds focus now, so a focus move made by the previous key changes the
    // target.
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
    // Down on a spin box moves focus instead of stepping its value, which stays 0.
    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), tela.memo);
    EXPECT_EQ(tela.spin->value(), 0);
}

TEST_F(TecladoTest, ComboBoxesKeepTheirArrowsButEnterMovesOn)
{
    focus(tela.combo);
    // The combo keeps Down for itself: focus stays and the index goes from 0 to 1.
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
    // In a memo, Return inserts a newline instead of moving on.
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
    // Return clicks the focused button once and leaves focus on it.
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
    // In a grid, Return acts as Tab and moves the current cell from (1,0) to (1,1).
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), tela.grade);
    EXPECT_EQ(tela.grade->currentIndex(), tela.model.index(1, 1));  // Tab moves between cells
}

TEST(FormBaseTest, GridsAreSetUpAlikeAndTheScreenFillsItsParent)
{
    // Built without the fixture, so no keyboard handler is installed.
    QWidget parent;
    parent.setGeometry(50, 60, 900, 640);
    Tela tela(&parent);
    // FormCreate gives the screen its parent's geometry and a normal window state.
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

TEST_F(TecladoTest, BoxesEnteredByKeysOrByTheProgramSelectTheirTextAndAClickDoesNot)
{
    // Starting in c makes focusing a a real focus change.
    focus(tela.c);
    tela.a->setText(QStringLiteral("1002"));
    tela.b->setText(QStringLiteral("1001"));
    focus(tela.a);  // by the program
    EXPECT_EQ(tela.a->selectedText(), QStringLiteral("1002"));
    // Typing replaces the selected text, so the box reads "1002", not "10021002".
    QTest::keyClicks(tela.a, QStringLiteral("1002"));
    EXPECT_EQ(tela.a->text(), QStringLiteral("1002"));
    press(Qt::Key_Return);  // by the Enter rule
    EXPECT_EQ(tela.b->selectedText(), QStringLiteral("1001"));

    focus(tela.c);
    // A click at x = 2 on the left edge moves focus without selecting anything.
    QTest::mouseClick(tela.a, Qt::LeftButton, {}, QPoint(2, tela.a->height() / 2));
    EXPECT_EQ(QApplication::focusWidget(), tela.a);
    EXPECT_TRUE(tela.a->selectedText().isEmpty());
}

// Qt's own dialogs keep Enter for themselves: it does not move their focus ("Salvar PDF" went
// to "Arquivos do tipo").
TEST_F(TecladoTest, EnterInAStandardDialogIsTheDialogsOwn)
{
    QInputDialog entrada(&tela);
    entrada.setTextValue(QStringLiteral("pedido"));
    QFileDialog arquivo(&tela, QStringLiteral("Salvar PDF"));
    arquivo.setOption(QFileDialog::DontUseNativeDialog);
    arquivo.setAcceptMode(QFileDialog::AcceptSave);
    arquivo.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    QMessageBox mensagem(QMessageBox::Question, QStringLiteral("Atenção"), QStringLiteral("Deseja?"),
                         QMessageBox::Yes | QMessageBox::No, &tela);
    mensagem.setDefaultButton(QMessageBox::Yes);
    for (QDialog* dialogo : QList<QDialog*>{&entrada, &arquivo, &mensagem}) {
        // Starts true, so a dialog whose timer never ran still fails the check.
        bool focoMudou = true;
        // A zero-delay timer runs only once exec has started the dialog's event loop.
        QTimer::singleShot(0, dialogo, [dialogo, &focoMudou] {
            QWidget* antes = nullptr;
            // In the file dialog, focus is first placed on the file name box, so Enter is tested
            // there.
            if (auto* f = qobject_cast<QFileDialog*>(dialogo))
                antes = f->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (antes)
                antes->setFocus();
            // Waits until focus is inside this dialog, and on that box when there is one; if the
            // wait times out, done(-2) ends exec with a code that is checked later.
            if (!QTest::qWaitFor([dialogo, antes] {
                    QWidget* foco = QApplication::focusWidget();
                    return foco && foco->window() == dialogo && (!antes || foco == antes);
                }))
                return dialogo->done(-2);
            antes = QApplication::focusWidget();
            QTest::keyClick(antes, Qt::Key_Return);
            // A focus change counts only while the dialog is still open after Enter.
            focoMudou = dialogo->isVisible() && QApplication::focusWidget() != antes;
            // If Enter did not close the dialog, closes it with -1 so exec returns.
            if (dialogo->isVisible())
                dialogo->done(-1);
        });
        const int resultado = dialogo->exec();
        EXPECT_NE(resultado, -2) << dialogo->metaObject()->className();
        EXPECT_FALSE(focoMudou) << dialogo->metaObject()->className();
        // Only the input dialog and the message box have their result checked: Accepted for the
        // input dialog, and the default Yes for the message box.
        if (dialogo != &arquivo) {
            EXPECT_EQ(resultado, dialogo == &mensagem ? int(QMessageBox::Yes) : int(QDialog::Accepted));
        }
    }
}

TEST_F(TecladoTest, ADateBoxTakesAWholeTypedDate)
{
    const struct {
        const char* digitado;
        QDate esperada;
    } casos[] = {
        {"01/04/2025", QDate(2025, 4, 1)},
        {"30/11/2026", QDate(2026, 11, 30)},  // from a month of 31 days
        {"30112026", QDate(2026, 11, 30)},
        {"1/4/2025", QDate(2025, 4, 1)},
        {"29/02/2024", QDate(2024, 2, 29)},
    };
    for (const auto& caso : casos) {
        // Each case starts from 31/12/2026, so a typed date must land correctly even when it comes
        // from a month of 31 days.
        tela.data->setDate(QDate(2026, 12, 31));
        focus(tela.data);
        // The typed forms include one with no separators, "30112026", and one with single digits,
        // "1/4/2025".
        QTest::keyClicks(tela.data, QString::fromLatin1(caso.digitado));
        EXPECT_EQ(tela.data->date(), caso.esperada) << caso.digitado;
        press(Qt::Key_Return);
        EXPECT_NE(QApplication::focusWidget(), tela.data) << "Enter moves on from the date box";
    }
    // A date that cannot be keeps the last one that could.
    EXPECT_FALSE(DataDigitada(QStringLiteral("31/02/2025"), QDate(2026, 1, 31)).isValid());
}
