/*
 * Opens the order form TFormPedido on a given connection and the fixture's session, shown and
 * active, and gives tests helpers that type into whichever widget has focus. The base fixture's
 * SetUp runs first, then the keyboard object is installed. Tests must call abreTela before w,
 * linhas or the typing helpers, since they all reach the form through tela. TearDown reverses the
 * order: it hides and destroys the form, takes the keyboard object off the application's event
 * filters, then runs the base TearDown. cabecalho and item replay the header and item entry
 * sequences, and item checks the focus move after each Enter.
 */
#pragma once

// The order screen open on a connection, driven by keyboard as a representative types.
#include "PedidoFixture.h"

#include "Teclado.h"
#include "UnitPedido.h"
#include "Unit_NDBLookupComboBox.h"
#include "WidgetTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <memory>

class PedidoTelaFixture : public PedidoFixture {
protected:
    void SetUp() override
    {
        PedidoFixture::SetUp();
        teclado.instala();
    }
    void TearDown() override
    {
        // tela is still null when a test never opened the screen, so the check keeps TearDown from
        // dereferencing it.
        if (tela)
            tela->hide();
        tela.reset();
        // The keyboard object stays an application event filter until this point; removing it
        // keeps the fixture's filter out of later tests.
        qApp->removeEventFilter(&teclado);
        PedidoFixture::TearDown();
    }
    void abreTela(Database& conexao)
    {
        // The form is built on the connection passed in and on the fixture's sessao; assigning
        // replaces and destroys any form opened earlier.
        tela = std::make_unique<TFormPedido>(conexao, sessao);
        tela->resize(1000, 760);
        tela->show();
        tela->activateWindow();
        // The typing helpers send keys to QApplication::focusWidget(), so the form must be the
        // active window before any test types into it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
    }
    // Finds a child of the open form by object name, cast to T, which defaults to QLineEdit.
    template <class T = QLineEdit>
    T* w(const char* nome)
    {
        return acha<T>(tela.get(), nome);
    }
    // Returns an empty string when nothing has focus, so focus assertions compare object names and
    // never dereference a null widget.
    QString focado() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
    // Both helpers send to whatever holds focus at the moment of the call, so they follow the
    // form's own focus moves between boxes.
    void tecla(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    void digita(const QString& texto) { QTest::keyClicks(QApplication::focusWidget(), texto); }
    // The number of rows in the items grid DbGrid2's model.
    int linhas() { return w<QTableView>("DbGrid2")->model()->rowCount(); }
    // Customer 1001 on the header, term "30 DIAS" paid by boleto.
    void cabecalho()
    {
        // After switching to TabSheet2 the customer code goes into whichever box has focus; the
        // tests expect that box to be EdCodigo.
        w<QTabWidget>("PageControl1")->setCurrentWidget(w<QWidget>("TabSheet2"));
        digita(QStringLiteral("1001"));
        tecla(Qt::Key_Tab);
        // Tab out of the customer code drops the term list open, so the list is closed before the
        // term is set by its key, 2, rather than by typing.
        w<QComboBox>("DbPrazo")->hidePopup();
        w<TNDBLookupComboBox>("DbPrazo")->setKeyValue(2);
        w<QComboBox>("CbFormaPagamento")->setCurrentText(QStringLiteral("Boleto"));
    }
    // Product code, Enter, quantity, Enter, Enter.
    void item(const QString& codigo, const QString& quantidade)
    {
        // Each assertion checks that Enter moved focus to the next box, so a wrong move stops the
        // helper before keys land in the wrong widget. The final Enter on EdValor accepts the
        // price that is shown.
        ASSERT_EQ(focado(), QStringLiteral("EdCodigoProduto"));
        w("EdCodigoProduto")->clear();
        digita(codigo);
        tecla(Qt::Key_Return);
        ASSERT_EQ(focado(), QStringLiteral("EdQuantidade"));
        w("EdQuantidade")->clear();
        digita(quantidade);
        tecla(Qt::Key_Return);
        ASSERT_EQ(focado(), QStringLiteral("EdValor"));
        tecla(Qt::Key_Return);
    }

    TTeclado teclado;
    std::unique_ptr<TFormPedido> tela;
};
