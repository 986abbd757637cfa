// A representative's day from the start of the program: login, the order screen from the
// menu, a customer, items, a gift and an exchange, "Gravar Pedido"; then the saved order on the
// list, its PDF, transmission, an edit refused, a copy made and deleted.
#include "AppFixture.h"
#include "Ferramentas.h"
#include "Programa.h"
#include "UnitPedido.h"
#include "Unit_NDBLookupComboBox.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QScopeGuard>
#include <QTimer>

namespace {
// Representative 7 of the order fixtures, able to log in.
const char* kRepresentante = R"SQL(
INSERT INTO representante (id, nome, senha, email, ativo, lib_desconto, lib_pedido_bonificado, lib_venda_abaixo_tabela,
  vende_fracao, porc_salario_promotor, porc_comissao_subordinada, PermiteIsentarCustoPromotor, ManterPorcentagemFrete,
  UFRep, PedidoMinimo) VALUES (7, 'SETE', SHA1('Sete7'), 'sete@x.com', 'S', 'S', 'N', 'S', 'S', 2, 0.5, 1, 1.25, 'SC', 0);
UPDATE config SET versao_desktop = '1.357';
)SQL";

// Fixture for one long scenario driven through the real screens. The order database is built once
// per suite from the pricing fixture, then the orders fixture, then representative 7 with password
// 'Sete7' (the three steps run in that order). The erp database is created empty. Each test gets
// its own program folder, whose settings file points at both databases.
class PedidoCenarioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Built once for the whole suite and shared by every test. Tests therefore see each
        // other's saved orders, and linhas filters by id for that reason.
        order = new TestDatabase("order");
        order->runFile(sourcePath(QStringLiteral("tests/pricing/fixture.sql")));
        order->runFile(sourcePath(QStringLiteral("tests/orders/fixture.sql")));
        order->run(QString::fromLatin1(kRepresentante));
        erp = new TestDatabase("erp");
    }
    static void TearDownTestSuite()
    {
        delete erp;
        delete order;
        // Reset to null so a later suite setup starts from nothing rather than from freed
        // pointers.
        erp = order = nullptr;
    }
    void SetUp() override
    {
        // The settings file must exist and be flushed to disk before the test constructs Programa
        // on this folder. Programa reads its data-module profiles from that file.
        QSettings s(pasta.arquivo("vortan.ini"), QSettings::IniFormat);
        writeProgramProfiles(s, *order, *erp);
        s.sync();
    }
    void TearDown() override
    {
        // Closes modal windows one at a time, at most ten, so a window that refuses to close
        // cannot spin this loop forever. processEvents lets each close take effect before
        // activeModalWidget is checked again.
        for (int i = 0; i < 10 && QApplication::activeModalWidget(); ++i) {
            QApplication::activeModalWidget()->close();
            QApplication::processEvents();
        }
        // The program is destroyed only once no modal loop is left running on its windows.
        programa.reset();
    }

    // The orders of representative 7 from `desde` on and its working tables, read after each step.
    std::string linhas(const QString& desde)
    {
        // Builds one string per step. Each order of representative 7 with id at or above `desde`
        // gives "id status items gifts exchanges". Then come the row counts of the three temp
        // tables over all their rows, not only this order's. Example: "42 G 2 1
        // 1|temp_itens_pedido 0|temp_brinde 0|temp_troca 0".
        Database& db = programa->dataModule.MyConnection1;
        QStringList out;
        QSqlQuery q = db.query(
            QStringLiteral("select concat(p.id, ' ', p.status, ' ', "
                           "(select count(*) from itens_pedido i where i.id_pedido = p.id), ' ', "
                           "(select count(*) from brinde b where b.id_pedido = p.id), ' ', "
                           "(select count(*) from troca t where t.id_pedido = p.id)) "
                           "from pedido p where p.id_representante = 7 and p.id >= :d order by p.id"),
            {{"d", desde}});
        while (q.next())
            out << q.value(0).toString();
        for (const char* tabela : {"temp_itens_pedido", "temp_brinde", "temp_troca"})
            out << QStringLiteral("%1 %2").arg(
                       QLatin1String(tabela),
                       db.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(tabela))).toString());
        return out.join(u'|').toStdString();
    }
    // Runs inside the modal order screen, after the save, while the screen is still open.
    void depoisDeGravar(QWidget* tela);

    static TestDatabase* order;
    static TestDatabase* erp;
    PastaPrograma pasta;
    // Records each message the program shows. Its `answers` queue supplies the replies to
    // questions.
    MessageRecorder mensagens;
    std::unique_ptr<Programa> programa;
};
TestDatabase* PedidoCenarioTest::order = nullptr;
TestDatabase* PedidoCenarioTest::erp = nullptr;

// Gives an empty string when no widget has focus, so a focus assertion fails cleanly instead of
// dereferencing null.
QString focado() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
// Keys go to whatever widget holds focus, as a user's keystrokes would. The asserts on focado
// check where each key landed.
void tecla(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
void digita(const QString& texto) { QTest::keyClicks(QApplication::focusWidget(), texto); }
}  // namespace

TEST_F(PedidoCenarioTest, LoginThenAnOrderSavedListedPrintedTransmittedAndCopied)
{
    programa = std::make_unique<Programa>(pasta.dir.path());
    // Polls every 20 ms, up to 500 times, until the login is the active window, then types email,
    // Enter, password, Enter, Enter. The recursive std::function captures itself by reference, and
    // each retry copies `tentativas` because the call that scheduled it has already returned.
    std::function<void(int)> aguardaLogin = [&](int tentativas) {
        if (QApplication::activeWindow() == &programa->login)
            Pressiona({"sete@x.com", "\n", "Sete7", "\n", "\n"});
        else if (tentativas > 0)
            QTimer::singleShot(20, &programa->menu, [&, tentativas] { aguardaLogin(tentativas - 1); });
    };
    // Queued before Inicia, so the first attempt runs as soon as an event loop turns, including
    // the login's own modal loop.
    QTimer::singleShot(0, &programa->menu, [&] { aguardaLogin(500); });
    programa->Inicia();
    // On a timeout, the recorded message texts are printed to show why the login failed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !programa->login.isVisible() && programa->menu.codigoRep == 7; }, 20000))
        << mensagens.texts().join('\n').toStdString();
    Database& db = programa->dataModule.MyConnection1;

    // The order screen opens modally from the menu's button; it is typed while it is up.
    bool digitado = false;
    // The click on BitBtn2 opens the screen modally and does not return until it closes. All the
    // typing therefore has to be queued here first, and it runs inside the screen's modal loop.
    QTimer::singleShot(0, &programa->menu, [&] {
        QWidget* tela = nullptr;
        const bool aberta = QTest::qWaitFor(
            [&] { return (tela = qobject_cast<TFormPedido*>(QApplication::activeWindow())) != nullptr; }, 10000);
        if (!aberta && QApplication::activeModalWidget())
            QApplication::activeModalWidget()->close();  // never left waiting on a screen nobody types in
        // A failed ASSERT here only returns from the lambda. `digitado` stays false, so the
        // ASSERT_TRUE after the click fails the test.
        ASSERT_NE(tela, nullptr);
        // Closes the screen on every way out of the lambda, including a failed ASSERT. This ends
        // its modal loop and lets the menu click return.
        const auto fecha = qScopeGuard([tela] { tela->close(); });
        acha<QTabWidget>(tela, "PageControl1")->setCurrentWidget(acha<QWidget>(tela, "TabSheet2"));
        ASSERT_EQ(focado(), QStringLiteral("EdCodigo"));
        // Typing customer 1001 and pressing Tab triggers the lookup that fills EdRazaoSocial.
        digita(QStringLiteral("1001"));
        tecla(Qt::Key_Tab);
        EXPECT_EQ(acha(tela, "EdRazaoSocial")->text(), QStringLiteral("Revenda SC"));
        acha<QComboBox>(tela, "DbPrazo")->hidePopup();
        // The payment term is set by its key (2) directly, after any popup the combo opened is
        // closed.
        acha<TNDBLookupComboBox>(tela, "DbPrazo")->setKeyValue(2);
        acha<QComboBox>(tela, "CbFormaPagamento")->setCurrentText(QStringLiteral("Boleto"));

        acha<QTabWidget>(tela, "PageControl2")->setCurrentWidget(acha<QWidget>(tela, "TsItens"));
        // For each product, Enter moves code to quantity, quantity to price, and the last Enter
        // accepts the price shown. The focus asserts pin down that chain for both items.
        for (const char* produto : {"503", "501"}) {
            ASSERT_EQ(focado(), QStringLiteral("EdCodigoProduto"));
            acha(tela, "EdCodigoProduto")->clear();
            digita(QString::fromLatin1(produto));
            tecla(Qt::Key_Return);
            ASSERT_EQ(focado(), QStringLiteral("EdQuantidade"));
            acha(tela, "EdQuantidade")->clear();
            digita(QStringLiteral("3"));
            tecla(Qt::Key_Return);
            ASSERT_EQ(focado(), QStringLiteral("EdValor"));
            tecla(Qt::Key_Return);
        }
        EXPECT_EQ(acha<QTableView>(tela, "DbGrid2")->model()->rowCount(), 2);
        EXPECT_NE(acha(tela, "EdValorProdutos")->text(), QStringLiteral("0,00")) << "totals follow the items";

        acha<QTabWidget>(tela, "PageControl2")->setCurrentWidget(acha<QWidget>(tela, "TabSheet6"));
        // Only the gift quantity is typed. Moving focus back to the code field commits the row,
        // which the grid count then shows.
        acha(tela, "EdBrindeCodigo")->setFocus();
        digita(QStringLiteral("506"));
        tecla(Qt::Key_Tab);
        ASSERT_EQ(focado(), QStringLiteral("EdBrindeQuantidade"));
        digita(QStringLiteral("2"));
        acha(tela, "EdBrindeCodigo")->setFocus();
        EXPECT_EQ(acha<QTableView>(tela, "DBGrid4")->model()->rowCount(), 1);

        acha<QTabWidget>(tela, "PageControl2")->setCurrentWidget(acha<QWidget>(tela, "TabSheet5"));
        acha(tela, "EdTrocaCodigo")->setFocus();
        // Tab from the exchange code lands on the reason combo. The quantity is reached by setting
        // focus directly, and leaving it for the code field adds the row.
        digita(QStringLiteral("1201"));
        tecla(Qt::Key_Tab);
        ASSERT_EQ(focado(), QStringLiteral("CbTrocaMotivo"));
        acha(tela, "EdTrocaQuantidade")->setFocus();
        digita(QStringLiteral("4"));
        acha(tela, "EdTrocaCodigo")->setFocus();
        EXPECT_EQ(acha<QTableView>(tela, "DBGrid3")->model()->rowCount(), 1);

        acha<QTabWidget>(tela, "PageControl2")->setCurrentWidget(acha<QWidget>(tela, "TsItens"));
        // Cleared so that last() is the message raised by the save itself.
        mensagens.clear();
        QTest::mouseClick(acha<QPushButton>(tela, "btnGravarPedido"), Qt::LeftButton);
        EXPECT_EQ(mensagens.last(), QString::fromUtf8("Pedido gravado com sucesso!"))
            << mensagens.texts().join('|').toStdString();
        // After a successful save the screen resets: no items, no customer, zero totals, back on
        // the tsDados page.
        EXPECT_EQ(acha<QTableView>(tela, "DbGrid2")->model()->rowCount(), 0);
        EXPECT_EQ(acha(tela, "EdCodigo")->text(), QString());
        EXPECT_EQ(acha(tela, "EdValorProdutos")->text(), QStringLiteral("0,00"));
        EXPECT_EQ(acha<QTabWidget>(tela, "PageControl2")->currentWidget()->objectName(), QStringLiteral("tsDados"));
        depoisDeGravar(tela);
        // Reached only if every assertion above passed without returning early.
        digitado = true;
    });
    QTest::mouseClick(programa->menu.findChild<QPushButton*>(QStringLiteral("BitBtn2")), Qt::LeftButton);
    ASSERT_TRUE(digitado);

    // The order typed, transmitted since.
    const qint64 id = db.scalar(QStringLiteral("select max(id) from pedido where id_representante = 7 and status = 'E'"))
                          .toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(db.scalar(QStringLiteral("select id_cliente from pedido where id = :i"), {{"i", id}}).toLongLong(), 1001);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from itens_pedido where id_pedido = :i"), {{"i", id}}).toInt(), 2);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from brinde where id_pedido = :i and codigo_produto = 506"),
                        {{"i", id}}).toInt(),
              1);
    EXPECT_EQ(db.scalar(QStringLiteral("select quantidade from troca where id_pedido = :i and codigo_produto = 1201"),
                        {{"i", id}}).toDouble(),
              4);
    // The whole flow, including save, duplicate and delete, leaves no working rows behind.
    for (const char* tabela : {"temp_itens_pedido", "temp_brinde", "temp_troca"})
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(tabela))).toInt(), 0) << tabela;
}

void PedidoCenarioTest::depoisDeGravar(QWidget* tela)
{
    // The cast gives access to the selected order's id and status on the list.
    auto* pedidos = qobject_cast<TFormPedido*>(tela);
    Database& db = programa->dataModule.MyConnection1;
    // The highest id is the order just saved. The fixture's older orders of representative 7 fall
    // below it and are left out of linhas.
    const QString id = db.scalar(QStringLiteral("select max(id) from pedido where id_representante = 7")).toString();
    // Appends the three temp-table counts, all expected to be zero, to the expected order rows.
    const auto esperado = [&id](const QString& pedidos) {
        return (pedidos + QStringLiteral("|temp_itens_pedido 0|temp_brinde 0|temp_troca 0")).toStdString();
    };
    // Saved with status G, two items, one gift and one exchange, and the working tables emptied.
    ASSERT_EQ(linhas(id), esperado(id + QStringLiteral(" G 2 1 1")));

    // The list page shows the saved order, current.
    acha<QTabWidget>(tela, "PageControl1")->setCurrentWidget(acha<QWidget>(tela, "TabSheet1"));
    auto* lista = acha<QTableView>(tela, "DBGridPedidos");
    // The list holds one row, and the selected order is the one just saved.
    ASSERT_EQ(lista->model()->rowCount(), 1);
    EXPECT_EQ(QString::number(pedidos->pedidoSelecionado()), id);

    // Its PDF from the print page, under the customer's name.
    acha<QTabWidget>(tela, "PageControl1")->setCurrentWidget(acha<QWidget>(tela, "TabSheet4"));
    // BitBtn10 fills the print page's grid, which must hold exactly this order before the PDF is
    // asked for.
    acha<QPushButton>(tela, "BitBtn10")->click();
    ASSERT_EQ(acha<QTableView>(tela, "DBGrid1")->model()->rowCount(), 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pedido.pdf"));
    QString proposto;
    // Registered before the click because the save dialog runs modally. The handler reads the
    // proposed file name, swaps in a path in the temp folder, and accepts.
    whenModal([&](QWidget* janela) {
        auto* dialogo = qobject_cast<QFileDialog*>(janela);
        ASSERT_NE(dialogo, nullptr);
        proposto = QFileInfo(dialogo->selectedFiles().value(0)).fileName();
        dialogo->selectFile(pdf);
        static_cast<QDialog*>(dialogo)->accept();
    });
    acha<QPushButton>(tela, "BtnSalvarPdfPedido")->click();
    // Example: for order 42 the proposed name is "Pedido 42 - Revenda SC.pdf".
    EXPECT_EQ(proposto, QStringLiteral("Pedido %1 - Revenda SC.pdf").arg(id));
    EXPECT_TRUE(TextoPdf(pdf).contains(QStringLiteral("Pedido ") + id));
    EXPECT_EQ(linhas(id), esperado(id + QStringLiteral(" G 2 1 1"))) << "printing changes nothing";

    // "E. Pedidos" sends it; then it can no longer be edited.
    acha<QTabWidget>(tela, "PageControl1")->setCurrentWidget(acha<QWidget>(tela, "TabSheet1"));
    mensagens.clear();
    // BitBtn7 transmits: the status goes from G to E, and the item, gift and exchange counts are
    // kept.
    acha<QPushButton>(tela, "BitBtn7")->click();
    EXPECT_EQ(linhas(id), esperado(id + QStringLiteral(" E 2 1 1"))) << mensagens.texts().join('|').toStdString();
    // The list shows the new status, so it was reloaded after the transmission.
    EXPECT_EQ(pedidos->statusSelecionado(), QStringLiteral("E")) << "the list was read again";
    mensagens.clear();
    // BitBtn5 (edit) on a transmitted order only shows the refusal message and changes no rows.
    acha<QPushButton>(tela, "BitBtn5")->click();
    EXPECT_EQ(mensagens.texts().value(0), QString::fromUtf8("Pedido não pode ser editado quando já foi transmitido!"));
    EXPECT_EQ(linhas(id), esperado(id + QStringLiteral(" E 2 1 1")));

    // "Duplicar Pedido" adds a saved copy of header and items, which "Excluir" removes.
    acha<QPushButton>(tela, "BitBtn18")->click();
    const QString copia = db.scalar(QStringLiteral("select max(id) from pedido where id_representante = 7")).toString();
    ASSERT_NE(copia, id);
    EXPECT_EQ(linhas(id), esperado(id + QStringLiteral(" E 2 1 1|") + copia + QStringLiteral(" G 2 0 0")));
    ASSERT_EQ(lista->model()->rowCount(), 2);
    // Finds the copy's row by the id in column 0. Selecting any cell of that row makes it the
    // selected order.
    for (int r = 0; r < lista->model()->rowCount(); ++r)
        if (lista->model()->index(r, 0).data().toString() == copia)
            lista->setCurrentIndex(lista->model()->index(r, 1));
    ASSERT_EQ(QString::number(pedidos->pedidoSelecionado()), copia);
    // The delete asks for confirmation; the queued true answers it with yes before BitBtn4 is
    // clicked.
    mensagens.answers.enqueue(true);
    acha<QPushButton>(tela, "BitBtn4")->click();
    // Only the copy is removed; the transmitted original and the empty working tables are
    // unchanged.
    EXPECT_EQ(linhas(id), esperado(id + QStringLiteral(" E 2 1 1"))) << mensagens.texts().join('|').toStdString();
    EXPECT_EQ(lista->model()->rowCount(), 1);
}
