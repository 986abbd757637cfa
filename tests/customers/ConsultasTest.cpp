/*
 * Drives the customer and product lookup dialogs the way a user would. A test screen registers
 * under origin tags, the search text is typed, and leaving the search box with Tab runs the
 * search. Then Space or a button hands the chosen row back. The fixture loads basic records and
 * two price lists into a test database, points the global sessao at a session for representative
 * 7, and checks both grids' models for consistency. Each test then checks which rows appear and in
 * what order, which boxes get filled, where focus lands and which messages appear.
 */
#include "Apoio.h"
#include "MessageRecorder.h"
#include "Session.h"
#include "UnitConsultaCliente.h"
#include "UnitConsultaProduto.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

namespace {
// Stands in for the order screen and the items-sold screen: the boxes the lookups fill.
class TelaSolicitante : public QDialog, public TDestinoConsultaCliente, public TDestinoConsultaProduto {
public:
    // Every box is a child of the dialog, so limpa can find them all and focus can be compared
    // against them after a lookup closes.
    TelaSolicitante()
    {
        auto* layout = new QVBoxLayout(this);
        for (QLineEdit** e : {&EdCodigo, &EdPesquisaBoleto, &EdCodigoCliente, &EdCliente, &EdProduto, &EdDescricao,
                              &EdBrinde, &EdTroca}) {
            *e = new QLineEdit(this);
            layout->addWidget(*e);
        }
        DbGrupo = new QLineEdit(this);
        layout->addWidget(DbGrupo);
    }
    // Each call is logged in pedidosCliente, so a test can tell whether the lookup asked for
    // targets at all. Pedido and Boleto get only a code box. Any other tag gets the code box, the
    // name box and DbGrupo, which is where the ItensVendidos case expects focus to land.
    TAlvoConsultaCliente alvoConsultaCliente(const QString& origem) override
    {
        pedidosCliente << origem;
        if (origem == "Pedido")
            return {EdCodigo, nullptr, nullptr};
        if (origem == "Boleto")
            return {EdPesquisaBoleto, nullptr, nullptr};
        return {EdCodigoCliente, EdCliente, DbGrupo};
    }
    // Itens gets the product box and its description box, and Brinde gets its own box. Any other
    // tag, Pedido included, maps to the exchange box, so an empty result for Pedido shows that the
    // lookup filled no box at all.
    TAlvoConsultaProduto alvoConsultaProduto(const QString& origem) override
    {
        if (origem == "Itens")
            return {EdProduto, EdDescricao};
        return {origem == "Brinde" ? EdBrinde : EdTroca, nullptr};
    }
    // Seven texts in a fixed order that skips EdDescricao and DbGrupo. Expected lists in the tests
    // therefore have seven entries, and text written to those two boxes never shows up here.
    QStringList textos() const
    {
        QStringList t;
        for (QLineEdit* e : {EdCodigo, EdPesquisaBoleto, EdCodigoCliente, EdCliente, EdProduto, EdBrinde, EdTroca})
            t << e->text();
        return t;
    }
    // Clears every child line edit, including the two that textos skips, so each case starts from
    // empty boxes.
    void limpa()
    {
        for (QLineEdit* e : findChildren<QLineEdit*>())
            e->clear();
    }

    QLineEdit *EdCodigo, *EdPesquisaBoleto, *EdCodigoCliente, *EdCliente, *EdProduto, *EdDescricao, *EdBrinde,
        *EdTroca, *DbGrupo;
    // Origins passed to alvoConsultaCliente, in call order.
    QStringList pedidosCliente;
};

class ConsultasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        carregaCadastrosBasicos(banco);
        // Price list 3 holds three products and list 4 holds one. Sorted by tipo and then
        // sequencia, list 3 gives 503 (1,2), 502 (1,9), 501 (2,1), which is the order the product
        // test expects.
        banco.run("INSERT INTO tabela (id, codigo_produto, produto, un, tipo, sequencia) VALUES"
                  " (3, 501, 'BISCOITO AGUA E SAL 400G', 'CX', 2, 1),"
                  " (3, 502, 'BISCOITO MAISENA 400G', 'CX', 1, 9),"
                  " (3, 503, 'BOLACHA RECHEADA 140G', 'UN', 1, 2),"
                  " (4, 501, 'BISCOITO AGUA E SAL 400G', 'CX', 1, 1);");
        db.setProfile(banco.profile());
        // The session is set before any search because the customer list only shows representative
        // 7's customers.
        sessaoTeste.codigoRep = 7;
        sessao = &sessaoTeste;
        solicitante.show();
        // An assertion in SetUp stops the test before key clicks are sent to a window that never
        // appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&solicitante));
        // The one test screen is registered under every tag the tests use. A tag not registered
        // here, such as Outro, has no destination.
        clientes.registraDestino("Pedido", &solicitante);
        clientes.registraDestino("Boleto", &solicitante);
        clientes.registraDestino("ItensVendidos", &solicitante);
        for (const char* t : {"Itens", "Brinde", "Troca"})
            produtos.registraDestino(t, &solicitante);
    }
    // Clears the global pointer so nothing keeps pointing at sessaoTeste after the fixture is
    // destroyed.
    void TearDown() override { sessao = nullptr; }

    // As an asking screen does it: show, set the tag, search by leaving the search box.
    QTableView* pesquisa(JanelaConsulta& d, const QString& origem, const QString& texto)
    {
        // The tag is set after Mostra, as asking screens do. The Space tests expect it to be empty
        // again once a row is chosen.
        d.Mostra(&solicitante);
        d.origem = origem;
        d.EdConsulta()->setFocus();
        // Key clicks need the lookup to be the active window, so the test waits for that before
        // typing.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &d; }));
        d.EdConsulta()->setText(texto);
        // The search runs when focus leaves the box, so the text is set first and Tab is sent
        // after it.
        QTest::keyClick(d.EdConsulta(), Qt::Key_Tab);
        return d.findChild<QTableView*>("DBGrid1");
    }
    // Space in the grid: the user's choice of its current row.
    static void espaco(QTableView* grade)
    {
        grade->setFocus();
        QTest::keyClick(grade, Qt::Key_Space);
    }
    static QStringList coluna(QTableView* grade, int c)
    {
        // Reads the displayed text of column c for every row in the grid's model.
        QStringList out;
        for (int r = 0; r < grade->model()->rowCount(); ++r)
            out << grade->model()->index(r, c).data().toString();
        return out;
    }

    // Members are built in declaration order. db comes before the forms that take it, and the
    // forms come before the model testers, which read the forms' grids in their initializers.
    // Destruction runs in reverse, so the testers go first.
    TestDatabase banco{"order"};
    Database db{"ConsultasTest"};
    Sessao sessaoTeste;
    MessageRecorder mensagens;
    TelaSolicitante solicitante;
    TFormConsultaCliente clientes{db};
    TFormConsultaProduto produtos{db};
    // Fatal mode aborts at once on any break in the model's consistency rules instead of only
    // logging it.
    QAbstractItemModelTester modeloClientes{clientes.findChild<QTableView*>("DBGrid1")->model(),
                                            QAbstractItemModelTester::FailureReportingMode::Fatal};
    QAbstractItemModelTester modeloProdutos{produtos.findChild<QTableView*>("DBGrid1")->model(),
                                            QAbstractItemModelTester::FailureReportingMode::Fatal};
};
}  // namespace

TEST_F(ConsultasTest, CustomerSearchFindsTheRepresentativesCustomersByPartOfTheName)
{
    // An empty search lists every customer of representative 7 that has a known municipality.
    // Columns 0, 1 and 2 hold the code, the name and the municipality.
    QTableView* grade = pesquisa(clientes, "Pedido", "");
    EXPECT_EQ(clientes.windowTitle(), "Consulta Cadastro Clientes");
    EXPECT_EQ(clientes.EdConsulta()->placeholderText(), "Digite o nome do cliente");
    // 14 has no known municipality; 13 and 100002 belong to another representative
    EXPECT_EQ(coluna(grade, 0), (QStringList{"11", "12", "100001"}));
    EXPECT_EQ(coluna(grade, 2), (QStringList{"FLORIANOPOLIS", "JOINVILLE", "BLUMENAU"}));
    grade = pesquisa(clientes, "Pedido", "novo cli");
    EXPECT_EQ(coluna(grade, 1), QStringList{"NOVO CLIENTE UM LTDA"});
    // Text full of quotes and comment marks is searched as plain text; no name contains it, so
    // there are no rows.
    grade = pesquisa(clientes, "Pedido", "' OR 1=1 -- ");
    EXPECT_EQ(grade->model()->rowCount(), 0);
    // a trailing backslash is a character to find, not an escape of the closing wildcard
    db.execute("UPDATE cliente SET razao_social = :n WHERE id = 12", {{"n", "MERCADO\\ BOA VISTA"}});
    grade = pesquisa(clientes, "Pedido", "mercado\\");
    EXPECT_EQ(coluna(grade, 0), QStringList{"12"});
    // None of these searches may produce a message.
    EXPECT_TRUE(mensagens.entries.isEmpty());
}

TEST_F(ConsultasTest, SpaceHandsTheCustomerBackToTheScreenThatAsked)
{
    struct Caso {
        const char* origem;
        QStringList textos;  // EdCodigo, EdPesquisaBoleto, EdCodigoCliente, EdCliente, ...
        // Pointer to the TelaSolicitante member that should hold focus after the choice.
        QLineEdit* TelaSolicitante::*foco;
    };
    const Caso casos[] = {
        {"Pedido", {"12", "", "", "", "", "", ""}, &TelaSolicitante::EdCodigo},
        {"Boleto", {"", "12", "", "", "", "", ""}, &TelaSolicitante::EdPesquisaBoleto},
        {"ItensVendidos", {"", "", "12", "MERCADO BOA VISTA", "", "", ""}, &TelaSolicitante::DbGrupo},
    };
    for (const Caso& c : casos) {
        solicitante.limpa();
        QTableView* grade = pesquisa(clientes, c.origem, "boa");
        // Exactly one row, so Space chooses a known current row.
        ASSERT_EQ(grade->model()->rowCount(), 1);
        espaco(grade);
        EXPECT_EQ(solicitante.textos(), c.textos) << c.origem;
        // After a choice the tag is cleared and the lookup hides. The asking screen becomes active
        // again and gets the focus.
        EXPECT_TRUE(clientes.origem.isEmpty()) << c.origem;
        EXPECT_FALSE(clientes.isVisible()) << c.origem;
        EXPECT_TRUE(QTest::qWaitForWindowActive(&solicitante));
        EXPECT_EQ(QApplication::focusWidget(), solicitante.*(c.foco)) << c.origem;
    }
}

TEST_F(ConsultasTest, UnknownOriginOrSairHandsNothingBack)
{
    QTableView* grade = pesquisa(clientes, "Outro", "");
    // Outro has no destination: Space leaves the lookup open, fills nothing, and never asks the
    // screen for target boxes.
    espaco(grade);
    EXPECT_TRUE(clientes.isVisible());
    EXPECT_EQ(solicitante.textos().join(""), "");
    EXPECT_TRUE(solicitante.pedidosCliente.isEmpty());

    // "Sair" keeps the tag; the next screen sets its own before Space
    clientes.origem = "Pedido";
    // BitBtn1 is Sair. It hides the lookup but leaves the tag as it was.
    QTest::mouseClick(clientes.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    EXPECT_FALSE(clientes.isVisible());
    EXPECT_EQ(clientes.origem, "Pedido");
    // "ilha" matches only customer 11. The Boleto tag set by pesquisa replaces the Pedido tag left
    // behind, so only the boleto box is filled.
    grade = pesquisa(clientes, "Boleto", "ilha");
    espaco(grade);
    EXPECT_EQ(solicitante.EdPesquisaBoleto->text(), "11");
    EXPECT_EQ(solicitante.EdCodigo->text(), "");

    // a screen gone from the registry gets nothing
    clientes.removeDestino(&solicitante);
    // After removeDestino, the Pedido tag finds no screen. Nothing is filled, and the tag stays
    // set because no hand-back finished.
    grade = pesquisa(clientes, "Pedido", "ilha");
    espaco(grade);
    EXPECT_EQ(solicitante.EdCodigo->text(), "");
    EXPECT_EQ(clientes.origem, "Pedido");
}

TEST_F(ConsultasTest, ProductSearchListsOnePriceListInItsOrder)
{
    // cdtabela picks the price list and must be set before searching, because only that list is
    // shown.
    produtos.cdtabela = 3;
    QTableView* grade = pesquisa(produtos, "Itens", "");
    EXPECT_EQ(produtos.windowTitle(), "Consulta Cadastro Produtos");
    EXPECT_EQ(coluna(grade, 0), (QStringList{"503", "502", "501"})) << "by tipo, then sequencia";
    // "biscoito" keeps 502 and 501 in the sorted order and drops 503.
    grade = pesquisa(produtos, "Itens", "biscoito");
    EXPECT_EQ(coluna(grade, 1), (QStringList{"BISCOITO MAISENA 400G", "BISCOITO AGUA E SAL 400G"}));
    produtos.cdtabela = 4;
    // List 4 holds only 501.
    grade = pesquisa(produtos, "Itens", "bis");
    EXPECT_EQ(coluna(grade, 0), QStringList{"501"});
    db.execute("UPDATE tabela SET produto = :n WHERE id = 4 AND codigo_produto = 501", {{"n", "BISCOITO 1\\2 CX"}});
    // A backslash at the end of the search text is matched as a literal character.
    grade = pesquisa(produtos, "Itens", "biscoito 1\\");
    EXPECT_EQ(coluna(grade, 0), QStringList{"501"}) << "a trailing backslash is searched as typed";
    EXPECT_TRUE(mensagens.entries.isEmpty());
}

TEST_F(ConsultasTest, ProductIsHandedBackToTheBoxThatAsked)
{
    produtos.cdtabela = 3;
    struct Caso {
        const char* origem;
        QLineEdit* TelaSolicitante::*caixa;
        QLineEdit* TelaSolicitante::*foco;
        // Brinde chooses with the button BitBtn3 instead of Space, so both ways of choosing are
        // covered.
        bool comBotao;
    };
    const Caso casos[] = {
        {"Itens", &TelaSolicitante::EdProduto, &TelaSolicitante::EdDescricao, false},
        {"Brinde", &TelaSolicitante::EdBrinde, &TelaSolicitante::EdBrinde, true},
        {"Troca", &TelaSolicitante::EdTroca, &TelaSolicitante::EdTroca, false},
    };
    for (const Caso& c : casos) {
        solicitante.limpa();
        QTableView* grade = pesquisa(produtos, c.origem, "maisena");
        ASSERT_EQ(grade->model()->rowCount(), 1);
        if (c.comBotao)
            QTest::mouseClick(produtos.findChild<QPushButton*>("BitBtn3"), Qt::LeftButton);
        else
            espaco(grade);
        EXPECT_EQ((solicitante.*(c.caixa))->text(), "502") << c.origem;
        // EdDescricao is not part of textos, so this only checks that no other code box got the
        // value.
        EXPECT_EQ(solicitante.textos().join(""), "502") << c.origem << ": only that box";
        EXPECT_TRUE(produtos.origem.isEmpty());
        EXPECT_FALSE(produtos.isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&solicitante));
        EXPECT_EQ(QApplication::focusWidget(), solicitante.*(c.foco)) << c.origem;
    }
    // any other tag: nothing
    solicitante.limpa();
    // Pedido is not a product tag: Space fills nothing and the lookup stays open until Sair is
    // clicked.
    QTableView* grade = pesquisa(produtos, "Pedido", "");
    espaco(grade);
    EXPECT_EQ(solicitante.textos().join(""), "");
    EXPECT_TRUE(produtos.isVisible());
    QTest::mouseClick(produtos.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    EXPECT_FALSE(produtos.isVisible());
}

TEST_F(ConsultasTest, ProductSearchErrorIsReported)
{
    // Dropping the table makes the next product search fail in the database.
    banco.run("DROP TABLE tabela");
    pesquisa(produtos, "Itens", "x");
    // The product lookup shows exactly one message, with the administrator prefix.
    ASSERT_EQ(mensagens.entries.size(), 1);
    EXPECT_TRUE(mensagens.last().startsWith("Informe o erro ao administrador do sistema = ")) << mensagens.last().toStdString();
    // the customer lookup ignores its errors
    banco.run("DROP TABLE cliente");
    mensagens.clear();
    // With the customer table gone, the lookup shows an empty grid and no message.
    QTableView* grade = pesquisa(clientes, "Pedido", "");
    EXPECT_EQ(grade->model()->rowCount(), 0);
    EXPECT_TRUE(mensagens.entries.isEmpty());
}

TEST_F(ConsultasTest, LookupsStayUsableAboveAModalScreen)
{
    // the asking screen is modal, as every screen the menu opens
    solicitante.hide();
    // A modality change on a visible window has no effect, so the screen is hidden first and shown
    // again.
    solicitante.setWindowModality(Qt::ApplicationModal);
    solicitante.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&solicitante));
    clientes.Mostra(&solicitante);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&clientes));
    EXPECT_TRUE(clientes.isWindow());
    // a click through the window system reaches the lookup: a window blocked by the modal
    // screen would drop it
    auto* sair = clientes.findChild<QPushButton*>("BitBtn1");
    // The click goes to the lookup's QWindow at the button's position, so it passes through
    // window-system delivery. Qt drops that delivery for windows blocked by a modal one, while a
    // widget-level click would bypass the check.
    QTest::mouseClick(clientes.windowHandle(), Qt::LeftButton, {}, sair->mapTo(&clientes, sair->rect().center()));
    EXPECT_FALSE(clientes.isVisible());
}
