/*
 * Tests the main menu TFormMenu together with the login dialog it owns. It checks which menu
 * actions exist and are enabled, how screens registered by name are created once and reused, and
 * what the panel shows after a login. The suite seeds the databases once with a representative,
 * two invoices and their items. Each test builds a new menu with a TFormLogin parented to it, and
 * abreComLogin shows the menu while a timer types credentials into the login once it appears.
 */
#include "AppFixture.h"
#include "UnitLogin.h"
#include "UnitMenu.h"
#include "Telas.h"
#include "Udm.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {
class MenuTest : public ModulosTest {
protected:
    static void SetUpTestSuite()
    {
        // Foreign key checks are off so the invoices can name clients 101 and 102 and products
        // without those rows. The panel figures checked later rest on these rows: two invoices to
        // different clients, and only one of them with 12.5 units of product 1494.
        criaBancos("SET FOREIGN_KEY_CHECKS = 0;"
                   "INSERT INTO PessoaRepresentante (ID, nomerepresentante, Ativo) VALUES (1, 'ANA', 1);"
                   "INSERT INTO TipoDocumento (ID, Descricao, EntradaSaida, CfopExt) VALUES (1, 'VENDA', 0, '5101');"
                   "INSERT INTO Faturamento (ID, Data, NF, fk_PessoaCliente_id, fk_PessoaRepresentante_id,"
                   " fk_TipoDocumento_id) VALUES (1, CURDATE(), 1, 101, 1, 1), (2, CURDATE(), 2, 102, 1, 1);"
                   "INSERT INTO FaturamentoItens (fk_Faturamento_id, fk_Produto_id, Quantidade) VALUES"
                   " (1, 1494, 12.5), (2, 100, 1);");
    }
    void SetUp() override
    {
        ModulosTest::SetUp();
        // The menu doubles as the Sessao the login fills, which is why *menu is passed to the
        // dialog; setFormLogin links the dialog back to the menu.
        menu = std::make_unique<TFormMenu>(principal, externo);
        login = new TFormLogin(*menu, principal, pasta.dir.path(), menu.get());
        menu->setFormLogin(login);
    }

    // Shows the main menu; its login dialog, once up, gets these credentials.
    void abreComLogin(const QString& email, const QString& senha)
    {
        QTimer driver;
        bool typed = false;
        // The login appears only as a result of menu->show(), so a timer polling every 20 ms types
        // the credentials; typed keeps them from being entered twice if the dialog stays open
        // after a refusal.
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (typed || !login->isVisible())
                return;
            typed = true;
            Entra(*login, email, senha);
        });
        driver.start(20);
        menu->show();
        // Waits up to ten seconds for the credentials to have been typed and the dialog to be
        // gone; processEvents then lets the panel filling that follows run.
        EXPECT_TRUE(QTest::qWaitFor([&] { return typed && !login->isVisible(); }, 10000));
        QApplication::processEvents();
    }

    // Looks up a menu action by object name; the result is null if no such action exists.
    QAction* acao(const QString& nome) const { return menu->findChild<QAction*>(nome); }

    PastaPrograma pasta;
    MessageRecorder recorder;
    std::unique_ptr<TFormMenu> menu;
    // Created with menu as its parent, so it is deleted along with the menu rather than here.
    TFormLogin* login = nullptr;
};
}  // namespace

TEST_F(MenuTest, WholeMenuPresentScreensNotYetThereDisabled)
{
    EXPECT_EQ(menu->windowTitle(), QString(QChar(127)));
    EXPECT_EQ(menu->casasDecimais, "###,###,##0.00");
    EXPECT_EQ(menu->banco_consultas, 1);
    EXPECT_EQ(sessao, static_cast<Sessao*>(menu.get()));

    QStringList seen;
    // With no screen registered, every action is listed as off, and so are BitBtn2 and BitBtn4.
    for (QAction* top : menu->MainMenu1->actions()) {
        seen << top->text();
        for (QAction* a : top->menu()->actions())
            seen << "  " + a->text() + " " + a->objectName() + (a->isEnabled() ? " on" : " off");
    }
    const QStringList expected{
        "Cadastros",
        "  Alteração Cadastro Clientes AlteraoCadastroClientes1 off",
        "  Clientes Clientes1 off",
        "  Pedidos Pedidos1 off",
        "  Brindes Brindes1 off",
        "Consultas",
        "  Boletos Atrasados Boletos1 off",
        "  Comissões Pagas Comisses1 off",
        "  Comissões a Receber ComissesaReceber1 off",
        "  Estoque Brindes EstoqueBrindes1 off",
        "  Faturamento Faturamento2 off",
        "  Itens vendidos por Clientes ItensvendidosporClientes1 off",
        "  Pedidos em Carteira PedidosemCarteira1 off",
        "  Tabela Preço abelaPreo1 off",
        "  Variacão Tabela Preços VariacoTabelaPreos1 off",
        "  Verbas Verbas1 off",
        "NF Comissão",
        "  Publicar NF Comissao PublicarNFComissao1 off",
    };
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(menu->BitBtn2->isEnabled());
    EXPECT_FALSE(menu->BitBtn4->isEnabled());
    EXPECT_EQ(menu->PanelPromoveProduto->height(), 256);
    EXPECT_TRUE(menu->RichEdit1->isReadOnly());
}

TEST_F(MenuTest, ScreensAreCreatedOnFirstUseAndKept)
{
    int created = 0;
    // Registering TFormPedido enables both Pedidos1 and BitBtn2 and nothing else; the factory
    // counts its calls.
    menu->registraTela("TFormPedido", [&](QWidget* parent) {
        ++created;
        auto* w = new QWidget(parent);
        w->setObjectName("FormPedido");
        return w;
    });
    EXPECT_TRUE(acao("Pedidos1")->isEnabled());
    EXPECT_TRUE(menu->BitBtn2->isEnabled());
    EXPECT_FALSE(menu->BitBtn4->isEnabled());
    EXPECT_FALSE(acao("Clientes1")->isEnabled());

    // First use creates the screen as an application-modal window; BitBtn2 then shows the same
    // widget again, so the factory ran once.
    acao("Pedidos1")->trigger();
    QWidget* first = menu->tela("TFormPedido");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isWindow());
    EXPECT_EQ(first->windowModality(), Qt::ApplicationModal);
    first->hide();
    QTest::mouseClick(menu->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(menu->tela("TFormPedido"), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(created, 1);
    first->hide();
}

TEST_F(MenuTest, LoginThenPanelFilledInTheBrazilianFormat)
{
    abreComLogin("ana@x.com", "Segredo1");
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->codigoRep, 1);
    const QStringList lines = menu->RichEdit1->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 7) << menu->RichEdit1->toPlainText().toStdString();
    EXPECT_TRUE(lines[0].startsWith("\"Farofa Vortan"));
    // Numbers use the Brazilian format: 1 of 2 clients gives 50,00% and the 12.5 units show as
    // 12,5.
    EXPECT_EQ(lines[3], "Este ano você possui 2 clientes positivados de modo geral e com a farofa 1 o que representa 50,00%");
    EXPECT_EQ(lines[4], "Você já vendeu 12,5 caixas de Farofa nos sabores Bacon, Picanha e Tradicional");
    EXPECT_EQ(lines[6], "Dentre 4 representates, você é o 1º que mais vende este produto.");
    EXPECT_EQ(menu->Promove, nullptr);
    EXPECT_TRUE(recorder.entries.isEmpty()) << recorder.texts().join('\n').toStdString();
}

TEST_F(MenuTest, InactiveOrSairEndsTheProgram)
{
    abreComLogin("carlos@x.com", "Inativo3");
    EXPECT_EQ(recorder.last(), "Este usuário não esta ativo!");
    // An inactive login hides the menu and leaves the session and panel empty.
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(menu->codigoRep, 0);
    EXPECT_TRUE(menu->RichEdit1->toPlainText().isEmpty());
}

TEST_F(MenuTest, BackOfficeDownShowsTheErrorAndKeepsTheMenu)
{
    // With the back office unreachable, one ERRO box is shown, but the menu stays up and the panel
    // still gets its text.
    externo.setProfile(unreachableProfile(erp->profile()));
    abreComLogin("ana@x.com", "Segredo1");
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->codigoRep, 1);
    ASSERT_EQ(recorder.entries.size(), 1);
    EXPECT_EQ(recorder.entries[0].caption, "ERRO");
    EXPECT_TRUE(menu->RichEdit1->toPlainText().contains("Produto lançado em 10/03/2025"));
}

TEST_F(MenuTest, PedidosOpensTheOrderScreen)
{
    abreComLogin("ana@x.com", "Segredo1");
    dm = &modulo;
    RegistraTelas(*menu);
    EXPECT_TRUE(acao("Pedidos1")->isEnabled());
    EXPECT_TRUE(menu->BitBtn2->isEnabled());
    QString titulo;
    QString pagina;
    // Reads the title and current page of the modal screen the click opens, then closes it so the
    // click returns.
    whenModal([&](QWidget* tela) {
        titulo = tela->windowTitle();
        if (auto* paginas = tela->findChild<QTabWidget*>(QStringLiteral("PageControl1")))
            pagina = paginas->currentWidget()->objectName();
        tela->close();
    });
    QTest::mouseClick(menu->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(titulo, QStringLiteral("Cadastro de Pedidos"));
    EXPECT_EQ(pagina, QStringLiteral("TabSheet1"));
    dm = nullptr;
}
