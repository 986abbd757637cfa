/*
 * Starts the whole program from a per-test settings file and drives its login by keystrokes alone.
 * It then checks the menu and the widget that holds focus when each screen opens. Message boxes go
 * through a sink that records their text and still shows a real box, so keys reach it as in the
 * running program. focoAoAbrir watches with a timer that runs inside whatever modal loop the
 * opener starts, reads the new window's focus, then closes the window so the opener returns. Key
 * presses must be queued before Inicia, because the login runs modally.
 */
#include "AppFixture.h"
#include "MessageBoxSink.h"
#include "Programa.h"
#include "RelatorioUi.h"
#include "Unit_NDBGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {
// The program's own message boxes, each also kept: a box takes the keys the user presses
// while it is up, as it does in the running program.
class CaixasAnotadas final : public MessageSink {
public:
    // Installs itself as the program's message sink for the fixture's lifetime and restores the
    // previous sink on destruction. Nested instances must therefore end in reverse order.
    CaixasAnotadas() : m_anterior(messageSink()) { setMessageSink(this); }
    ~CaixasAnotadas() override { setMessageSink(m_anterior); }

    void show(const QString& caption, const QString& text, MsgIcon icon) override
    {
        // The text is kept before the box is shown, so it is recorded even if the box is closed by
        // TearDown.
        textos << text;
        m_caixas.show(caption, text, icon);
    }
    bool ask(const QString& caption, const QString& text, MsgDefault defaultButton) override
    {
        textos << text;
        // Returns the answer given to the real box.
        return m_caixas.ask(caption, text, defaultButton);
    }

    // Every message text, in order. Tests expect it to stay empty when no box should appear.
    QStringList textos;

private:
    MessageBoxSink m_caixas;
    MessageSink* m_anterior;
};

// Opens a window as the program does, waits until it is the active window, runs `prepara`
// on it and answers its object name and its focus widget's ("window/focus"); the window is
// closed again.
QString focoAoAbrir(const std::function<void()>& abre, const std::function<void(QWidget*)>& prepara = {})
{
    // The window active before `abre`. A different active window is taken to be the one just
    // opened.
    QWidget* antes = QApplication::activeWindow();
    QString visto;
    QTimer observa;
    // The timer also fires inside a modal loop that `abre` starts, so it can inspect and close a
    // modal window.
    QObject::connect(&observa, &QTimer::timeout, [&] {
        QWidget* janela = QApplication::activeWindow();
        // Acts only once: nothing happens after the first report or while no new window is active.
        if (!visto.isEmpty() || !janela || janela == antes)
            return;
        if (prepara)
            prepara(janela);
        const QWidget* foco = QApplication::focusWidget();
        // Example: "TFormConsultaCliente/EdConsulta", or "TFormBrindes/(none)" when nothing has
        // focus.
        visto = janela->objectName() + '/' + (foco ? foco->objectName() : QStringLiteral("(none)"));
        // Closing ends any modal loop so that `abre` can return.
        janela->close();
    });
    observa.start(20);
    abre();
    // An empty result after 10 s makes the caller's comparison fail with the case name.
    if (!QTest::qWaitFor([&] { return !visto.isEmpty(); }, 10000))
        return {};
    // Settles the focus before the next window; some screens hand it to another window.
    (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == antes; }, 2000);
    return visto;
}

// The program builds its own data modules from the settings file, pointed at the suite's databases.
class ProgramaTest : public RepresentantesTest {
protected:
    static void SetUpTestSuite()
    {
        RepresentantesTest::SetUpTestSuite();
        // Created after the base suite's databases and deleted before them, in reverse order.
        erp = new TestDatabase("erp");
    }
    static void TearDownTestSuite()
    {
        delete erp;
        erp = nullptr;
        RepresentantesTest::TearDownTestSuite();
    }

    void SetUp() override
    {
        // The settings file is flushed before the test constructs Programa on this folder.
        QSettings s(pasta.arquivo("vortan.ini"), QSettings::IniFormat);
        writeProgramProfiles(s, *order, *erp);
        s.sync();
    }

    // Starts the program as main() does and, once the login is the active window, presses `teclas`.
    void iniciaEPressiona(const QStringList& teclas)
    {
        programa = std::make_unique<Programa>(pasta.dir.path());
        // Queued before Inicia so the key presses can run inside the login's modal loop.
        QTimer::singleShot(0, &programa->menu, [this, teclas] { aguardaLogin(teclas, 500); });
        programa->Inicia();
        // The login runs modally inside this wait; the menu is left once it is over.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !programa->login.isVisible() && programa->menu.codigoRep != 0; }, 20000))
            << caixas.textos.join('\n').toStdString();
    }

    // Retries every 20 ms, up to 500 times, for about 10 s. The retry captures the keys and count
    // by value because it runs after this call has returned.
    void aguardaLogin(const QStringList& teclas, int tentativas)
    {
        if (QApplication::activeWindow() == &programa->login)
            Pressiona(teclas);
        else if (tentativas > 0)
            QTimer::singleShot(20, &programa->menu, [=, this] { aguardaLogin(teclas, tentativas - 1); });
    }

    void TearDown() override
    {
        // a box or the login still up after a failure must not block the next test
        for (int i = 0; i < 10 && QApplication::activeModalWidget(); ++i) {
            QApplication::activeModalWidget()->close();
            QApplication::processEvents();
        }
        programa.reset();
    }

    PastaPrograma pasta;
    // Declared before `programa`, so the previous sink is restored only after the program is gone.
    CaixasAnotadas caixas;
    std::unique_ptr<Programa> programa;
    static TestDatabase* erp;
};
TestDatabase* ProgramaTest::erp = nullptr;
}  // namespace

TEST_F(ProgramaTest, KeyboardAloneLogsInAndShowsTheMenu)
{
    // Email, Enter, password, Enter and a final Enter, with no mouse use at all.
    iniciaEPressiona({"ana@x.com", "\n", "Segredo1", "\n", "\n"});
    EXPECT_TRUE(programa->menu.isVisible());
    EXPECT_EQ(programa->menu.codigoRep, 1);
    EXPECT_EQ(programa->login.saida(), TFormLogin::Saida::Logado);
    // A successful login saves the typed email to Usuario.txt in the program folder.
    EXPECT_EQ(pasta.le("Usuario.txt").trimmed(), "ana@x.com");
    EXPECT_TRUE(caixas.textos.isEmpty()) << caixas.textos.join('\n').toStdString();
}

TEST_F(ProgramaTest, WithTheSavedEmailOnlyThePasswordIsTyped)
{
    // With a saved email the login field is prefilled, so the keys start at the password.
    pasta.escreve("Usuario.txt", "bruno@x.com\n");
    iniciaEPressiona({"Outra2", "\n", "\n"});
    EXPECT_TRUE(programa->menu.isVisible());
    EXPECT_EQ(programa->menu.codigoRep, 2);
    EXPECT_EQ(programa->login.EdEmail->text(), "bruno@x.com");
    EXPECT_TRUE(caixas.textos.isEmpty()) << caixas.textos.join('\n').toStdString();
}

TEST_F(ProgramaTest, EveryWindowOpensWithTheFocusWhereTheUserStarts)
{
    iniciaEPressiona({"ana@x.com", "\n", "Segredo1", "\n", "\n"});
    TFormMenu& menu = programa->menu;
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &menu; }, 5000));
    // After login the menu opens with BitBtn4 focused.
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "BitBtn4");

    // the searchable grid, on a screen of its own, as the screens hold it
    QDialog tela(&menu);
    tela.setObjectName("FormGrade");
    auto* grade = new TNDBGrid(&tela);
    grade->setObjectName("NDBGrid1");
    Query consulta(&tela);
    consulta.Connection = &programa->dataModule.MyConnection1;
    DataSource fonte(&tela);
    fonte.setDataSet(&consulta);
    grade->setDataSource(&fonte);
    consulta.SetText("SELECT r.id, r.nome FROM representante r");
    grade->Loaded();
    consulta.Open();
    // Column layouts are saved in the test's own folder, under user 1.
    grade->layoutStore().ConfigDir = pasta.dir.path();
    grade->setUserID(1);

    TRelatorioImpresso relatorio;
    relatorio.titulo = "Clientes";
    relatorio.adicionaColuna("id", "Cód.", 1.0);
    // Builds a `prepara` that clicks a named button on the opened window. For the new-customer
    // case the focus is then read after the form replaces the list in the same window.
    auto clica = [](const char* botao) {
        return [botao](QWidget* janela) { QTest::mouseClick(janela->findChild<QPushButton*>(botao), Qt::LeftButton); };
    };
    // Focused before the lookup is shown again, to check that Mostra moves focus back to the
    // search field.
    auto* gradeConsultaCliente = programa->consultaCliente.findChild<QTableView*>("DBGrid1");
    // Each case gives the opener, an optional step run on the opened window, and the expected
    // "window/focus".
    const struct {
        const char* caso;
        std::function<void()> abre;
        std::function<void(QWidget*)> prepara;
        const char* esperado;
    } casos[] = {
        {"new customers' list", [&] { menu.abreTela("TFormClienteNovo"); }, {}, "TFormClienteNovo/DBGrid1"},
        {"new customer's form", [&] { menu.abreTela("TFormClienteNovo"); }, clica("btnNovo"), "TFormClienteNovo/EdCnpj"},
        {"list again after the form", [&] { menu.abreTela("TFormClienteNovo"); }, {}, "TFormClienteNovo/DBGrid1"},
        {"customer lookup", [&] { programa->consultaCliente.Mostra(&menu); }, {}, "TFormConsultaCliente/EdConsulta"},
        {"customer lookup left on its grid",
         [&] {
             gradeConsultaCliente->setFocus();
             programa->consultaCliente.Mostra(&menu);
         },
         {}, "TFormConsultaCliente/EdConsulta"},
        {"product lookup", [&] { programa->consultaProduto.Mostra(&menu); }, {}, "TFormConsultaProduto/EdConsulta"},
        {"grid search",
         [&] {
             searchdialog::Request pedido;
             grade->ShowSearchDialog("Campo: nome", "Digite o valor", TFieldType::ftString, "", pedido);
         },
         {}, "DlgPesquisa/CbValor"},
        {"grid columns", [&] { grade->ShowColumnConfig(); }, {}, "FormConfigColunas/ChkColunas"},
        {"report preview", [&] { PreviewRelatorio(relatorio, &menu); }, {}, "FormPreviewRelatorio/PreviewPaginas"},
        {"gift projection", [&] { menu.abreTela("TFormBrindes"); }, {}, "TFormBrindes/EdCodigo"},
        {"gift stock", [&] { menu.abreTela("TFormEstoqueBrindes"); }, {}, "TFormEstoqueBrindes/DBGrid1"},
        {"billing", [&] { menu.abreTela("TFormFaturamento"); }, {}, "TFormFaturamento/DtInicial"},
        {"billing reopened, left on its grid",
         [&] {
             // criaTela gives the billing screen without showing it. Its grid is focused so the
             // reopen must move focus back to DtInicial.
             menu.criaTela("TFormFaturamento")->findChild<QWidget*>("DBGrid1")->setFocus();
             menu.abreTela("TFormFaturamento");
         },
         {}, "TFormFaturamento/DtInicial"},
        {"billing reopened on its customer page",
         [&] {
             // Reopening on the customer page starts on that page's customer code field instead.
             auto* paginas = menu.criaTela("TFormFaturamento")->findChild<QTabWidget*>("PageControl1");
             paginas->setCurrentWidget(paginas->findChild<QWidget*>("TabCliente"));
             menu.abreTela("TFormFaturamento");
         },
         {}, "TFormFaturamento/EdCodcli"},
        {"commissions to receive", [&] { menu.abreTela("TFormComissoesReceber"); }, {}, "TFormComissoesReceber/dtVencimentoFim"},
        {"commissions paid", [&] { menu.abreTela("TFormComissoesPagas"); }, {}, "TFormComissoesPagas/DtInicial"},
        {"overdue slips", [&] { menu.abreTela("TFormBoletos"); }, {}, "TFormBoletos/DBGrid1"},
        {"orders in portfolio", [&] { menu.abreTela("TFormPedidosCarteira"); }, {}, "TFormPedidosCarteira/DBGrid1"},
        {"items sold", [&] { menu.abreTela("TFormItensVendidosClientes"); }, {}, "TFormItensVendidosClientes/EdCodigoCliente"},
        {"allowance statement", [&] { menu.abreTela("TFormConsultaVerba"); }, {}, "TFormConsultaVerba/DtInicio"},
        {"commission invoices", [&] { menu.abreTela("TFormVerificaNFComissao"); }, {}, "TFormVerificaNFComissao/DBGrid1"},
    };
    // The cases run in list order. The "list again" case checks that the previous case's form does
    // not carry over.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(focoAoAbrir(c.abre, c.prepara).toStdString(), c.esperado);
    }
    // No message box appeared while any of the windows opened.
    EXPECT_TRUE(caixas.textos.isEmpty()) << caixas.textos.join('\n').toStdString();
}
