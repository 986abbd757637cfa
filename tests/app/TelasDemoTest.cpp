/*
 * Runs the program on its demo databases and checks what the screens show. Visible grids with rows
 * must not cut a column title or a short value. A printed order, read back from its PDF text, must
 * hold its headers and product names whole. Masked money cells must read as FormatFloat writes
 * them. The two TestDatabase objects are built once per suite and shared by every test; each test
 * gets a fresh program folder whose ini file SetUp fills with profiles for both. The screen tests
 * first run TiraFotos, so each screen starts as the screenshot run leaves it.
 */
#include "AppFixture.h"
#include "Formato.h"
#include "ImpressaoPedido.h"
#include "Programa.h"
#include "RelatorioUi.h"
#include "Screenshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

namespace {
// What a column of `grade` cuts: its title, and values up to 40 characters, which must show
// whole; a longer value may be cut only when the grid has no free width at its right.
QStringList cortes(const QString& onde, QTableView& grade)
{
    // One message per failing column is collected here; an empty list means the grid passes.
    QStringList falhas;
    const QAbstractItemModel* m = grade.model();
    const QHeaderView* h = grade.horizontalHeader();
    // The header is shorter than the viewport when the columns leave room at the right. For
    // example, a 600 px header in an 800 px viewport gives true, and then even a long cut value
    // counts as a failure.
    const bool livreADireita = h->length() < grade.viewport()->width();
    // The option takes the grid's style state and font, so the delegate measures each cell as the
    // grid paints it.
    QStyleOptionViewItem opcao;
    opcao.initFrom(&grade);
    opcao.font = grade.font();
    for (int c = 0; c < m->columnCount(); ++c) {
        if (grade.isColumnHidden(c))
            continue;
        const QString titulo = m->headerData(c, Qt::Horizontal).toString();
        // A section narrower than its own size hint clips its title.
        if (h->sectionSize(c) < h->sectionSizeHint(c))
            falhas << onde + ": título " + titulo;
        for (int r = 0; r < m->rowCount(); ++r) {
            const QModelIndex i = m->index(r, c);
            const QString texto = i.data().toString();
            // A cell fits when its column is at least as wide as the width the delegate asks for
            // that cell.
            if (h->sectionSize(c) >= grade.itemDelegate()->sizeHint(opcao, i).width())
                continue;
            // A cut value of 60 characters passes when the columns fill the viewport, and fails
            // when livreADireita is true. A cut value of 30 characters always fails.
            if (texto.size() <= 40 || livreADireita) {
                falhas << onde + ": " + titulo + " = " + texto;
                // One failure is enough for a column, so the remaining rows are not scanned.
                break;
            }
        }
    }
    return falhas;
}

// The program on the demo data, its screens left as `--screenshot` leaves them.
class TelasDemoTest : public ::testing::Test {
protected:
    // Built once for the whole suite and deleted in TearDownTestSuite, so every test runs on the
    // same two databases.
    static void SetUpTestSuite()
    {
        order = new TestDatabase("order", true);
        erp = new TestDatabase("erp", true);
    }
    static void TearDownTestSuite()
    {
        delete order;
        delete erp;
    }
    void SetUp() override
    {
        // The QSettings object is destroyed at the end of SetUp, so the profiles are written to
        // the ini file before a test builds Programa on pasta's folder.
        QSettings s(pasta.arquivo("vortan.ini"), QSettings::IniFormat);
        writeProgramProfiles(s, *order, *erp);
    }

    static TestDatabase* order;
    static TestDatabase* erp;
    PastaPrograma pasta;
    MessageRecorder caixas;
};
TestDatabase* TelasDemoTest::order = nullptr;
TestDatabase* TelasDemoTest::erp = nullptr;
}  // namespace

TEST_F(TelasDemoTest, EveryGridWithRowsShowsItsTitlesAndValuesWhole)
{
    Programa programa(pasta.dir.path());
    QTemporaryDir fotos;
    // A non-zero result from TiraFotos stops the test before any screen is examined.
    ASSERT_EQ(TiraFotos(fotos.path(), programa.menu, programa.login, programa.dataModule.MyConnection1, {}), 0);
    QStringList falhas;
    int grades = 0;
    for (const QString& classe : programa.menu.telasRegistradas()) {
        QWidget* tela = programa.menu.criaTela(classe);
        ASSERT_TRUE(tela) << classe.toStdString();
        tela->show();
        QList<QTabWidget*> paginas = tela->findChildren<QTabWidget*>();
        // A screen with tabs is checked once per page of its first QTabWidget, because grids on
        // pages not shown report themselves invisible. A screen without tabs is checked once.
        const int vistas = paginas.isEmpty() ? 1 : int(paginas.first()->count());
        for (int v = 0; v < vistas; ++v) {
            if (!paginas.isEmpty())
                paginas.first()->setCurrentIndex(v);
            // Processing events lets the page switch, the layout and the column sizing happen
            // before widths and visibility are read.
            QApplication::processEvents();
            for (QTableView* grade : tela->findChildren<QTableView*>()) {
                // Hidden grids, grids without a model and empty grids are neither measured nor
                // counted.
                if (!grade->isVisible() || !grade->model() || grade->model()->rowCount() == 0)
                    continue;
                ++grades;
                // Each failure is prefixed with the screen class and the grid's object name.
                falhas << cortes(classe + "." + grade->objectName(), *grade);
            }
        }
        tela->hide();
    }
    // the order list, print list, billing, commissions, portfolio, slips, gifts and the price list
    EXPECT_GE(grades, 10);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join('\n').toStdString();
}

TEST_F(TelasDemoTest, PrintedOrderHoldsWholeNamesAndHeaders)
{
    // A separate connection on the order database's profile, used only by the print code.
    Database db{QStringLiteral("impressao-demo")};
    db.setProfile(order->profile());
    db.open();
    // ImprimePedido fills pedido.relatorio, whose rows supply the product names checked below.
    ImpressaoPedido impressao(db, 1);
    PedidoImpresso pedido;
    ASSERT_TRUE(impressao.ImprimePedido(1, pedido, LogotipoRelatorio()));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("pedido.pdf");
    ASSERT_TRUE(SalvaRelatorioPdf(pedido.relatorio, pdf));
    QProcess texto;
    // pdftotext writes the PDF's text to standard output ("-"); -layout keeps each printed line
    // together. The program must be installed for this test to run.
    texto.start("pdftotext", {"-layout", pdf, "-"});
    // The process gets at most 30 seconds to finish.
    ASSERT_TRUE(texto.waitForFinished(30000));
    const QString saida = QString::fromUtf8(texto.readAllStandardOutput());
    QStringList esperados{"Código", "Produto", "Quantidade", "Unitário", "Total", "ST.", "IPI"};
    for (int i = 0; i < pedido.relatorio.quantidadeLinhas(); ++i)
        esperados << pedido.relatorio.linha(i).value("produto").toString();
    // A known demo product must be among the rows, so the test cannot pass on an order without
    // items.
    ASSERT_TRUE(esperados.contains("MACARRAO ESPAGUETE COM OVOS VORTAN 500G"));
    for (const QString& e : esperados)
        EXPECT_TRUE(saida.contains(e)) << e.toStdString() << "\n" << saida.toStdString();
}

// Money without a mask of its own reads as the printouts and the other commission screens show it.
TEST_F(TelasDemoTest, ValuesReadOneWayOnEachScreen)
{
    Programa programa(pasta.dir.path());
    QTemporaryDir fotos;
    ASSERT_EQ(TiraFotos(fotos.path(), programa.menu, programa.login, programa.dataModule.MyConnection1, {}), 0);
    // One check: either a line edit's exact text, or every cell of one grid column against the
    // mask.
    struct Caso {
        const char* tela;
        const char* controle;
        const char* coluna;  // of a grid; empty for a box
        const char* mascara;
        const char* texto;  // of a box
    };
    const Caso casos[] = {
        {"TFormPedido", "EdTotalPedidos", "", "###,###,##0.00", "7.927,30"},
        {"TFormPedido", "EdVerbaServidor", "", "###,###,##0.00", "10.179,42"},
        {"TFormPedido", "DBGrid1", "TOTAL", "###,###,##0.00", ""},
        {"TFormVerificaNFComissao", "DBGrid1", "Valor", "###,###,##0.00", ""},
        {"TFormVerificaNFComissao", "DBGrid1", "Liquido", "###,###,##0.00", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tela) + "." + c.controle + " " + c.coluna);
        QWidget* tela = programa.menu.criaTela(c.tela);
        ASSERT_TRUE(tela);
        // An empty coluna string marks a line-edit case, compared as text.
        if (!*c.coluna) {
            auto* caixa = tela->findChild<QLineEdit*>(c.controle);
            ASSERT_TRUE(caixa);
            EXPECT_EQ(caixa->text().toStdString(), c.texto);
            continue;
        }
        auto* grade = tela->findChild<QTableView*>(c.controle);
        ASSERT_TRUE(grade);
        const QAbstractItemModel* m = grade->model();
        ASSERT_GT(m->rowCount(), 0);
        int coluna = -1;
        // Headers are matched without regard to case; if two headers match, the last one is used.
        for (int i = 0; i < m->columnCount(); ++i)
            if (m->headerData(i, Qt::Horizontal).toString().compare(c.coluna, Qt::CaseInsensitive) == 0)
                coluna = i;
        ASSERT_GE(coluna, 0);
        for (int r = 0; r < m->rowCount(); ++r) {
            const QModelIndex i = m->index(r, coluna);
            // The displayed text must equal FormatFloat applied with the case's mask to the cell's
            // edit-role number. For example, 1234.5 under "###,###,##0.00" must read "1.234,50".
            EXPECT_EQ(i.data().toString().toStdString(),
                      FormatFloat(c.mascara, i.data(Qt::EditRole).toDouble()).toStdString());
        }
    }
}
