// The order screen driven by keyboard and mouse as a representative types an order.
#include "PedidoTelaFixture.h"

#include "MessageRecorder.h"
#include "QtPrinters.h"
#include "Formato.h"
#include "WidgetTestSupport.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace {
// Before each test the form is opened on the test database and a QAbstractItemModelTester is
// attached to the items grid's model in Fatal mode, so any inconsistent change the grid's model
// reports during a test aborts that test.
class PedidoTelaTest : public PedidoTelaFixture {
protected:
    void SetUp() override
    {
        PedidoTelaFixture::SetUp();
        abreTela(db);
        tester = std::make_unique<QAbstractItemModelTester>(w<QTableView>("DbGrid2")->model(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    void TearDown() override
    {
        // The tester is released before the base TearDown destroys the form, so it does not
        // outlive the model it watches.
        tester.reset();
        PedidoTelaFixture::TearDown();
    }

    std::unique_ptr<QAbstractItemModelTester> tester;
};
}  // namespace

TEST_F(PedidoTelaTest, ARepresentativeTypesAnOrderByKeyboard)
{
    // Collects the messages the screen shows; an empty texts() is asserted after each step that
    // must run without a message.
    MessageRecorder recorder;
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Cadastro de Pedidos"));
    EXPECT_EQ(w<QTabWidget>("PageControl1")->currentWidget()->objectName(), QStringLiteral("TabSheet1"));
    w<QTabWidget>("PageControl1")->setCurrentWidget(w<QWidget>("TabSheet2"));
    EXPECT_EQ(w<QTabWidget>("PageControl2")->currentWidget()->objectName(), QStringLiteral("tsDados"));
    // The customer code box is the first to receive focus on the header page, so the typed code
    // goes there.
    ASSERT_EQ(focado(), QStringLiteral("EdCodigo"));
    digita(QStringLiteral("1001"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(w("EdRazaoSocial")->text(), QStringLiteral("Revenda SC"));
    EXPECT_EQ(w("EdEstado")->text(), QStringLiteral("SC"));
    EXPECT_EQ(w<QComboBox>("DbTabeladePrecos")->currentText(), QStringLiteral("SC - Tabela Matriz"));
    EXPECT_FALSE(w<QComboBox>("DbTabeladePrecos")->isEnabled()) << "the customer's fixed list";
    EXPECT_EQ(w<QComboBox>("DbPrazo")->currentText(), QStringLiteral("30/60/90 DIAS"));
    EXPECT_EQ(w("DbJuros")->text(), QStringLiteral("2,50"));
    // The term box takes the focus and drops its list down.
    EXPECT_TRUE(w<TNDBLookupComboBox>("DbPrazo")->IsDropdown());
    // The list is closed so later keys reach the boxes instead of the dropped list.
    w<QComboBox>("DbPrazo")->hidePopup();

    // The item page is reachable here only because the customer's fixed price list is already
    // chosen.
    w<QTabWidget>("PageControl2")->setCurrentWidget(w<QWidget>("TsItens"));
    item(QStringLiteral("503"), QStringLiteral("2"));
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join('|').toStdString();
    ASSERT_EQ(linhas(), 1);
    EXPECT_EQ(focado(), QStringLiteral("EdCodigoProduto"));
    // After an item is accepted the code box is prefilled with the next product and its name is
    // shown beside it.
    EXPECT_EQ(w("EdCodigoProduto")->text(), QStringLiteral("501")) << "the next product waits";
    EXPECT_EQ(w("EdProduto")->text(), QStringLiteral("Produto 501"));
    // With at least one item typed, the header controls such as the customer code are disabled.
    EXPECT_FALSE(w("EdCodigo")->isEnabled()) << "the header is locked with items";

    // T2 reprices the product with the second level.
    tecla(Qt::Key_Return);
    ASSERT_EQ(focado(), QStringLiteral("EdQuantidade"));
    EXPECT_EQ(w("EdPorc")->text(), QStringLiteral("5,00"));
    // The T1 price is kept so the click on T2 can be shown to change it.
    const QString t1 = w("EdValor")->text();
    QTest::mouseClick(w<QRadioButton>("RBT2"), Qt::LeftButton);
    EXPECT_EQ(w("EdPorc")->text(), QStringLiteral("4,00"));
    EXPECT_NE(w("EdValor")->text(), t1);
    // The mouse click moved focus to the radio button, so focus is put back on the quantity box
    // before typing. The two Enters below accept the quantity and then the price.
    w("EdQuantidade")->setFocus();
    w("EdQuantidade")->clear();
    digita(QStringLiteral("1"));
    tecla(Qt::Key_Return);
    tecla(Qt::Key_Return);
    ASSERT_EQ(linhas(), 2);
    // The row for product 501 records level 2 in CODIGO_ITEM_TABELA, the level picked by the T2
    // click.
    EXPECT_EQ(db.scalar(QStringLiteral("select CODIGO_ITEM_TABELA from temp_itens_pedido where CODIGO = 501")).toInt(), 2);
    EXPECT_GT(db.scalar(QStringLiteral("select VERBA from temp_itens_pedido where CODIGO = 501")).toDouble(), -1000);

    // Showing the screen again does not happen on reactivation: the level stays.
    tela->activateWindow();
    EXPECT_TRUE(w<QRadioButton>("RBT2")->isChecked());

    // The third item, then closing is refused while items exist.
    w("EdCodigoProduto")->setFocus();
    item(QStringLiteral("507"), QStringLiteral("3"));
    ASSERT_EQ(linhas(), 3);
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join('|').toStdString();
    tela->close();
    // close() is refused: the form stays visible and the last message is the refusal.
    EXPECT_TRUE(tela->isVisible());
    EXPECT_EQ(recorder.last(),
              QString::fromUtf8("Tela não pode ser fechada com itens digitados, primeiro grave o pedido!"));

    // With items the customer is fixed: the mouse over its lookup button warns once per entry.
    recorder.clear();
    // The Enter event is sent directly, then the pointer moves three times inside the button;
    // expecting one message shows the warning comes once per entry, not once per move.
    QEvent entra(QEvent::Enter);
    QApplication::sendEvent(w<QPushButton>("sbConsultaCliente"), &entra);
    for (int x : {3, 6, 9})
        QTest::mouseMove(w<QPushButton>("sbConsultaCliente"), QPoint(x, 4));
    EXPECT_EQ(recorder.texts(),
              QStringList{QString::fromUtf8("Cliente não pode ser alterado, pois já existem itens de pedidos digitados!")});
    // The pointer leaves the button, or the next screen shown under it would greet it the same way.
    QTest::mouseMove(tela.get(), QPoint(tela->width() - 2, tela->height() - 2));

    // F2 on a row explains its price; the allowance is the row's.
    w<QTableView>("DbGrid2")->setFocus();
    // Row 1 is the second item typed, product 501 at level T2, the row whose VERBA is queried
    // below.
    w<QTableView>("DbGrid2")->selectRow(1);
    QString verbaMostrada;
    // The callback is set before F2 because the explanation dialog opens modally during the key
    // press; it reads the second column of the grid's last row and closes the dialog so the key
    // press can return.
    whenModal([&](QWidget* dialogo) {
        auto* grade = dialogo->findChild<QTableWidget*>(QStringLiteral("GridExplicacao"));
        if (grade)
            verbaMostrada = grade->item(grade->rowCount() - 1, 1)->text();
        dialogo->close();
    });
    QTest::keyClick(w<QTableView>("DbGrid2"), Qt::Key_F2);
    // The allowance shown must equal the temp row's VERBA formatted with three decimals.
    EXPECT_EQ(verbaMostrada,
              FormatFloat(QStringLiteral("#,##0.000"),
                          db.scalar(QStringLiteral("select VERBA from temp_itens_pedido where CODIGO = 501")).toDouble()));

    // "Excluir Item" asks; No keeps the row, Yes deletes it.
    recorder.clear();
    // Answers are used in the order questions are asked: the first click is answered No and keeps
    // the row, the second Yes.
    recorder.answers.enqueue(false);
    recorder.answers.enqueue(true);
    w<QTableView>("DbGrid2")->selectRow(0);
    QTest::mouseClick(w<QPushButton>("BitBtn3"), Qt::LeftButton);
    EXPECT_EQ(linhas(), 3);
    QTest::mouseClick(w<QPushButton>("BitBtn3"), Qt::LeftButton);
    EXPECT_EQ(linhas(), 2);
    // Both clicks asked the same confirmation, and only the second removed a row.
    EXPECT_EQ(recorder.texts(), (QStringList{"Deseja excluir este iten?", "Deseja excluir este iten?"}));
}

TEST_F(PedidoTelaTest, TypingOverAPrefilledCodeReplacesItAndNoKeyInTheItemBoxesSavesTheOrder)
{
    MessageRecorder recorder;  // answers every question with its default, "Sim"
    cabecalho();
    w<QTabWidget>("PageControl2")->setCurrentWidget(w<QWidget>("TsItens"));
    const int pedidos = db.scalar(QStringLiteral("select count(*) from pedido")).toInt();
    // Keys go where the focus is; with no focused control, to the screen itself.
    const auto alvo = [this]() -> QWidget* {
        return QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(tela.get());
    };
    // Sends one character per call and re-reads the focus for each, so if focus moves in the
    // middle of a string the remaining characters follow it.
    const auto aoRitmo = [&](const QString& texto) {
        for (const QChar c : texto)
            QTest::keyClicks(alvo(), QString(c));
    };
    const auto enter = [&] { QTest::keyClick(alvo(), Qt::Key_Return); };

    item(QStringLiteral("503"), QStringLiteral("3"));
    ASSERT_EQ(focado(), QStringLiteral("EdCodigoProduto"));
    ASSERT_EQ(w("EdCodigoProduto")->text(), QStringLiteral("501"));
    // Because the prefilled code is selected, typing "501" replaces it rather than appending,
    // leaving "501" instead of "501501".
    EXPECT_EQ(w("EdCodigoProduto")->selectedText(), QStringLiteral("501")) << "the program's focus selects the box";
    aoRitmo(QStringLiteral("501"));
    EXPECT_EQ(w("EdCodigoProduto")->text(), QStringLiteral("501"));
    enter();
    EXPECT_EQ(focado(), QStringLiteral("EdQuantidade"));
    aoRitmo(QStringLiteral("2"));
    enter();
    EXPECT_EQ(focado(), QStringLiteral("EdValor"));
    // The whole price is selected on arrival, so any typed digits would replace it.
    EXPECT_EQ(w("EdValor")->selectedText(), w("EdValor")->text());
    enter();
    // Two rows: product 503 and the retyped 501.
    EXPECT_EQ(linhas(), 2);
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join('|').toStdString();
    recorder.clear();

    // A refused code keeps the focus in the code box, without another product's name beside it.
    aoRitmo(QStringLiteral("9999"));
    enter();
    EXPECT_EQ(recorder.texts(), QStringList{QString::fromUtf8("Código não foi encontrado na tabela de preço!")});
    EXPECT_EQ(focado(), QStringLiteral("EdCodigoProduto"));
    EXPECT_EQ(w("EdCodigoProduto")->text(), QStringLiteral("9999"));
    EXPECT_EQ(w("EdProduto")->text(), QString());

    // However many keys follow in the item boxes, the order is not saved behind the representative's back.
    for (int i = 0; i < 12; ++i) {
        // For i from 0 to 11, only i = 1, 4, 7 and 10 type "2"; the other eight iterations press
        // Enter on whatever box has focus with nothing typed.
        aoRitmo(i % 3 == 1 ? QStringLiteral("2") : QString());
        enter();
    }
    // Enter with no control focused, as after a message, reaches the screen: it has no default button.
    QApplication::focusWidget()->clearFocus();
    // The key goes straight to the form, since with focus cleared there is no focused widget to
    // receive it.
    QTest::keyClick(tela.get(), Qt::Key_Return);
    EXPECT_FALSE(recorder.texts().contains(QStringLiteral("Deseja Gravar Pedido?"))) << recorder.texts().join('|').toStdString();
    // No order row was added and the grid still holds the same two items.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from pedido")).toInt(), pedidos);
    EXPECT_EQ(linhas(), 2);
}

TEST_F(PedidoTelaTest, EveryKeyTypedInTheTermBoxNarrowsItsList)
{
    MessageRecorder recorder;
    w<QTabWidget>("PageControl1")->setCurrentWidget(w<QWidget>("TabSheet2"));
    digita(QStringLiteral("1001"));
    tecla(Qt::Key_Tab);
    auto* prazo = w<TNDBLookupComboBox>("DbPrazo");
    // Leaving the customer code with Tab leaves the term list open.
    ASSERT_TRUE(prazo->IsDropdown());
    // Reads the rows currently in the box's model, which the typed filter narrows.
    const auto termos = [prazo] {
        QStringList t;
        for (int r = 0; r < prazo->model()->rowCount(); ++r)
            t << prazo->itemText(r);
        return t;
    };
    // The list is open, so the keys reach it rather than the box.
    QTest::keyClicks(prazo->view(), QStringLiteral("01"));
    EXPECT_EQ(termos(), QStringList{QStringLiteral("01 DIAS")});
    EXPECT_TRUE(prazo->IsDropdown());
    // The filter text goes from "01" to "0" and then to "0/6": "01" matches only 01 DIAS, "0"
    // matches all three terms, and "0/6" only 30/60/90 DIAS.
    QTest::keyClick(prazo->view(), Qt::Key_Backspace);
    EXPECT_EQ(termos(), (QStringList{QStringLiteral("01 DIAS"), QStringLiteral("30 DIAS"), QStringLiteral("30/60/90 DIAS")}));
    QTest::keyClicks(prazo->view(), QStringLiteral("/6"));
    EXPECT_EQ(termos(), QStringList{QStringLiteral("30/60/90 DIAS")});
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join('|').toStdString();
}

TEST_F(PedidoTelaTest, TheDiscountBoxIsTheRepresentativesToGrantAndABonusOrderTakesNone)
{
    EXPECT_FALSE(w("EdDesconto")->isHidden());
    // Checking the bonus box hides the discount box and its label; unchecking it shows them again.
    w<QCheckBox>("cbBonificado")->click();
    EXPECT_TRUE(w("EdDesconto")->isHidden());
    EXPECT_TRUE(w<QWidget>("LDesconto")->isHidden());
    w<QCheckBox>("cbBonificado")->click();
    EXPECT_FALSE(w("EdDesconto")->isHidden());

    // The discount permission is changed while the form is hidden, and the check is made after the
    // form is shown again.
    tela->hide();
    sessao.LibDesconto = QStringLiteral("N");
    tela->show();
    EXPECT_TRUE(w("EdDesconto")->isHidden());
    EXPECT_TRUE(w<QWidget>("LDesconto")->isHidden());
}

TEST_F(PedidoTelaTest, TheItemsPageNeedsAPriceList)
{
    MessageRecorder recorder;
    // The representative is set before the customer is typed, so the price lists offered are this
    // representative's.
    sessao.codigoRep = 7;
    w<QTabWidget>("PageControl1")->setCurrentWidget(w<QWidget>("TabSheet2"));
    digita(QStringLiteral("1004"));  // no fixed list; the representative has two
    tecla(Qt::Key_Tab);
    EXPECT_TRUE(w<QComboBox>("DbTabeladePrecos")->isEnabled());
    w<QTabWidget>("PageControl2")->setCurrentWidget(w<QWidget>("TsItens"));
    // The page change is refused: the header page stays current and the missing list is reported.
    EXPECT_EQ(w<QTabWidget>("PageControl2")->currentWidget()->objectName(), QStringLiteral("tsDados"));
    EXPECT_EQ(recorder.texts(), QStringList{QString::fromUtf8("Tabela não foi selecionada!")});
}

TEST_F(PedidoTelaTest, BoxKeysLevelsByArrowsAndTheHeaderLockBothWays)
{
    MessageRecorder recorder;
    w<QTabWidget>("PageControl1")->setCurrentWidget(w<QWidget>("TabSheet2"));
    digita(QStringLiteral("1001"));
    tecla(Qt::Key_Tab);
    auto* memo = w<QPlainTextEdit>("MemoObservacao");
    memo->setFocus();
    // Each character goes in as a raw KeyPress carrying only its text, key 0, so the memo's filter
    // decides by the character. For "Ação, 1-2!" the ç, ã, hyphen and exclamation mark are
    // dropped, leaving "Ao, 12".
    for (const QChar c : QString::fromUtf8("Ação, 1-2!")) {
        QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(memo, &tecla);
    }
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Ao, 12")) << "letters without accents, digits, space, comma";

    w<QTabWidget>("PageControl2")->setCurrentWidget(w<QWidget>("TsItens"));
    digita(QStringLiteral("508"));
    tecla(Qt::Key_Return);
    // The point becomes a comma and the x is dropped, so "1.5x" shows as "1,5".
    digita(QStringLiteral("1.5x"));
    EXPECT_EQ(w("EdQuantidade")->text(), QStringLiteral("1,5")) << "a point is a comma; letters are dropped";
    tecla(Qt::Key_Return);
    ASSERT_EQ(focado(), QStringLiteral("EdValor"));
    // The history box is visible only while the price box has focus; it is hidden once the item is
    // added.
    EXPECT_TRUE(w<QWidget>("GbHistorico")->isVisible());
    tecla(Qt::Key_Left);
    EXPECT_TRUE(w<QRadioButton>("RBT4")->isChecked()) << "Left from T1 wraps to T4";
    EXPECT_EQ(w("EdPorc")->text(), QStringLiteral("2,00"));
    // Right from T4 wraps back to T1, so the item is added at the first level.
    tecla(Qt::Key_Right);
    EXPECT_TRUE(w<QRadioButton>("RBT1")->isChecked());
    tecla(Qt::Key_Return);
    ASSERT_EQ(linhas(), 1);
    EXPECT_FALSE(w<QWidget>("GbHistorico")->isVisible());
    // With one item typed, all four header controls are disabled.
    for (const char* nome : {"EdCodigo", "sbConsultaCliente", "DbTabeladePrecos", "RbMatriz"})
        EXPECT_FALSE(w<QWidget>(nome)->isEnabled()) << nome;

    // Yes is queued before Delete so the deletion is confirmed.
    recorder.answers.enqueue(true);
    w<QTableView>("DbGrid2")->setFocus();
    w<QTableView>("DbGrid2")->selectRow(0);
    // Delete on the grid asks the same question as the delete button; removing the last item
    // unlocks the header again.
    tecla(Qt::Key_Delete);
    EXPECT_EQ(linhas(), 0);
    for (const char* nome : {"EdCodigo", "sbConsultaCliente", "DbTabeladePrecos", "RbMatriz"})
        EXPECT_TRUE(w<QWidget>(nome)->isEnabled()) << nome;
    EXPECT_TRUE(recorder.texts() == QStringList{"Deseja excluir este iten?"}) << recorder.texts().join('|').toStdString();
}

TEST_F(PedidoTelaTest, TotalsFollowTheItemsAndADiscountIsSpreadOnLeavingItsBox)
{
    MessageRecorder recorder;
    w<QTabWidget>("PageControl1")->setCurrentWidget(w<QWidget>("TabSheet2"));
    digita(QStringLiteral("1001"));
    tecla(Qt::Key_Tab);
    w<QComboBox>("DbPrazo")->hidePopup();
    w<QTabWidget>("PageControl2")->setCurrentWidget(w<QWidget>("TsItens"));
    EXPECT_EQ(w("EdValorProdutos")->text(), QStringLiteral("0,00"));
    item(QStringLiteral("503"), QStringLiteral("3"));
    // The products total is the sum of quantity times value over the temp items, shown with two
    // decimals.
    const double produtos = db.scalar(QStringLiteral("select sum(QUANTIDADE * VALOR) from temp_itens_pedido")).toDouble();
    EXPECT_EQ(w("EdValorProdutos")->text(), FormatFloat(QStringLiteral("0.00"), produtos));
    EXPECT_EQ(w<QPushButton>("btnAtualizarTotais")->text(), QStringLiteral("At. Verbas"));

    w("EdDesconto")->setFocus();
    w("EdDesconto")->clear();
    digita(QStringLiteral("5,00"));
    // Leaving the discount box spreads the discount over the items' DESCONTO column, and the box
    // then shows the sum that was spread.
    w<QTableView>("DbGrid2")->setFocus();
    const double desconto = db.scalar(QStringLiteral("select sum(DESCONTO) from temp_itens_pedido")).toDouble();
    EXPECT_GT(desconto, 0);
    EXPECT_EQ(w("EdDesconto")->text(), FormatFloat(QStringLiteral("0.00"), desconto));

    // The total box does not take focus, so focus stays on the grid.
    w("EdValorTotal")->setFocus();
    EXPECT_EQ(focado(), QStringLiteral("DbGrid2"));
    // At. Verbas also recomputes the weight, which becomes nonzero with an item present.
    QTest::mouseClick(w<QPushButton>("btnAtualizarTotais"), Qt::LeftButton);
    EXPECT_NE(w("EdPeso")->text(), QStringLiteral("0,00")) << "the weight is computed by At. Verbas";
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join('|').toStdString();
}

TEST_F(PedidoTelaTest, GravarPedidoSavesTheOrderAndEmptiesTheScreen)
{
    MessageRecorder recorder;
    cabecalho();
    // The invoice goes where the representative says, not to the customer's stored address.
    w("EdEmailNFe")->setFocus();
    // Selecting all makes the typed address replace the one filled in from the customer.
    w("EdEmailNFe")->selectAll();
    digita(QStringLiteral("compras@revenda.com.br"));
    w<QTabWidget>("PageControl2")->setCurrentWidget(w<QWidget>("TsItens"));
    item(QStringLiteral("503"), QStringLiteral("3"));
    ASSERT_EQ(linhas(), 1);
    // The order count before saving, to show exactly one order row is added.
    const int antes = db.scalar(QStringLiteral("select count(*) from pedido")).toInt();

    recorder.clear();
    // A successful save shows the success message, writes the order with the typed address,
    // empties the temp items and resets the screen for a new order.
    QTest::mouseClick(w<QPushButton>("btnGravarPedido"), Qt::LeftButton);
    EXPECT_EQ(recorder.last(), QString::fromUtf8("Pedido gravado com sucesso!")) << recorder.texts().join('|').toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from pedido")).toInt(), antes + 1);
    EXPECT_EQ(db.scalar(QStringLiteral("select email_nfe from pedido order by id desc limit 1")).toString(),
              QStringLiteral("compras@revenda.com.br"));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from temp_itens_pedido")).toInt(), 0);
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(w("EdCodigo")->text(), QString());
    EXPECT_TRUE(w("EdCodigo")->isEnabled()) << "a new order can be typed";
    EXPECT_EQ(w("EdValorProdutos")->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w<QTabWidget>("PageControl2")->currentWidget()->objectName(), QStringLiteral("tsDados"));
    EXPECT_TRUE(w<QPushButton>("btnGravarPedido")->isEnabled());
    // No busy cursor is left set after the save.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // With the header emptied, a gift or an exchange is refused as an item is.
    recorder.clear();
    // Moving focus back to the code box after the quantity is what submits a gift or exchange
    // line, as the next test shows by the row it adds.
    w<QTabWidget>("PageControl2")->setCurrentWidget(w<QWidget>("TabSheet6"));
    w("EdBrindeCodigo")->setFocus();
    digita(QStringLiteral("506"));
    tecla(Qt::Key_Tab);
    w("EdBrindeQuantidade")->setFocus();
    digita(QStringLiteral("2"));
    w("EdBrindeCodigo")->setFocus();
    w<QTabWidget>("PageControl2")->setCurrentWidget(w<QWidget>("TabSheet5"));
    w("EdTrocaCodigo")->setFocus();
    digita(QStringLiteral("1201"));
    tecla(Qt::Key_Tab);
    w("EdTrocaQuantidade")->setFocus();
    digita(QStringLiteral("4"));
    w("EdTrocaCodigo")->setFocus();
    // Exactly two refusals are expected, one from the gift page and one from the exchange page.
    EXPECT_EQ(recorder.texts().filter(QString::fromUtf8("Código cliente não foi digitado, verifique!")).size(), 2)
        << recorder.texts().join('|').toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from temp_brinde")).toInt(), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from temp_troca")).toInt(), 0);
}

TEST_F(PedidoTelaTest, AGiftAndAnExchangeAreTypedOnTheirPagesAndSavedWithTheOrder)
{
    // The temp gift and exchange tables are emptied first so the row counts below reflect only
    // this test.
    db.execute(QStringLiteral("delete from temp_brinde"));
    db.execute(QStringLiteral("delete from temp_troca"));
    MessageRecorder recorder;
    cabecalho();
    w<QTabWidget>("PageControl2")->setCurrentWidget(w<QWidget>("TsItens"));
    item(QStringLiteral("503"), QStringLiteral("3"));

    w<QTabWidget>("PageControl2")->setCurrentWidget(w<QWidget>("TabSheet6"));
    w("EdBrindeCodigo")->setFocus();
    digita(QStringLiteral("506"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(w("EdBrindeProduto")->text(), QStringLiteral("Brinde 506"));
    ASSERT_EQ(focado(), QStringLiteral("EdBrindeQuantidade"));
    digita(QStringLiteral("2"));
    w("EdBrindeCodigo")->setFocus();
    EXPECT_EQ(w<QTableView>("DBGrid4")->model()->rowCount(), 1);
    EXPECT_TRUE(w("EdBrindeProduto")->text().isEmpty());
    // Once a gift is typed the bonus box is disabled.
    EXPECT_FALSE(w<QCheckBox>("cbBonificado")->isEnabled()) << "no bonus order with a gift";

    w<QTabWidget>("PageControl2")->setCurrentWidget(w<QWidget>("TabSheet5"));
    w("EdTrocaCodigo")->setFocus();
    digita(QStringLiteral("1201"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(w("EdTrocaProduto")->text(), QStringLiteral("Troca 1201"));
    ASSERT_EQ(focado(), QStringLiteral("CbTrocaMotivo"));
    // A typed digit does not change the reason; index 2 is then set directly and is saved as
    // reason 3.
    digita(QStringLiteral("3"));
    EXPECT_EQ(w<QComboBox>("CbTrocaMotivo")->currentIndex(), 0) << "typed characters are dropped";
    w<QComboBox>("CbTrocaMotivo")->setCurrentIndex(2);
    w("EdTrocaQuantidade")->setFocus();
    digita(QStringLiteral("4"));
    w("EdTrocaCodigo")->setFocus();
    EXPECT_EQ(w<QTableView>("DBGrid3")->model()->rowCount(), 1);
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join('|').toStdString();

    w<QTabWidget>("PageControl2")->setCurrentWidget(w<QWidget>("TsItens"));
    QTest::mouseClick(w<QPushButton>("btnGravarPedido"), Qt::LeftButton);
    EXPECT_EQ(recorder.last(), QString::fromUtf8("Pedido gravado com sucesso!")) << recorder.texts().join('|').toStdString();
    // The highest id is the order just saved.
    const qint64 id = db.scalar(QStringLiteral("select max(id) from pedido")).toLongLong();
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from brinde where id_pedido = :i and codigo_produto = 506"),
                        {{"i", id}}).toInt(),
              1);
    EXPECT_EQ(db.scalar(QStringLiteral("select motivo_troca from troca where id_pedido = :i"), {{"i", id}}).toInt(), 3);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from temp_brinde")).toInt(), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from temp_troca")).toInt(), 0);
}

TEST_F(PedidoTelaTest, AFailedSaveLeavesTheOrderOnTheScreenAndTheButtonUsable)
{
    MessageRecorder recorder;
    cabecalho();
    w<QTabWidget>("PageControl2")->setCurrentWidget(w<QWidget>("TsItens"));
    item(QStringLiteral("503"), QStringLiteral("3"));
    const int antes = db.scalar(QStringLiteral("select count(*) from pedido")).toInt();
    const QString total = w("EdValorTotal")->text();
    // The trigger makes every insert into itens_pedido fail with SQLSTATE 45000, so the save fails
    // while writing items.
    db.execute(QStringLiteral("create trigger falha_tela before insert on itens_pedido for each row "
                              "signal sqlstate '45000' set message_text = 'falha'"));
    recorder.clear();
    QTest::mouseClick(w<QPushButton>("btnGravarPedido"), Qt::LeftButton);
    // The trigger is dropped right after the click so the second save below can succeed.
    db.execute(QStringLiteral("drop trigger falha_tela"));
    // Exactly one error from writing the items is shown.
    EXPECT_TRUE(recorder.texts().filter(QStringLiteral("Erro função Grava_itens_pedido.")).size() == 1)
        << recorder.texts().join('|').toStdString();
    EXPECT_NE(recorder.last(), QString::fromUtf8("Pedido gravado com sucesso!"));
    // The failed save adds no order row, and the item, customer code and total stay on the screen.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from pedido")).toInt(), antes);
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(w("EdCodigo")->text(), QStringLiteral("1001"));
    EXPECT_EQ(w("EdValorTotal")->text(), total);
    EXPECT_TRUE(w<QPushButton>("btnGravarPedido")->isEnabled());
    // The save button stays enabled and no busy cursor is left, so the representative can retry.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    recorder.clear();
    // With the trigger gone, the same screen saves on a second click and one order is added.
    QTest::mouseClick(w<QPushButton>("btnGravarPedido"), Qt::LeftButton);
    EXPECT_EQ(recorder.last(), QString::fromUtf8("Pedido gravado com sucesso!"));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from pedido")).toInt(), antes + 1);
}
