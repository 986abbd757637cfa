// The order list page: which orders are listed, their columns, marks, colours and the gift
// and exchange messages, on the list alone and on the screen.
#include "PedidoFixture.h"

#include "EdicaoPedido.h"
#include "ListaPedidos.h"
#include "MessageRecorder.h"
#include "UnitPedido.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {
// Representative 41: saved, transmitted, exempt, with gifts and exchanges; absent: an order
// without items, one in status "X" and another representative's.
const char* const kPedidos =
    "INSERT INTO pedido (id, id_cliente, status, id_representante, total, desconto, liquido, tipo_pagamento, "
    "codigo_prazo, verba, comissao, porcentagem_comissao, isentacalverba, filial, bonificado, i_doc, "
    "IdTransportadoraFob, data_emissao, observacao) VALUES "
    "(4101, 1001, 'G', 41, 1234.5, 0, 1234.5, 2, 2, 5, 37.04, 3, 0, 1, 0, 1, 0, '2026-03-10', 'manhã'), "
    "(4102, 1002, 'E', 41, 300, 10, 290, 1, 3, 10, 8.7, 3, 0, 0, 0, 0, 0, '2026-03-11', ''), "
    "(4103, 1001, 'G', 41, 100, 0, 100, 1, 1, 2, 1, 1, 1, 4, 1, 0, 14, '2026-03-12', ''), "
    "(4104, 1001, 'E', 41, 50, 0, 50, 2, 2, 1, 0.5, 1, 1, 0, 0, 0, 0, '2026-03-13', ''), "
    "(4105, 1001, 'G', 41, 10, 0, 10, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, '2026-03-13', ''), "
    "(4106, 1001, 'X', 41, 10, 0, 10, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, '2026-03-13', ''), "
    "(4107, 1001, 'G', 42, 10, 0, 10, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, '2026-03-13', '');"
    "INSERT INTO itens_pedido (id_pedido, codigo_produto, tabela, quantidade, valor) VALUES "
    "(4101, 501, 1, 1, 10), (4102, 501, 1, 2, 10), (4102, 503, 1, 1, 10), (4103, 503, 1, 1, 10), "
    "(4104, 501, 1, 1, 10), (4106, 501, 1, 1, 1), (4107, 501, 1, 1, 1);"
    "INSERT INTO brinde (id_pedido, codigo_produto, quantidade, valor) VALUES (4102, 506, 2, 1.5), (4104, 501, 1, 0.5);"
    "INSERT INTO troca (id_pedido, codigo_produto, motivo_troca, quantidade) VALUES "
    "(4103, 1201, 1, 3), (4103, 1201, 2, 1), (4104, 1201, 3, 2);";

// Seeds orders 4101 to 4107, with their items, gifts and exchanges, on top of PedidoFixture and
// sets the session to representative 41. Every id it writes lies between 4100 and 4199, so limpa
// can remove all of it by range.
class ListaPedidosTest : public PedidoFixture {
protected:
    void SetUp() override
    {
        PedidoFixture::SetUp();
        // Cleans before inserting so that rows left by an interrupted earlier run cannot collide
        // with the fixed ids.
        limpa();
        // The seed holds several statements, so they are split on ';' and run one at a time.
        // SkipEmptyParts drops the empty piece after the final ';'. No value in the seed may
        // contain a ';'.
        for (const QString& sql : QString::fromUtf8(kPedidos).split(u';', Qt::SkipEmptyParts))
            db.execute(sql);
        // Only the screen fixture reads the session. ListaPedidos is given 41 directly in each
        // test.
        sessao.codigoRep = 41;
    }
    void TearDown() override
    {
        // Runs before the base teardown, while db is still open.
        limpa();
        PedidoFixture::TearDown();
    }
    void limpa()
    {
        // Deletes the item, gift and exchange rows first, then the orders they point at, so no
        // child row outlives its order.
        for (const char* t : {"itens_pedido", "brinde", "troca"})
            db.execute(QStringLiteral("delete from %1 where id_pedido between 4100 and 4199").arg(QLatin1String(t)));
        db.execute(QStringLiteral("delete from pedido where id between 4100 and 4199"));
    }
};

// Display text of a column of the record of an order.
QString texto(const DataSet& ds, qint64 id, const char* campo)
{
    // Searches the records by the id column and returns the formatted display text, for example
    // "1234,50" for a total of 1234.5, so the cases compare what the grid shows. An order that is
    // not listed yields "<não listado>", which matches no expected value, so the failure prints a
    // readable value.
    for (int r = 0; r < ds.RecordCount(); ++r)
        if (ds.Value(r, QStringLiteral("id")).toLongLong() == id)
            return ds.DisplayText(r, ds.FieldIndex(QString::fromLatin1(campo)));
    return QStringLiteral("<não listado>");
}
}  // namespace

// The list holds only orders of representative 41 in status G or E that have at least one item.
// Tracing the seed: 4105 has no items, 4106 is in status X and 4107 belongs to representative 42,
// so all three are left out.
TEST_F(ListaPedidosTest, ListsSavedAndTransmittedOrdersWithItemsInOneStatement)
{
    ListaPedidos lista(db, 41);
    // The difference in the statement counter shows that Abre reads the orders, their gift marks
    // and their exchange marks in a single query, not one query per row.
    const quint64 antes = db.statementCount();
    lista.Abre();
    EXPECT_EQ(db.statementCount() - antes, 1u);
    const DataSet& ds = lista.pedidos();

    QList<qint64> ids;
    for (int r = 0; r < ds.RecordCount(); ++r)
        ids.append(lista.id(r));
    EXPECT_EQ(ids, (QList<qint64>{4101, 4102, 4103, 4104})) << "no items, status X and rep 42 left out";

    QStringList campos;
    for (int c = 0; c < ds.FieldCount(); ++c)
        campos << ds.Field(c).FieldName;
    // Fixes both the names of the dataset's columns and their order. The screen test finds columns
    // by position and header, so a reordering would show up there.
    EXPECT_EQ(campos, QString::fromLatin1("id Brindes Trocas Codigo Cliente Total Desconto Liquido Pagamento ID_Prazo "
                                          "Prazo Verba Comissao P_Comissao Observacao C_Pedido_Fornecedor Calcula_ST "
                                          "Email_Nfe Data_Emissao Status IsentaVerba tabela Filial bonificado I_doc "
                                          "EntregaDireta IsentaCustoPromotorPedido FreteContaCliente PedidoZFM "
                                          "PedidoCETributacao IdTransportadoraFob TransportadoraFob VlFreteFob "
                                          "obsCustoDescarga")
                          .split(u' '));
    // The label is checked exactly as it is spelled. The screen test looks the column up by this
    // same header text.
    EXPECT_EQ(ds.Field(ds.FieldIndex(QStringLiteral("bonificado"))).DisplayLabel, QStringLiteral("Bonficado"));

    struct Caso {
        qint64 id;
        const char* campo;
        const char* esperado;
    };
    // Verba is the allowance minus the gifts' value. For 4102 that is 10 minus 2 × 1.5, giving
    // 7,00. For 4104 it is 1 minus 1 × 0.5, giving 0,50. "B" and "T" mark orders with gift or
    // exchange rows. Branch 1 shows as FilialSP, 0 as Matriz and 4 as FilialRJ. Flags of 0 and 1
    // show as Não and Sim.
    const Caso casos[] = {
        {4101, "Brindes", ""},           {4101, "Trocas", ""},
        {4101, "Cliente", "Revenda SC"}, {4101, "Total", "1234,50"},
        {4101, "Liquido", "1234,50"},    {4101, "Pagamento", "Boleto"},
        {4101, "Prazo", "30 DIAS"},      {4101, "Verba", "5,00"},  // no gifts: the allowance itself, not empty
        {4101, "Comissao", "37,04"},     {4101, "Filial", "FilialSP"},
        {4101, "bonificado", "Não"},     {4101, "I_doc", "Sim"},
        {4101, "Status", "G"},           {4101, "tabela", "1"},
        {4101, "Observacao", "manhã"},   {4101, "Data_Emissao", "10/03/2026"},
        {4102, "Brindes", "B"},          {4102, "Trocas", ""},
        {4102, "Verba", "7,00"},         {4102, "Desconto", "10,00"},
        {4102, "Pagamento", "Cheque"},   {4102, "Filial", "Matriz"},
        {4102, "Cliente", "Pessoa MG"},  {4102, "Status", "E"},
        {4103, "Brindes", ""},           {4103, "Trocas", "T"},
        {4103, "Filial", "FilialRJ"},    {4103, "bonificado", "Sim"},
        {4103, "IsentaVerba", "1"},      {4103, "TransportadoraFob", "Transportadora Quatorze"},
        {4104, "Brindes", "B"},          {4104, "Trocas", "T"},
        {4104, "Verba", "0,50"},
    };
    // The id and field name streamed after a failure identify which case failed.
    for (const Caso& c : casos)
        EXPECT_EQ(texto(ds, c.id, c.campo), QString::fromUtf8(c.esperado)) << c.id << " " << c.campo;
}

TEST_F(ListaPedidosTest, ColoursFollowExemptionStatusAndMarks)
{
    ListaPedidos lista(db, 41);
    lista.Abre();
    const DataSet& ds = lista.pedidos();
    // A default-constructed QColor is invalid. Here it means Cores sets no colour and the grid
    // keeps its own.
    const QColor azul(0, 0, 255), verde(0, 128, 0), fundoVerde(240, 255, 241), vermelho(255, 0, 0), nada;
    struct Caso {
        qint64 id;
        const char* campo;
        QColor texto, fundo;
    };
    // Rules being checked: a transmitted order (E) gets green text on a light green background in
    // every column. An exempt order only gets blue text. A B or T mark is red but keeps the row's
    // background. When an order is both exempt and transmitted, green wins.
    const Caso casos[] = {
        {4101, "Cliente", nada, nada},            // saved, not exempt: the grid's own
        {4101, "Brindes", nada, nada},            // empty mark
        {4102, "Cliente", verde, fundoVerde},     // transmitted
        {4102, "Brindes", vermelho, fundoVerde},  // its gift mark
        {4103, "Cliente", azul, nada},            // exempt
        {4103, "Trocas", vermelho, nada},
        {4104, "Total", verde, fundoVerde},       // exempt and transmitted: green wins
        {4104, "Trocas", vermelho, fundoVerde},
    };
    for (const Caso& c : casos) {
        // Turns the order id into a record index. The ASSERT stops here rather than letting Cores
        // receive -1.
        const int r = lista.registroDe(c.id);
        ASSERT_GE(r, 0);
        // Cores is static and works from the dataset, the record and the field alone, so colours
        // are checked without any view.
        const CellColours cor = ListaPedidos::Cores(ds, r, ds.FieldIndex(QString::fromLatin1(c.campo)));
        EXPECT_EQ(cor.foreground, c.texto) << c.id << " " << c.campo;
        EXPECT_EQ(cor.background, c.fundo) << c.id << " " << c.campo;
    }
}

TEST_F(ListaPedidosTest, ClickingAMarkListsEverySavedGiftOrExchangeInOneStatement)
{
    ListaPedidos lista(db, 41);
    lista.Abre();
    const DataSet& ds = lista.pedidos();
    // The field indexes are looked up once. The Cliente case shows that clicking a column that is
    // not a mark returns empty text and runs no query.
    const int brindes = ds.FieldIndex(QStringLiteral("Brindes"));
    const int trocas = ds.FieldIndex(QStringLiteral("Trocas"));
    struct Caso {
        qint64 id;
        int campo;
        const char* esperado;
        quint64 statements;
    };
    // Each line is the quantity, three spaces and the name, ending in '\r'. Exchange lines add
    // "Unid." after the quantity. An empty mark, as on 4101, returns "" without touching the
    // database.
    const Caso casos[] = {
        {4102, brindes, "2   Brinde 506\r", 1},
        // Product 501 is in three price lists: still one line.
        {4104, brindes, "1   Produto 501\r", 1},
        // Two exchanges of one product for other reasons are two lines.
        {4103, trocas, "3 Unid.  Troca 1201\r1 Unid.  Troca 1201\r", 1},
        {4104, trocas, "2 Unid.  Troca 1201\r", 1},
        {4101, brindes, "", 0},
        {4102, ds.FieldIndex(QStringLiteral("Cliente")), "", 0},
    };
    for (const Caso& c : casos) {
        // Counts the statements for each click separately, so every mark that is read must cost
        // exactly one query.
        const quint64 antes = db.statementCount();
        EXPECT_EQ(lista.TextoClique(lista.registroDe(c.id), c.campo), QString::fromUtf8(c.esperado)) << c.id;
        EXPECT_EQ(db.statementCount() - antes, c.statements) << c.id;
    }
    // A failed read shows nothing.
    db.execute(QStringLiteral("rename table troca to troca_fora"));
    // With the exchange table renamed, the read fails. The table is renamed back right after the
    // call, before the check, so later cases find it in place whatever the result.
    const QString falha = lista.TextoClique(lista.registroDe(4103), trocas);
    db.execute(QStringLiteral("rename table troca_fora to troca"));
    EXPECT_EQ(falha, QString());
}

namespace {
// Opens the order screen on the seeded data, waits for it to become active, finds the list grid
// and attaches a QAbstractItemModelTester. Because the tester is in Fatal mode, any inconsistency
// the grid's model shows during a test aborts that test.
class ListaTelaTest : public ListaPedidosTest {
protected:
    void SetUp() override
    {
        ListaPedidosTest::SetUp();
        tela = std::make_unique<TFormPedido>(db, sessao);
        tela->resize(1000, 700);
        tela->show();
        tela->activateWindow();
        // Clicks and focus changes in these tests only reach an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
        grade = tela->findChild<QTableView*>(QStringLiteral("DBGridPedidos"));
        ASSERT_NE(grade, nullptr);
        tester = std::make_unique<QAbstractItemModelTester>(grade->model(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    void TearDown() override
    {
        // The tester is dropped before the form that holds the grid whose model it watches.
        tester.reset();
        tela->hide();
        tela.reset();
        ListaPedidosTest::TearDown();
    }
    // Matches columns by header text and returns -1 when none matches. celula then builds an
    // invalid index, whose data is empty.
    int coluna(const QString& titulo)
    {
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            if (grade->model()->headerData(c, Qt::Horizontal).toString() == titulo)
                return c;
        return -1;
    }
    // Column 0 holds the order id, the first field of the list.
    int linha(qint64 id)
    {
        for (int r = 0; r < grade->model()->rowCount(); ++r)
            if (grade->model()->index(r, 0).data().toLongLong() == id)
                return r;
        return -1;
    }
    QModelIndex celula(qint64 id, const QString& titulo) { return grade->model()->index(linha(id), coluna(titulo)); }

    std::unique_ptr<TFormPedido> tela;
    QTableView* grade = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;
};
}  // namespace

TEST_F(ListaTelaTest, ThePageShowsTheListColouredWithItsButtons)
{
    auto* paginas = tela->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    EXPECT_EQ(paginas->currentWidget()->objectName(), QStringLiteral("TabSheet1"));
    EXPECT_TRUE(paginas->currentWidget()->isAncestorOf(grade));
    EXPECT_EQ(grade->model()->rowCount(), 4);
    // Column 23 is the position of bonificado in the dataset's field list (id is 0, Brindes 1 and
    // so on), so the grid shows the columns in dataset order.
    EXPECT_EQ(coluna(QStringLiteral("Bonficado")), 23);
    EXPECT_EQ(celula(4101, QStringLiteral("Total")).data().toString(), QStringLiteral("1234,50"));
    EXPECT_EQ(celula(4102, QStringLiteral("Brindes")).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(celula(4102, QStringLiteral("Cliente")).data(Qt::BackgroundRole).value<QColor>(), QColor(240, 255, 241));
    EXPECT_EQ(celula(4103, QStringLiteral("Cliente")).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
    // Opening the screen selects the first record, which is the lowest id listed.
    EXPECT_EQ(tela->pedidoSelecionado(), 4101) << "the list opens on its first order";
    EXPECT_EQ(tela->statusSelecionado(), QStringLiteral("G"));

    // Each pair is an object name and the caption it must show. Every button must also sit on the
    // list page.
    const std::pair<const char*, const char*> botoes[] = {{"btnTotais", "Totais"},  {"BitBtn7", "E. Pedidos"},
                                                          {"BitBtn4", "Excluir"},   {"BitBtn5", "Editar"},
                                                          {"BitBtn18", "Duplicar Pedido"}, {"BitBtn6", "Sair"}};
    for (auto [nome, titulo] : botoes) {
        auto* b = tela->findChild<QPushButton*>(QString::fromLatin1(nome));
        ASSERT_NE(b, nullptr) << nome;
        EXPECT_EQ(b->text(), QString::fromUtf8(titulo));
        EXPECT_TRUE(paginas->currentWidget()->isAncestorOf(b)) << nome;
    }
    // For this session the exemption button exists but is hidden.
    EXPECT_FALSE(tela->findChild<QPushButton*>(QStringLiteral("btnIsentarCalculoVerba"))->isVisible());
    for (const char* caixa : {"EdVerbaPedido", "EdTotalPedidos", "EdVerbaServidor"})
        EXPECT_TRUE(paginas->currentWidget()->isAncestorOf(tela->findChild<QLineEdit*>(QString::fromLatin1(caixa))));
    // The popup menu must hold exactly one action, bound to F5.
    auto* menu = tela->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->objectName(), QStringLiteral("EnviarPedidoIndividual1"));
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Enviar Pedido Individual"));
    EXPECT_EQ(menu->actions().first()->shortcut(), QKeySequence(Qt::Key_F5));
}

TEST_F(ListaTelaTest, ClickingMarksShowsTheirRowsAndTotalsRereadTheList)
{
    MessageRecorder recorder;
    const QModelIndex b = celula(4102, QStringLiteral("Brindes"));
    // Clicks the centre of the cell's visual rectangle, as a user would. The same click moves the
    // selection to 4102, which the two checks below confirm.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(b).center());
    EXPECT_EQ(recorder.texts(), QStringList{QStringLiteral("2   Brinde 506\r")});
    EXPECT_EQ(tela->pedidoSelecionado(), 4102);
    EXPECT_EQ(tela->statusSelecionado(), QStringLiteral("E"));
    recorder.clear();
    // A click on a column that is not a mark shows no message.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                      grade->visualRect(celula(4102, QStringLiteral("Cliente"))).center());
    EXPECT_TRUE(recorder.texts().isEmpty());

    // "Totais" reads the list again; the selected order stays selected.
    db.execute(QStringLiteral("update itens_pedido set id_pedido = 4105 where id_pedido = 4107"));
    // Moving 4107's item onto 4105 gives 4105 an item, so it now qualifies: status G,
    // representative 41. Its liquido is changed as well.
    db.execute(QStringLiteral("update pedido set liquido = 20 where id = 4105"));
    const quint64 antes = db.statementCount();
    tela->findChild<QPushButton*>(QStringLiteral("btnTotais"))->click();
    // Totais runs exactly one statement, the rereading of the list, and the row count rises from 4
    // to 5.
    EXPECT_EQ(db.statementCount() - antes, 1u) << "the list; no back-office connection here";
    EXPECT_EQ(grade->model()->rowCount(), 5);
    EXPECT_GE(linha(4105), 0);
    EXPECT_EQ(tela->pedidoSelecionado(), 4102);
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join(u'|').toStdString();

    // Coming back to the page reads it again.
    db.execute(QStringLiteral("delete from itens_pedido where id_pedido = 4105"));
    // With 4105's items deleted again, switching to another page and back rereads the list, and
    // the count returns to 4.
    auto* paginas = tela->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    paginas->setCurrentWidget(tela->findChild<QWidget*>(QStringLiteral("TabSheet2")));
    paginas->setCurrentWidget(tela->findChild<QWidget*>(QStringLiteral("TabSheet1")));
    EXPECT_EQ(grade->model()->rowCount(), 4);
}

TEST_F(ListaTelaTest, EditDeleteAndDuplicateActOnTheCurrentOrder)
{
    MessageRecorder recorder;
    // An ASSERT inside a void lambda returns only from the lambda. The test goes on, but it is
    // marked failed.
    const auto seleciona = [this](qint64 id) {
        grade->setCurrentIndex(celula(id, QStringLiteral("Cliente")));
        ASSERT_EQ(tela->pedidoSelecionado(), id);
    };
    const auto botao = [this](const char* nome) { tela->findChild<QPushButton*>(QString::fromLatin1(nome))->click(); };
    // For an id with no row, max(status) is null, so ifnull turns it into '-'. This lets the test
    // check that an order was deleted.
    const auto status = [this](qint64 id) {
        return db.scalar(QStringLiteral("select ifnull(max(status), '-') from pedido where id = :i"), {{"i", id}})
            .toString();
    };

    seleciona(4102);
    botao("BitBtn5");
    // Editing a transmitted order shows the refusal message from EdicaoPedido.
    EXPECT_EQ(recorder.last(), QString::fromUtf8(EdicaoPedido::kMsgNaoEditavel));
    botao("BitBtn4");
    EXPECT_EQ(status(4102), QStringLiteral("E")) << "a transmitted order stays";

    // The copy of a transmitted order is a saved one, listed at once; deleting it asks first.
    botao("BitBtn18");
    // The copy gets a new id above every seeded one, so the highest id of representative 41 must
    // exceed 4107.
    const qint64 copia = db.scalar(QStringLiteral("select max(id) from pedido where id_representante = 41")).toLongLong();
    ASSERT_GT(copia, 4107);
    EXPECT_EQ(status(copia), QStringLiteral("G"));
    ASSERT_GE(linha(copia), 0);
    seleciona(copia);
    recorder.clear();
    // The queued answer confirms the deletion prompt that the Excluir button raises.
    recorder.answers.enqueue(true);
    botao("BitBtn4");
    EXPECT_EQ(recorder.texts().value(0), QString::fromUtf8(EdicaoPedido::kMsgConfirmaExclusao));
    EXPECT_EQ(status(copia), QStringLiteral("-"));
    EXPECT_EQ(linha(copia), -1);
    // The button deleted the copy's order row. Its item rows are removed here by the copy's own
    // id, since limpa only covers ids 4100 to 4199.
    db.execute(QStringLiteral("delete from itens_pedido where id_pedido = :i"), {{"i", copia}});
}
