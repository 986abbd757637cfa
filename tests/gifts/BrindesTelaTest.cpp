/*
 * GUI tests for the gift registration and balance form (TFormBrindes), its chart, and the gift
 * stock form (TFormEstoqueBrindes), all running over the seeded fixture database. Widgets are
 * found by object name through child<>, and grid cells are read by header text. MessageRecorder
 * captures every message box and answers confirmations from a queue. The second session outra
 * changes or drops rows and views between steps to act as another user.
 * modulo.ConExt.statementCount() checks how many statements a step issues.
 */
#include "EstoqueBrindes.h"
#include "Exporta.h"
#include "BrindesFixture.h"
#include "MessageRecorder.h"
#include "QtPrinters.h"
#include "Settings.h"
#include "UdmE.h"
#include "UnitBrindes.h"
#include "UnitEstoqueBrindes.h"
#include "WidgetTestSupport.h"
#include "XlsxReader.h"

#include <QAbstractItemModelTester>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsTextItem>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {
class BrindesTelaTest : public BrindesFixture {
protected:
    // The module's external connection is pointed at the fixture database, so the forms read the
    // seeded rows.
    BrindesTelaTest() { modulo.ConExt.setProfile(erp.profile()); }

    // The column is found by header text, ignoring case, and the cell is read in the given role as
    // a string. A colour role comes back as its "#rrggbb" name, and an unset role comes back as
    // "". An unknown header returns a "<sem coluna X>" marker, so a failing comparison shows the
    // missing column rather than an empty value.
    QString celula(QTableView* g, int linha, const QString& coluna, int papel = Qt::DisplayRole)
    {
        QAbstractItemModel* m = g->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString().compare(coluna, Qt::CaseInsensitive) == 0)
                return m->index(linha, c).data(papel).toString();
        return QStringLiteral("<sem coluna %1>").arg(coluna);
    }
    // Linear scan of the "id" column that returns -1 when the id is absent, so tests do not depend
    // on the grid's sort order.
    int linhaDoId(QTableView* g, int id)
    {
        for (int r = 0; r < g->model()->rowCount(); ++r)
            if (celula(g, r, "id").toInt() == id)
                return r;
        return -1;
    }

    Tdme modulo;
    MessageRecorder msgs;
};
}  // namespace

// 2027/01 is the released period 20271, so registration works there; 2026/12 is refused. The final
// count is 6: the five seeded projections plus the one registered here, so the refused attempt
// wrote nothing.
TEST_F(BrindesTelaTest, RegistersOnlyInTheOpenPeriod)
{
    TFormBrindes t(modulo, 1);
    auto* grade = child<QTableView>(&t, "DBGridCadastro");
    QAbstractItemModelTester tester(grade->model());
    child<QLineEdit>(&t, "EdAno")->setText("2027");
    child<QComboBox>(&t, "CBMes")->setCurrentText("01");
    EXPECT_EQ(grade->model()->rowCount(), 0);

    auto* codigo = child<QLineEdit>(&t, "EdCodigo");
    auto* produto = child<QLineEdit>(&t, "EdProduto");
    auto* quantidade = child<QLineEdit>(&t, "EdQuantidade");
    auto* gravar = child<QPushButton>(&t, "btnGravarPedido");
    // Product 12 is of the gift type but Ativo = 0, so the lookup rejects it and leaves the
    // product field empty.
    codigo->setText("12");  // inactive gift
    t.ConsultaProdutoBrinde();
    EXPECT_EQ(msgs.last(), "Brinde não localizado ou não ativo");
    EXPECT_EQ(produto->text(), "");
    quantidade->setText("6");
    // Without a loaded product, saving is refused before the quantity is checked.
    gravar->click();
    EXPECT_EQ(msgs.last(), "Brinde não carregado");

    codigo->setText("11");
    t.ConsultaProdutoBrinde();
    EXPECT_EQ(produto->text(), "CANETA");
    quantidade->setText("0");
    gravar->click();
    EXPECT_EQ(msgs.last(), "Quantidade inválida");
    quantidade->setText("6");
    gravar->click();
    EXPECT_EQ(msgs.last(), "Brinde registrado com sucesso");
    EXPECT_EQ(grade->model()->rowCount(), 1);
    // A successful save clears the code, product and quantity fields.
    EXPECT_EQ(codigo->text() + produto->text() + quantidade->text(), "");

    child<QLineEdit>(&t, "EdAno")->setText("2026");
    child<QComboBox>(&t, "CBMes")->setCurrentText("12");
    codigo->setText("11");
    t.ConsultaProdutoBrinde();
    quantidade->setText("6");
    gravar->click();
    EXPECT_EQ(msgs.last(), "Periodo Não liberado para Cadastro");
    EXPECT_EQ(msgs.entries.last().caption, "ERRO");
    EXPECT_EQ(outra.scalar("SELECT COUNT(*) FROM ProjetaCompraBrindeRep").toInt(), 6);
}

// Rep 1's December rows are ids 1 (pending), 2 and 5 (processed), giving 3 rows. Id 3 belongs to
// rep 2 and id 4 is November.
TEST_F(BrindesTelaTest, DeletesOnlyPendingRowsAfterConfirmation)
{
    TFormBrindes t(modulo, 1);
    child<QLineEdit>(&t, "EdAno")->setText("2026");
    child<QComboBox>(&t, "CBMes")->setCurrentText("12");
    auto* grade = child<QTableView>(&t, "DBGridCadastro");
    ASSERT_EQ(grade->model()->rowCount(), 3);
    const int processada = linhaDoId(grade, 2);
    // A processed row shows its product in blue; a pending one has no foreground colour set.
    EXPECT_EQ(celula(grade, processada, "Produto", Qt::ForegroundRole), QColor(0, 0, 255).name());
    EXPECT_EQ(celula(grade, linhaDoId(grade, 1), "Produto", Qt::ForegroundRole), "");

    auto* excluir = child<QPushButton>(&t, "BitBtn3");
    excluir->click();  // no row selected: nothing
    EXPECT_TRUE(msgs.entries.isEmpty());
    grade->setCurrentIndex(grade->model()->index(processada, 0));
    excluir->click();
    EXPECT_EQ(msgs.last(), "Status não permite exclusão!");

    // The answers are used in order: the first prompt is declined and the grid keeps 3 rows, then
    // the second is confirmed.
    msgs.answers << false << true;
    grade->setCurrentIndex(grade->model()->index(linhaDoId(grade, 1), 0));
    excluir->click();
    EXPECT_EQ(msgs.last(), "Deseja excluir este item?");
    EXPECT_EQ(grade->model()->rowCount(), 3);
    grade->setCurrentIndex(grade->model()->index(linhaDoId(grade, 1), 0));
    excluir->click();
    EXPECT_EQ(grade->model()->rowCount(), 2);
    EXPECT_EQ(linhaDoId(grade, 1), -1);
}

// The grid shows CANETA and SACOLA. BONE is inactive and CANECA has nothing. CANETA's balance is
// projected 6 + 4 = 10, less used 2.4 + 1.6 = 4 (invoice 2 is cancelled, invoice 3 is November,
// invoice 4 is rep 2), less the portfolio 5 + 3 = 8, giving -2.
TEST_F(BrindesTelaTest, BalanceOfTheChosenMonthInColourAndKeptOnFailure)
{
    TFormBrindes t(modulo, 1);
    auto* grade = child<QTableView>(&t, "DBGrid1");
    QAbstractItemModelTester tester(grade->model());
    auto* ano = child<QLineEdit>(&t, "EdAnoConsulta");
    auto* mes = child<QComboBox>(&t, "CBMesConsulta");
    ano->setText("2026");
    mes->setCurrentText("11");
    // Going to 11 before 12 makes the month box report a change, which triggers the reload.
    mes->setCurrentText("12");
    ASSERT_EQ(grade->model()->rowCount(), 2);
    const int caneta = celula(grade, 0, "Codigo") == "11" ? 0 : 1;
    EXPECT_EQ(celula(grade, caneta, "Saldo"), "-2");
    // A negative balance is drawn in red on a pink background, and only in the Saldo column.
    EXPECT_EQ(celula(grade, caneta, "Saldo", Qt::ForegroundRole), "#ff0000");
    EXPECT_EQ(celula(grade, caneta, "Saldo", Qt::BackgroundRole), "#fee2fe");
    EXPECT_EQ(celula(grade, caneta, "QT", Qt::ForegroundRole), "");
    EXPECT_TRUE(child<QProgressBar>(&t, "Gauge1")->isHidden());
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();

    // Dropping the view from the other session makes the next reload fail. The error is reported,
    // the previous two rows stay, and the gauge and month box are restored.
    outra.execute("DROP VIEW ViewCalculaProjetaCompraBrindeRep");
    mes->setCurrentText("10");
    EXPECT_TRUE(msgs.last().startsWith("Erro Função ConsultaBrindesRealizados! ")) << msgs.last().toStdString();
    EXPECT_EQ(grade->model()->rowCount(), 2);
    EXPECT_TRUE(child<QProgressBar>(&t, "Gauge1")->isHidden());
    EXPECT_TRUE(mes->isEnabled());

    // An empty year is rejected before any query runs.
    ano->clear();
    t.ConsultaBrindesRealizados();
    EXPECT_EQ(msgs.last(), "Ano não foi selecionado");
}

// "Excluir Item" acts on the row the user clicked, also when the click's own focus change (the
// month box's exit) reloads the grid and another row slides under the pointer.
TEST_F(BrindesTelaTest, DeletesTheClickedRowWhenTheClickReloadsTheGrid)
{
    // Each case is a change made from another session between the grid load and the click, the
    // answer to a possible prompt, the expected messages, and the ids that must remain. "DO 0" is
    // a statement with no effect.
    const struct {
        const char* caso;
        const char* escritorio;  // what head office does between the load and the click
        bool resposta;
        QStringList mensagens;
        const char* ficam;  // ANA's December rows left
    } casos[] = {
        {"processed meanwhile", "UPDATE ProjetaCompraBrindeRep SET fk_StatusProjecaoBrinde_id = 2 WHERE id = 20",
         true, {"Status não permite exclusão!"}, "2,5,20,21"},
        {"still pending", "DO 0", true, {"Deseja excluir este item?"}, "2,5,21"},
        {"deleted meanwhile", "DELETE FROM ProjetaCompraBrindeRep WHERE id = 20", true, {}, "2,5,21"},
    };
    // Every case starts again from pending rows 1, 20 and 21, alongside the processed rows 2 and
    // 5.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        msgs.clear();
        outra.execute("DELETE FROM ProjetaCompraBrindeRep WHERE id IN (1, 20, 21)");
        outra.execute("INSERT INTO ProjetaCompraBrindeRep (id, Periodo, fk_produto_id, Qt, fk_PessoaRepresentante_id, "
                      "fk_StatusProjecaoBrinde_id) VALUES (1, 202612, 11, 6, 1, 1), (20, 202612, 13, 2, 1, 1), "
                      "(21, 202612, 15, 3, 1, 1)");
        // The window must be shown and active so that the mouse click really moves focus out of
        // the month box.
        TFormBrindes t(modulo, 1);
        t.show();
        t.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&t));
        auto* grade = child<QTableView>(&t, "DBGridCadastro");
        auto* mes = child<QComboBox>(&t, "CBMes");
        child<QLineEdit>(&t, "EdAno")->setText("2026");
        // With focus in the month box, leaving it on the click is what reloads the grid.
        mes->setFocus();
        mes->setCurrentText("11");
        mes->setCurrentText("12");
        const int linhaA = linhaDoId(grade, 20);
        ASSERT_GE(linhaA, 0);
        // The point is taken on row id 20 before the data changes, and it stays fixed on the
        // screen.
        const QPoint pontoA = grade->visualRect(grade->model()->index(linhaA, 1)).center();

        // an earlier row goes too, so the reload moves another row under the pointer
        outra.execute("DELETE FROM ProjetaCompraBrindeRep WHERE id = 1");
        outra.execute(c.escritorio);
        // The form's own SQL is run on the changed data to prove that the row now at linhaA is no
        // longer id 20. The loop advances linhaA + 1 times to land on that row.
        QSqlQuery depois = outra.query(TBrindes::sqlGravados, {{"i", 1}, {"p", 202612}});
        for (int r = 0; r <= linhaA; ++r)
            ASSERT_TRUE(depois.next());
        ASSERT_NE(depois.value("id").toInt(), 20);

        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, pontoA);
        // Id 1 is gone, which proves the click itself reloaded the grid.
        ASSERT_EQ(linhaDoId(grade, 1), -1);  // reloaded by the click
        msgs.answers << c.resposta;
        child<QPushButton>(&t, "BitBtn3")->click();
        // Processed meanwhile gives a refusal, still pending gives a prompt, and deleted meanwhile
        // gives no message at all. In no case is the row that slid under the pointer deleted.
        EXPECT_EQ(msgs.texts(), c.mensagens);
        EXPECT_EQ(outra.scalar("SELECT GROUP_CONCAT(id ORDER BY id) FROM ProjetaCompraBrindeRep "
                               "WHERE fk_PessoaRepresentante_id = 1 AND Periodo = 202612").toString(),
                  QString(c.ficam));
    }
}

// While the search group is open, every label of the registration tab is hidden. Choosing a result
// fills in its code, closes the group and shows the labels again.
TEST_F(BrindesTelaTest, SearchGroupHandsTheChosenGiftBack)
{
    TFormBrindes t(modulo, 1);
    auto* grupo = child<QGroupBox>(&t, "gbPesquisa");
    EXPECT_TRUE(grupo->isHidden());
    t.AbrePesquisaProduto();
    EXPECT_FALSE(grupo->isHidden());
    for (QLabel* l : child<QWidget>(&t, "tsCadastro")->findChildren<QLabel*>())
        EXPECT_TRUE(l->isHidden()) << l->objectName().toStdString();
    // The search text "sacol" matches only SACOLA (id 15).
    child<QLineEdit>(&t, "EdConsultaProduto")->setText("sacol");
    t.PesquisaProduto();
    auto* produtos = child<QTableView>(&t, "DBGridProduto");
    ASSERT_EQ(produtos->model()->rowCount(), 1);
    child<QPushButton>(&t, "btnIncluirPesquisa")->click();
    EXPECT_EQ(child<QLineEdit>(&t, "EdCodigo")->text(), "15");
    EXPECT_TRUE(grupo->isHidden());
    EXPECT_FALSE(child<QLabel>(&t, "Label1")->isHidden());
}

// ---------------------------------------------------------------- chart

namespace {
// Month label -> "projected/used" as the chart draws them, in its order.
QStringList barras(TFormBrindes& t)
{
    QChart* chart = child<QChartView>(&t, "GraficoBrindes")->chart();
    if (chart->series().isEmpty())
        return {};
    auto* serie = qobject_cast<QBarSeries*>(chart->series().first());
    auto* eixo = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).first());
    QStringList l;
    const QStringList meses = eixo->categories();
    for (int i = 0; i < meses.size(); ++i)
        l << QStringLiteral("%1 %2/%3").arg(meses[i]).arg(serie->barSets()[0]->at(i)).arg(serie->barSets()[1]->at(i));
    return l;
}

class GraficoBrindesTelaTest : public BrindesTelaTest {
protected:
    // The row's id and status are left to the database. It adds 3 of CANECA to rep 1's December
    // projections.
    GraficoBrindesTelaTest()
    {
        // a second gift in December, so that one gift's bars differ from the total
        outra.execute("INSERT INTO ProjetaCompraBrindeRep (Periodo, fk_produto_id, Qt, fk_PessoaRepresentante_id) "
                      "VALUES (202612, 13, 3, 1)");
    }
    int linhaDoCodigo(QTableView* g, int codigo)
    {
        for (int r = 0; r < g->model()->rowCount(); ++r)
            if (celula(g, r, "Codigo").toInt() == codigo)
                return r;
        return -1;
    }
    int soma(QTableView* g, const QString& coluna)
    {
        int s = 0;
        for (int r = 0; r < g->model()->rowCount(); ++r)
            s += celula(g, r, coluna).toInt();
        return s;
    }
    // Setting the text the box already shows does not reload, so in that case the query is called
    // directly.
    void escolhe(TFormBrindes& t, const QString& ano, const QString& mes)
    {
        child<QLineEdit>(&t, "EdAnoConsulta")->setText(ano);
        auto* combo = child<QComboBox>(&t, "CBMesConsulta");
        if (combo->currentText() == mes)
            t.ConsultaBrindesRealizados();
        else
            combo->setCurrentText(mes);
    }
};
}  // namespace

// For December the total projection is 6 + 4 + 3 = 13 and use is 4. November shows projection 4's
// 50 and invoice 3's 7. The twelve months run from 01/2026 to 12/2026.
TEST_F(GraficoBrindesTelaTest, TwelveMonthsEndingWithTheChosenOneMatchTheGrid)
{
    TFormBrindes t(modulo, 1);
    auto* grade = child<QTableView>(&t, "DBGrid1");
    escolhe(t, "2026", "11");
    const quint64 antes = modulo.ConExt.statementCount();
    escolhe(t, "2026", "12");
    // The reload must cost exactly seven statements.
    EXPECT_EQ(modulo.ConExt.statementCount() - antes, 7u);  // the balance's six and the chart's read
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
    const QStringList dezembro = barras(t);
    ASSERT_EQ(dezembro.size(), 12);
    // the inactive gift's projection and the cancelled invoice stay out, as in the grid
    EXPECT_EQ(dezembro.last(), QStringLiteral("12/2026 %1/%2").arg(soma(grade, "QT")).arg(soma(grade, "Venda")));
    EXPECT_EQ(dezembro.last(), "12/2026 13/4");
    EXPECT_EQ(dezembro.first(), "01/2026 0/0");
    EXPECT_EQ(dezembro[10], "11/2026 50/7");

    // across the year end the months follow the calendar, not the period numbers
    escolhe(t, "2027", "01");
    const QStringList janeiro = barras(t);
    ASSERT_EQ(janeiro.size(), 12);
    EXPECT_EQ(janeiro.first(), "02/2026 0/0");
    EXPECT_EQ(janeiro.mid(9), QStringList({"11/2026 50/7", "12/2026 13/4", "01/2027 0/0"}));
}

// Selecting a grid row redraws the chart for that gift from data already loaded, with no new
// statement. SACOLA appears only through its portfolio, so its bars are 0/0. mid(10) keeps
// November and December.
TEST_F(GraficoBrindesTelaTest, SelectedRowShowsItsGiftWithoutAStatement)
{
    TFormBrindes t(modulo, 1);
    auto* grade = child<QTableView>(&t, "DBGrid1");
    escolhe(t, "2026", "12");
    ASSERT_EQ(grade->model()->rowCount(), 3);
    const quint64 antes = modulo.ConExt.statementCount();
    QMap<QString, QString> porBrinde;
    for (int r = 0; r < grade->model()->rowCount(); ++r) {
        grade->setCurrentIndex(grade->model()->index(r, 0));
        porBrinde.insert(celula(grade, r, "Codigo"), barras(t).mid(10).join(" | "));
    }
    EXPECT_EQ(modulo.ConExt.statementCount(), antes);
    EXPECT_EQ(porBrinde.value("11"), "11/2026 50/7 | 12/2026 10/4");
    EXPECT_EQ(porBrinde.value("13"), "11/2026 0/0 | 12/2026 3/0");
    EXPECT_EQ(porBrinde.value("15"), "11/2026 0/0 | 12/2026 0/0");
}

namespace {
// The texts the chart shows, as laid out on the screen (titles and axis labels).
QStringList textosDoGrafico(QChartView* grafico)
{
    QStringList textos;
    for (QGraphicsItem* item : grafico->scene()->items())
        if (auto* texto = dynamic_cast<QGraphicsTextItem*>(item); texto && texto->isVisible())
            textos << texto->toPlainText();
    return textos;
}
}  // namespace

// The months are readable whole and the title says whose bars the chart shows: every gift with
// no row chosen, else the chosen row's gift, kept when the balance is recomputed.
TEST_F(GraficoBrindesTelaTest, TitleNamesTheGiftAndMonthLabelsAreWhole)
{
    TFormBrindes t(modulo, 1);
    t.show();
    auto* grade = child<QTableView>(&t, "DBGrid1");
    auto* grafico = child<QChartView>(&t, "GraficoBrindes");
    child<QTabWidget>(&t, "PageControl1")->setCurrentWidget(child<QWidget>(&t, "TsConsulta"));
    escolhe(t, "2026", "11");
    escolhe(t, "2026", "12");
    QCoreApplication::processEvents();
    QStringList textos = textosDoGrafico(grafico);
    EXPECT_TRUE(textos.contains("Todos os brindes")) << textos.join(" | ").toStdString();
    for (const char* mes : {"01/2026", "06/2026", "11/2026", "12/2026"})
        EXPECT_TRUE(textos.contains(mes)) << mes << ": " << textos.join(" | ").toStdString();
    for (const QString& texto : textos)
        EXPECT_FALSE(texto.contains(QChar(0x2026)) || texto.contains("...")) << texto.toStdString();

    const int caneca = linhaDoCodigo(grade, 13);
    ASSERT_GE(caneca, 0);
    grade->setCurrentIndex(grade->model()->index(caneca, 0));
    EXPECT_EQ(grafico->chart()->title(), "Brinde 13 - CANECA");
    // CANECA has no November row, so the selection is lost and the title goes back to all gifts.
    escolhe(t, "2026", "11");
    ASSERT_EQ(linhaDoCodigo(grade, 13), -1);  // nothing of the mug in November
    EXPECT_EQ(grafico->chart()->title(), "Todos os brindes");
    grade->setCurrentIndex(grade->model()->index(linhaDoCodigo(grade, 11), 0));
    // The selected gift 11 stays selected across the reload, and the chart keeps following it.
    escolhe(t, "2026", "12");
    EXPECT_EQ(celula(grade, grade->currentIndex().row(), "Codigo"), "11");
    EXPECT_EQ(grafico->chart()->title(), "Brinde 11 - CANETA");
    EXPECT_EQ(barras(t).last(), "12/2026 10/4");
}

// The chart reads its own view. Dropping it once the gauge reaches 6, after the balance's steps,
// makes only the chart fail. The chart is emptied, while the December grid with QT 13 and the
// restored gauge and month box remain.
TEST_F(GraficoBrindesTelaTest, FailedChartIsEmptiedAndTheBalanceStays)
{
    TFormBrindes t(modulo, 1);
    auto* grade = child<QTableView>(&t, "DBGrid1");
    escolhe(t, "2026", "11");
    ASSERT_FALSE(barras(t).isEmpty());
    // the view the chart reads disappears once the balance has committed
    auto* gauge = child<QProgressBar>(&t, "Gauge1");
    QObject::connect(gauge, &QProgressBar::valueChanged, &t, [&](int v) {
        if (v == 6)
            outra.execute("DROP VIEW ViewCalProjetaCompraBrindeRep");
    });
    escolhe(t, "2026", "12");
    EXPECT_TRUE(msgs.last().startsWith("Erro Função GraficoBrindes! ")) << msgs.last().toStdString();
    EXPECT_TRUE(barras(t).isEmpty());
    EXPECT_EQ(grade->model()->rowCount(), 3);
    EXPECT_EQ(soma(grade, "QT"), 13);
    EXPECT_TRUE(gauge->isHidden());
    EXPECT_TRUE(child<QComboBox>(&t, "CBMesConsulta")->isEnabled());
}

// ---------------------------------------------------------------- stock

namespace {
// Warehouses 1, 12 and 20, a second branch, and stock rows both inside and outside branch 1's gift
// warehouses, plus rows for an inactive gift (12) and a gift of another family (16).
const char* const kEstoque = R"SQL(
INSERT INTO Almoxarifado (id, Descricao) VALUES (1, 'Central'), (12, 'Brindes'), (20, 'Avarias');
INSERT INTO Filial (id, Nome, UF) VALUES (2, 'FILIAL', 'RJ');
INSERT INTO EstoqueSaldo (fk_Filial_id, fk_Almoxarifado_id, fk_Produto_id, Quantidade) VALUES
 (1, 12, 11, 80), (1, 1, 11, 15), (1, 20, 11, 500), (2, 12, 11, 700), (1, 12, 12, 40), (1, 12, 16, 9);
)SQL";

// Adds the stock rows, a legacy product, and settings that point both sources at the local test
// server.
class EstoqueBrindesTelaTest : public BrindesTelaTest {
protected:
    EstoqueBrindesTelaTest()
    {
        erp.run(kEstoque);
        legado.run("INSERT INTO produtos (codigo, produto, grupo, ativo) VALUES (7, 'CANETA ANTIGA', 9, 'S');");
        configura("127.0.0.1");
    }
    // TryConnectDB's settings: both sources on the test server, or on an address where
    // nothing listens.
    void configura(const QString& host)
    {
        // The settings file is written in a temporary directory, with erp and legado both placed
        // at the given host.
        loadBackOfficeSettings(dir.filePath("vortan.ini"), erp, legado, host);
    }
    // Maps each row's product name to its "Saldo Estoque" text, so the comparison ignores row
    // order.
    QMap<QString, QString> lista(QTableView* g)
    {
        QMap<QString, QString> l;
        for (int r = 0; r < g->model()->rowCount(); ++r)
            l.insert(celula(g, r, "Produto"), celula(g, r, "Saldo Estoque"));
        return l;
    }

    TestDatabase legado{"legacy"};
    QTemporaryDir dir;
};
}  // namespace

// CANETA: 80 + 15 = 95, less pre-invoiced 5 + 3 + 40 = 48, gives 47. Warehouse 20's 500 and branch
// 2's 700 are left out. BONE and AVENTAL do not appear despite having stock.
TEST_F(EstoqueBrindesTelaTest, EachGiftOnceFromEitherSource)
{
    TFormEstoqueBrindes t(modulo);
    auto* grade = child<QTableView>(&t, "DBGrid1");
    QAbstractItemModelTester tester(grade->model());
    // warehouses 1 and 12 of branch 1 (80 + 15) less the committed 48 once; no stock row; only committed
    EXPECT_EQ(lista(grade), (QMap<QString, QString>{{"CANETA", "47"}, {"CANECA", "0"}, {"SACOLA", "-3"}}));
    EXPECT_EQ(grade->model()->headerData(0, Qt::Horizontal).toString(), "Código");

    // In vsCaixa mode the list comes from the legacy source.
    modulo.VerSistema = TVerSistema::vsCaixa;
    child<QPushButton>(&t, "BitBtn1")->click();
    EXPECT_EQ(lista(grade).keys(), QStringList({"CANETA ANTIGA"}));

    // the connection fails: its text, and the list stays
    configura("127.0.0.9");
    child<QPushButton>(&t, "BitBtn1")->click();
    EXPECT_TRUE(msgs.last().startsWith("Erro função TryConnectDB: ")) << msgs.last().toStdString();
    EXPECT_EQ(lista(grade).keys(), QStringList({"CANETA ANTIGA"}));
}

TEST_F(EstoqueBrindesTelaTest, PrintAndSpreadsheetOfTheLoadedRows)
{
    TFormEstoqueBrindes t(modulo);
    // The printed report has three columns, and only the product column is marked to grow.
    const TRelatorioImpresso r = t.RLReport1();
    EXPECT_EQ(r.titulo, "Estoque de Brindes");
    EXPECT_FALSE(r.logotipo.isEmpty());
    QStringList titulos;
    for (const TColunaRelatorio& c : r.colunas)
        titulos << c.titulo;
    EXPECT_EQ(titulos, QStringList({"Código", "Produto", "Saldo"}));
    EXPECT_TRUE(r.colunas[1].cresce);
    const QList<TLinhaImpressao> linhas = r.monta();
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[1].celulas, QStringList({"11", "CANETA", "47"}));

    // The query is run outside the form and its rows are exported. Row 1 holds the bold headers,
    // and the balance is written as a number, not as text.
    EstoqueBrindes e;
    QString erro;
    ASSERT_TRUE(e.ConsultaEstoqueBrindes(modulo, erro)) << erro.toStdString();
    DataSource fonte(&e.estoque);
    const QString arquivo = dir.filePath("estoque.xlsx");
    ASSERT_EQ(ExportaExcelConsulta(fonte, nullptr, arquivo), arquivo);
    const XlsxSheet planilha = LeXlsx(arquivo);
    EXPECT_EQ(planilha.cells["A1"].valor, "Código");
    EXPECT_EQ(planilha.cells["C1"].valor, "Saldo Estoque");
    EXPECT_TRUE(planilha.negrito("A1"));
    EXPECT_EQ(planilha.cells["B3"].valor, "CANETA");
    EXPECT_EQ(planilha.cells["C3"].valor, "47");
    EXPECT_FALSE(planilha.cells["C3"].texto);
}
