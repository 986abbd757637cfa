// The order screen's print and open boletos pages, driven by object names.
#include "BoletosPedidoFixture.h"
#include "PedidoFixture.h"

#include "Ferramentas.h"
#include "MessageRecorder.h"
#include "QtPrinters.h"
#include "RelatorioUi.h"
#include "Teclado.h"
#include "UnitConsultaCliente.h"
#include "UnitPedido.h"
#include "WidgetTestSupport.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

class PedidoImpressaoTelaTest : public PedidoFixture, protected RetaguardaBoletos {
protected:
    void SetUp() override
    {
        PedidoFixture::SetUp();
        // Three orders for representative 7 and three items, all on order 9201; `TearDown` deletes
        // the same id range. The print test's period later keeps 9201 and 9202 and leaves out
        // 9203.
        s_db->run(QStringLiteral(
            "INSERT INTO pedido (id, id_cliente, status, id_representante, data_emissao, codigo_prazo, total, "
            "desconto, liquido) VALUES (9201, 1001, 'G', 7, '2025-05-10', 3, 110, 1, 109), "
            "(9202, 1005, 'E', 7, '2025-05-31', 2, 50, 0, 50), (9203, 1001, 'G', 7, '2025-06-01', 2, 1, 0, 1);"
            "INSERT INTO itens_pedido (id_pedido, codigo_produto, tabela, quantidade, valor, desconto, ipi, vlIpi, "
            "VlSubTributaria, bonificado) VALUES (9201, 501, 1, 2, 10, 1, 0, 0, 3, 1), "
            "(9201, 503, 1, 1, 30, 0, 15, 4.5, 0, 0), (9201, 501, 2, 3, 20, 0, 0, 0, 2, 0);"));
        ::sessao = &sessao;
        // These globals are set before `TFormPedido` is built and cleared in `TearDown` after it
        // is destroyed.
        dme = modulo.get();
        consulta = std::make_unique<TFormConsultaCliente>(db);
        FormConsultaCliente = consulta.get();
        // Installed per test and removed from `qApp` as an event filter in `TearDown`.
        teclado.instala();
        tela = std::make_unique<TFormPedido>(db, sessao);
        tela->resize(1000, 760);
        tela->show();
        tela->activateWindow();
        // The key clicks and focus checks in the tests need the screen to be the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
        // In `Fatal` mode any breach of the model contract by either grid ends the test at once.
        for (const char* grade : {"DBGrid1", "DBGrid5"})
            testers.push_back(std::make_unique<QAbstractItemModelTester>(
                w<QTableView>(grade)->model(), QAbstractItemModelTester::FailureReportingMode::Fatal));
    }
    void TearDown() override
    {
        // The testers watch models owned by the screen's grids, so they go before the screen is
        // destroyed.
        testers.clear();
        // The lookup becomes the screen's own window while shown: it goes first.
        FormConsultaCliente = nullptr;
        consulta.reset();
        tela->hide();
        tela.reset();
        dme = nullptr;
        ::sessao = nullptr;
        qApp->removeEventFilter(&teclado);
        // Items are deleted before their orders, undoing the inserts of `SetUp`.
        s_db->run(QStringLiteral("DELETE FROM itens_pedido WHERE id_pedido BETWEEN 9201 AND 9203;"
                                 "DELETE FROM pedido WHERE id BETWEEN 9201 AND 9203;"));
        PedidoFixture::TearDown();
    }
    template <class T = QLineEdit>
    T* w(const char* nome)
    {
        // With the default type, `w("EdCodigo")` finds a `QLineEdit` on the screen by object name.
        return acha<T>(tela.get(), nome);
    }
    // Finds the column whose header matches `campo` ignoring case, so "TOTAL" matches a header
    // "total". If none matches, `c` equals the column count, the index is invalid, and every row
    // yields an empty string.
    QStringList coluna(const char* grade, const QString& campo)
    {
        QAbstractItemModel* m = w<QTableView>(grade)->model();
        int c = 0;
        while (c < m->columnCount() && m->headerData(c, Qt::Horizontal).toString().compare(campo, Qt::CaseInsensitive))
            ++c;
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, c).data().toString();
        return out;
    }
    void clica(const char* botao) { QTest::mouseClick(w<QPushButton>(botao), Qt::LeftButton); }

    TTeclado teclado;
    std::unique_ptr<TFormConsultaCliente> consulta;
    std::unique_ptr<TFormPedido> tela;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
};
}  // namespace

TEST_F(PedidoImpressaoTelaTest, PrintPageListsThePeriodPreviewsAndSavesThePdfForTheCustomer)
{
    MessageRecorder recorder;
    w<QTabWidget>("PageControl1")->setCurrentWidget(w<QWidget>("TabSheet4"));
    EXPECT_EQ(w<QDateEdit>("DTIni")->date(), QDate::currentDate());
    EXPECT_EQ(w<QDateEdit>("DtFim")->date(), QDate::currentDate());

    // No order is listed yet, so printing only asks for one to be chosen.
    clica("BitBtn15");
    EXPECT_EQ(recorder.texts(), QStringList{"Selecione o pedido a imprimir!"});
    recorder.entries.clear();

    w<QDateEdit>("DTIni")->setDate(QDate(2025, 5, 1));
    w<QDateEdit>("DtFim")->setDate(QDate(2025, 5, 31));
    clica("BitBtn10");
    // The current row stays on the first order, which is the one printed next.
    EXPECT_EQ(coluna("DBGrid1", "id"), (QStringList{"9201", "9202"}));
    EXPECT_EQ(coluna("DBGrid1", "TOTAL"), (QStringList{"110,00", "50,00"}));
    EXPECT_EQ(w<QTableView>("DBGrid1")->currentIndex().row(), 0);

    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString proposto = QDir(documentos).filePath(QStringLiteral("Pedido 9201 - Revenda SC.pdf"));
    QTemporaryDir dir;
    QString pdfPreview, propostoPreview, titulo;
    int paginas = 0;
    bool planilha = false;
    // The handler runs when the preview opens modally. It saves into the temporary folder rather
    // than the proposed path, then closes the preview so `clica` returns.
    whenModal([&](QWidget* janela) {
        auto* preview = qobject_cast<TFormPreviewRelatorio*>(janela);
        ASSERT_NE(preview, nullptr);
        titulo = preview->windowTitle();
        paginas = preview->paginas();
        propostoPreview = preview->arquivoPdf;
        planilha = preview->findChild<QPushButton*>(QStringLiteral("BtnSalvarPlanilha")) != nullptr;
        pdfPreview = dir.filePath(QStringLiteral("preview.pdf"));
        preview->salvarPdfEm(pdfPreview);
        preview->close();
    });
    clica("BitBtn15");
    EXPECT_EQ(titulo, QStringLiteral("Pedido 9201"));
    EXPECT_EQ(paginas, 1);
    EXPECT_TRUE(planilha);
    EXPECT_EQ(propostoPreview, proposto);
    const QString texto = LinhasPdf(pdfPreview);
    // Surrounding newlines make the check match a whole PDF line, not a fragment.
    EXPECT_TRUE(texto.contains(QStringLiteral("\n501 Produto 501 5,00 16,00 80,00 5,00 -\n"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromUtf8("\nLíquido 118,50\n"))) << texto.toStdString();

    // "Salvar PDF" beside "Imprimir": the same print, proposed in Documents under the customer's name.
    QString propostoBotao;
    const QString salvo = dir.filePath(QStringLiteral("cliente.pdf"));
    // The dialog's first selected file is the proposed path. The handler replaces it with a
    // temporary file and accepts, so nothing is written to Documents.
    whenModal([&](QWidget* janela) {
        auto* dialogo = qobject_cast<QFileDialog*>(janela);
        ASSERT_NE(dialogo, nullptr);
        propostoBotao = dialogo->selectedFiles().value(0);
        dialogo->selectFile(salvo);
        static_cast<QDialog*>(dialogo)->accept();
    });
    clica("BtnSalvarPdfPedido");
    EXPECT_EQ(QFileInfo(propostoBotao).fileName(), QStringLiteral("Pedido 9201 - Revenda SC.pdf"));
    // The full proposed path is checked only where a Documents folder exists; the file name is
    // checked on any machine.
    if (QFileInfo(documentos).isDir()) {
        EXPECT_EQ(propostoBotao, proposto);
    }
    const QString textoSalvo = LinhasPdf(salvo);
    EXPECT_TRUE(textoSalvo.contains(QStringLiteral("\n501 Produto 501 5,00 16,00 80,00 5,00 -\n"))) << textoSalvo.toStdString();
    EXPECT_TRUE(textoSalvo.contains(QStringLiteral("Pedido 9201"))) << textoSalvo.toStdString();
    // The recorder has lived through the whole test, so this also covers the preview and the save.
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join(u'|').toStdString();
}

TEST_F(PedidoImpressaoTelaTest, BoletosPageListsTheCustomersOpenSlipsAndLeavesTheErpConnected)
{
    MessageRecorder recorder;
    w<QTabWidget>("PageControl1")->setCurrentWidget(w<QWidget>("TabSheet2"));
    w("EdCodigo")->setFocus();
    QTest::keyClicks(w("EdCodigo"), QStringLiteral("1001"));
    QTest::keyClick(w("EdCodigo"), Qt::Key_Tab);
    w<QTabWidget>("PageControl2")->setCurrentWidget(w<QWidget>("TabSheet3"));
    ASSERT_EQ(w<QTabWidget>("PageControl2")->currentWidget()->objectName(), QStringLiteral("TabSheet3"));
    EXPECT_EQ(w("EdTotalBoleto")->text(), QStringLiteral("Total"));
    recorder.entries.clear();

    w("EdPesquisaBoleto")->setFocus();
    // A search that is not a number is refused with a message, and focus goes back to the search
    // box.
    QTest::keyClicks(w("EdPesquisaBoleto"), QStringLiteral("10a"));
    clica("BitBtn14");
    EXPECT_EQ(recorder.texts(), QStringList{QString::fromUtf8("Código inválido, verifique!")});
    EXPECT_EQ(QApplication::focusWidget(), w("EdPesquisaBoleto"));
    recorder.entries.clear();

    // Enter moves to "Consultar", Enter there runs it.
    w("EdPesquisaBoleto")->setText(QStringLiteral("100"));
    // Return in the search box only moves focus to the button; the search runs on the second
    // Return.
    QTest::keyClick(w("EdPesquisaBoleto"), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w<QPushButton>("BitBtn14"));
    QTest::keyClick(w<QPushButton>("BitBtn14"), Qt::Key_Return);
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join(u'|').toStdString();
    EXPECT_EQ(coluna("DBGrid5", "VALOR"), (QStringList{"100,00", "200,00"}));
    EXPECT_EQ(coluna("DBGrid5", "CLIENTE"), (QStringList{"MERCADO", "MERCADO"}));
    EXPECT_EQ(w("EdTotalBoleto")->text(), QStringLiteral("300,00"));
    EXPECT_TRUE(naErp());

    // After `legadoFora`, the same search fails with a `TryConnectDB` message. The grid empties,
    // the total resets to zero and `naErp` still holds.
    legadoFora();
    clica("BitBtn14");
    ASSERT_EQ(recorder.texts().size(), 1);
    EXPECT_TRUE(recorder.texts().first().startsWith(QStringLiteral("Erro função TryConnectDB: ")));
    EXPECT_EQ(w<QTableView>("DBGrid5")->model()->rowCount(), 0);
    EXPECT_EQ(w("EdTotalBoleto")->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(naErp());

    // F1 and the button open the customer lookup for this box.
    for (int vez = 0; vez < 2; ++vez) {
        if (vez == 0) {
            w("EdPesquisaBoleto")->setFocus();
            QTest::keyClick(w("EdPesquisaBoleto"), Qt::Key_F1);
        } else {
            clica("SpeedButton4");
        }
        EXPECT_TRUE(consulta->isVisible()) << vez;
        EXPECT_EQ(consulta->origem, QStringLiteral("Boleto"));
        consulta->close();
    }
    // The lookup's "Boleto" origin resolves to this search box as the field that receives the
    // chosen code.
    EXPECT_EQ(tela->alvoConsultaCliente(QStringLiteral("Boleto")).codigo, w("EdPesquisaBoleto"));
}
