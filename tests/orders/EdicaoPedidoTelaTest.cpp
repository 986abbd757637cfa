// Editing, deleting and duplicating from the order screen's list.
#include "EdicaoFixture.h"

#include "MessageRecorder.h"
#include "QtPrinters.h"
#include "UnitPedido.h"
#include "WidgetTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {
class EdicaoTelaTest : public EdicaoFixture {
protected:
    // A real order window is shown at a fixed size and the test waits until it is exposed, so
    // widget checks run on a visible window.
    void SetUp() override
    {
        EdicaoFixture::SetUp();
        tela = std::make_unique<TFormPedido>(db, sessao);
        tela->resize(1000, 760);
        tela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tela.get()));
    }
    void TearDown() override
    {
        tela->hide();
        tela.reset();
        EdicaoFixture::TearDown();
    }
    template <class T = QLineEdit>
    T* w(const char* nome)
    {
        // Finds a child widget of the window by object name, as a QLineEdit unless another type is
        // given.
        return acha<T>(tela.get(), nome);
    }
    std::unique_ptr<TFormPedido> tela;
};
}  // namespace

TEST_F(EdicaoTelaTest, EditingOnTheScreenLoadsTheHeaderItemsGiftsAndExchangesIntoThePages)
{
    const qint64 id = pedido();
    const qint64 transmitido = pedido(QStringLiteral("E"));
    MessageRecorder recorder;
    // A transmitted order is refused and the list page stays current with an empty customer code;
    // the editable order then loads with a success message.
    tela->EditaPedido(transmitido, QStringLiteral("E"));
    EXPECT_EQ(recorder.texts(), QStringList{QString::fromUtf8("Pedido não pode ser editado quando já foi transmitido!")});
    EXPECT_EQ(w<QTabWidget>("PageControl1")->currentWidget()->objectName(), QStringLiteral("TabSheet1"));
    EXPECT_EQ(w("EdCodigo")->text(), QString());

    recorder.clear();
    tela->EditaPedido(id, QStringLiteral("G"));
    EXPECT_EQ(recorder.texts(), QStringList{QStringLiteral("Pedido editado com sucesso!")});
    EXPECT_FALSE(QApplication::overrideCursor()) << "the busy cursor is gone";
    EXPECT_EQ(w<QTabWidget>("PageControl1")->currentWidget()->objectName(), QStringLiteral("TabSheet2"));
    EXPECT_EQ(w<QTabWidget>("PageControl2")->currentWidget()->objectName(), QStringLiteral("tsDados"));
    EXPECT_EQ(w("EdCodigo")->text(), QStringLiteral("1001"));
    EXPECT_FALSE(w("EdCodigo")->isEnabled()) << "the header is locked with items";
    EXPECT_EQ(w("EdRazaoSocial")->text(), QStringLiteral("Revenda SC"));
    EXPECT_EQ(w("EdEmailNFe")->text(), QStringLiteral("compras@revenda.com.br"));
    EXPECT_EQ(w<QComboBox>("DbTabeladePrecos")->currentText(), QStringLiteral("SC - Tabela Matriz"));
    EXPECT_EQ(w<QComboBox>("DbPrazo")->currentText(), QStringLiteral("30/60/90 DIAS"));
    EXPECT_EQ(w("DbJuros")->text(), QStringLiteral("2,50"));
    EXPECT_EQ(w<QComboBox>("CbFormaPagamento")->currentText(), QStringLiteral("Boleto"));
    EXPECT_TRUE(w<QCheckBox>("CBFreteContaCliente")->isChecked());
    EXPECT_TRUE(w<QCheckBox>("CBIsentarCustoPromotorPedido")->isChecked());
    EXPECT_EQ(w<QComboBox>("DBLTransportadora")->currentText(), QStringLiteral("Transportadora Quatorze"));
    EXPECT_EQ(w<QPlainTextEdit>("MemoObservacao")->toPlainText(), QString::fromUtf8("entregar D'manhã"));
    EXPECT_EQ(w("EdCodigoPedidoFornecedor")->text(), QStringLiteral("PF-1"));
    EXPECT_EQ(w("EdObsCustoDescarba")->text(), QStringLiteral("descarga paga"));
    // The order's discount, spread again over the items in cents.
    EXPECT_NEAR(NumeroCaixa(w("EdDesconto")->text()), 6.5, 0.05) << w("EdDesconto")->text().toStdString();
    EXPECT_FALSE(w("EdValorProdutos")->text().isEmpty());
    EXPECT_NE(w("EdValorProdutos")->text(), QStringLiteral("0,00")) << "the totals of the loaded items";
    // Four items, two exchanges and two gifts, matching the rows inserted by pedido().
    EXPECT_EQ(w<QTableView>("DbGrid2")->model()->rowCount(), 4);
    EXPECT_EQ(w<QTableView>("DBGrid3")->model()->rowCount(), 2);
    EXPECT_EQ(w<QTableView>("DBGrid4")->model()->rowCount(), 2);
    // Loading for editing removes the saved order from the tables, so only the working rows
    // remain.
    EXPECT_TRUE(salvo(id).isEmpty());

    // Closing is refused while the reloaded items wait to be saved again.
    recorder.clear();
    tela->close();
    EXPECT_TRUE(tela->isVisible());
    EXPECT_EQ(recorder.last(), QString::fromUtf8("Tela não pode ser fechada com itens digitados, primeiro grave o pedido!"));
}

TEST_F(EdicaoTelaTest, DeletingAndDuplicatingFromTheScreen)
{
    const qint64 id = pedido(QStringLiteral("E"));
    MessageRecorder recorder;
    tela->DuplicaPedido(id, QStringLiteral("E"));
    // The copy is taken to be the newest order, found by the highest id.
    const qint64 copia = db.scalar(QStringLiteral("select max(id) from pedido")).toLongLong();
    ASSERT_GT(copia, id);
    EXPECT_EQ(db.scalar(QStringLiteral("select status from pedido where id = :i"), {{"i", copia}}).toString(),
              QStringLiteral("G"));

    // Deleting the transmitted order is refused. Deleting the copy asks for confirmation, answered
    // yes from the queue, and removes only the copy.
    tela->ExcluiPedido(id, QStringLiteral("E"));
    EXPECT_EQ(recorder.last(), kRefusaExclusao);
    recorder.clear();
    recorder.answers.enqueue(true);
    tela->ExcluiPedido(copia, QStringLiteral("G"));
    EXPECT_EQ(recorder.texts(), QStringList{kPergunta});
    EXPECT_TRUE(salvo(copia).isEmpty());
    EXPECT_FALSE(salvo(id).isEmpty());
    EXPECT_FALSE(QApplication::overrideCursor());
}
