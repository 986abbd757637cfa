/*
 * Drives the follow-up screens for billing, commissions to receive and paid commissions through
 * their widgets, which child<> finds by object name. Each test sets dates and clicks buttons as a
 * user would, then reads line edits, grid models watched by QAbstractItemModelTester, the msgs
 * recorder and the chart series. Several tests switch modulo.VerSistema or the connection settings
 * between queries, to show which system each screen reads and how a failed or stalled connection
 * is reported. The chart tests check that the bars add up to the total shown beside them.
 */
#include "FixtureFollowup.h"
#include "Formato.h"
#include "LatencyProxy.h"
#include "QtPrinters.h"
#include "Settings.h"
#include "UnitComissoesPagas.h"
#include "UnitComissoesReceber.h"
#include "UnitFaturamento.h"
#include "WidgetTestSupport.h"
#include "XlsxReader.h"

#include <QAbstractItemModelTester>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QStackedBarSeries>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>

namespace {

// The values of one set of bars and their sum.
double somaBarras(const QBarSet* barras)
{
    double soma = 0;
    for (int i = 0; i < barras->count(); ++i)
        soma += barras->at(i);
    return soma;
}

class TelasFollowupTest : public FollowupTest {
protected:
    // Returns the row of the first cell equal to valor in a column whose header matches coluna,
    // ignoring case, or -1 when the header or the value is missing.
    int linhaDe(QTableView* g, const QString& coluna, const QString& valor)
    {
        QAbstractItemModel* m = g->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString().compare(coluna, Qt::CaseInsensitive) == 0)
                for (int r = 0; r < m->rowCount(); ++r)
                    if (m->index(r, c).data().toString() == valor)
                        return r;
        return -1;
    }
};
}  // namespace

TEST_F(TelasFollowupTest, BillingScreenListsColoursAndExports)
{
    TFormFaturamento t(modulo, principal, 1);
    auto* grade = child<QTableView>(&t, "DBGrid1");
    auto* comissoes = child<QTableView>(&t, "DBGrid3");
    // The tester checks the grid model's consistency through every change the query makes.
    QAbstractItemModelTester tester(grade->model());
    child<QDateEdit>(&t, "DtInicial")->setDate({2024, 3, 1});
    child<QDateEdit>(&t, "DTFinal")->setDate({2024, 3, 31});
    child<QPushButton>(&t, "BitBtn1")->click();
    // March 2024 nets 700,00 over three invoices: NF 11 has green text and NF 13 has the pale
    // yellow background.
    EXPECT_EQ(child<QLineEdit>(&t, "EdTotal")->text(), "700,00");
    ASSERT_EQ(grade->model()->rowCount(), 3);
    const QModelIndex bonus = grade->model()->index(linhaDe(grade, "NF", "11"), 0);
    EXPECT_EQ(bonus.data(Qt::ForegroundRole).value<QColor>(), QColor(0x00, 0x80, 0x00));
    const QModelIndex devolucao = grade->model()->index(linhaDe(grade, "NF", "13"), 0);
    EXPECT_EQ(devolucao.data(Qt::BackgroundRole).value<QColor>(), QColor(0xFE, 0xFB, 0xE7));
    // Moving the current row is enough to refresh the memo, and DBGrid3 stays empty.
    grade->setCurrentIndex(grade->model()->index(linhaDe(grade, "NF", "10"), 1));
    EXPECT_EQ(child<QPlainTextEdit>(&t, "DBMemo1")->toPlainText(), "ENTREGAR CEDO");
    EXPECT_EQ(comissoes->model()->rowCount(), 0);

    const QString arquivo = dir.filePath("fat.xlsx");
    // The export returns the file path on success and an empty string when it is refused.
    ASSERT_EQ(t.GeraExcelFaturamento(arquivo), arquivo);
    const XlsxSheet s = LeXlsx(arquivo);
    EXPECT_EQ(s.cells.value("A1").valor, "DATA");
    EXPECT_TRUE(s.negrito("H1"));
    EXPECT_EQ(s.cells.value("E2").valor, "MERCADO");
    // G4 holds -300 as a number; the last row, 4, is the header plus three invoices.
    EXPECT_DOUBLE_EQ(s.cells.value("G4").valor.toDouble(), -300);
    EXPECT_EQ(s.ultimaLinha, 4);

    // a refused period: its message and no spreadsheet of the older rows
    child<QDateEdit>(&t, "DtInicial")->setDate({2023, 12, 1});
    child<QDateEdit>(&t, "DTFinal")->setDate({2024, 1, 10});
    // December 2023 to January 2024 spans two years, so it is refused before any file is written.
    EXPECT_TRUE(t.GeraExcelFaturamento(dir.filePath("nada.xlsx")).isEmpty());
    EXPECT_EQ(msgs.last(), "O ano do campo [Data Final] deve ser igual ao do campo [Data Inicial]");
    EXPECT_FALSE(QFile::exists(dir.filePath("nada.xlsx")));
}

TEST_F(TelasFollowupTest, CommissionsAfterAnOldBillingQueryRunOnTheErp)
{
    TFormFaturamento fat(modulo, principal, 1);
    // The 2022–2023 billing query runs on the old system and leaves the connection there, as
    // Conectado() confirms.
    child<QDateEdit>(&fat, "DtInicial")->setDate({2022, 1, 1});
    child<QDateEdit>(&fat, "DTFinal")->setDate({2023, 12, 31});
    child<QPushButton>(&fat, "BitBtn1")->click();
    EXPECT_EQ(child<QLineEdit>(&fat, "EdTotal")->text(), "70,00");
    ASSERT_EQ(modulo.Conectado(), TVerSistema::vsCaixa);

    TFormComissoesReceber t(modulo, 1);
    auto* grade = child<QTableView>(&t, "DBGrid1");
    QAbstractItemModelTester tester(grade->model());
    child<QDateEdit>(&t, "dtVencimentoFim")->setDate({2024, 2, 28});
    child<QPushButton>(&t, "BitBtn1")->click();
    // The due-date query produces exactly one message, captioned "ERRO".
    EXPECT_EQ(msgs.texts(), QStringList{"Comissão já foi paga"});
    EXPECT_EQ(msgs.entries.last().caption, "ERRO");
    // The forecast is 360,00, of which 120,00 is released; the released row, id 6, has the C5FEDD
    // background.
    EXPECT_EQ(child<QLineEdit>(&t, "EdComissaoPrevisao")->text(), "360,00");
    EXPECT_EQ(child<QLineEdit>(&t, "EdComissaoLiberada")->text(), "120,00");
    const int liberadaRow = linhaDe(grade, "id", "6");
    EXPECT_EQ(grade->model()->index(liberadaRow, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0xC5, 0xFE, 0xDD));
    EXPECT_EQ(modulo.VerSistema, TVerSistema::vsErpVortan);

    msgs.clear();
    // A non-numeric customer code produces only one message.
    child<QLineEdit>(&t, "EdCodigoCliente")->setText("abc");
    child<QPushButton>(&t, "BitBtn4")->click();
    EXPECT_EQ(msgs.texts().size(), 1);
    EXPECT_EQ(liberada(6), 1);  // nothing ran
}

// "Observação" of page "Cliente" is the note of the row the grid shows, after every query and
// after the mirror's filter, not the note of an invoice of an earlier query.
TEST_F(TelasFollowupTest, CustomerNoteFollowsTheRowShownAfterEachQuery)
{
    // Gives NF 13 a distinct note, so it can be told apart from the other invoices' notes.
    erp.run("UPDATE Faturamento SET ObsPedido = 'Pedido 4711' WHERE NF = 13;");
    TFormFaturamento t(modulo, principal, 1);
    auto* grade = child<QTableView>(&t, "DBGrid2");
    auto* obs = child<QLineEdit>(&t, "DBEdit3");
    child<QLineEdit>(&t, "EdCodcli")->setText("100");
    // Sets the year and clicks BitBtn3, with customer 100 fixed for every query.
    auto consulta = [&](const char* ano) {
        child<QLineEdit>(&t, "EdAno")->setText(ano);
        child<QPushButton>(&t, "BitBtn3")->click();
    };
    // Reads the OBS cell of the grid's current row; the placeholder makes a missing column fail
    // the comparison.
    auto obsDaLinhaAtual = [&] {
        QAbstractItemModel* m = grade->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString().compare("OBS", Qt::CaseInsensitive) == 0)
                return m->index(grade->currentIndex().row(), c).data().toString();
        return QStringLiteral("<sem OBS>");
    };

    consulta("2024");
    const int nota = linhaDe(grade, "NF", "13");
    // NF 13 must not be on row 0, so seeing its note proves the selection moved away from the
    // first row.
    ASSERT_GT(nota, 0);
    grade->setCurrentIndex(grade->model()->index(nota, 0));
    ASSERT_EQ(obs->text(), "Pedido 4711");
    (void)t.RLReport1();  // "Imprimir" filters the list to that invoice
    EXPECT_EQ(obs->text(), "Pedido 4711");

    const struct {
        const char* ano;
        const char* nota;
    } casos[] = {{"2023", ""}, {"2022", "OBS ANTIGA"}, {"2024", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ano);
        consulta(c.ano);
        ASSERT_GT(grade->model()->rowCount(), 0);
        ASSERT_TRUE(grade->currentIndex().isValid());
        // The field and the grid's OBS cell must agree after each query.
        EXPECT_EQ(obs->text(), obsDaLinhaAtual());
        EXPECT_EQ(obs->text(), QString(c.nota));
    }
}

TEST_F(TelasFollowupTest, PaidCommissionsScreenAndAnUnreachableBackOffice)
{
    TFormComissoesPagas t(modulo, 1);
    auto* grade = child<QTableView>(&t, "DBGrid1");
    QAbstractItemModelTester tester(grade->model());
    child<QDateEdit>(&t, "DtInicial")->setDate({2024, 2, 1});
    child<QDateEdit>(&t, "DTFinal")->setDate({2024, 2, 28});
    child<QPushButton>(&t, "BitBtn1")->click();
    // February 2024 has two paid rows totalling 17,50.
    EXPECT_EQ(child<QLineEdit>(&t, "EdTotal")->text(), "17,50");
    EXPECT_EQ(grade->model()->rowCount(), 2);

    // the old system on an address where nothing listens: its text, the total zero, the list kept
    configura("127.0.0.9");
    modulo.VerSistema = TVerSistema::vsCaixa;
    child<QPushButton>(&t, "BitBtn1")->click();
    EXPECT_TRUE(msgs.last().startsWith("Erro função TryConnectDB: ")) << msgs.last().toStdString();
    // The total drops to 0,00 while the grid keeps its two earlier rows.
    EXPECT_EQ(child<QLineEdit>(&t, "EdTotal")->text(), "0,00");
    EXPECT_EQ(grade->model()->rowCount(), 2);
    EXPECT_EQ(modulo.VerSistema, TVerSistema::vsErpVortan);
}

// An old system that stops answering after the handshake: the billing query ends in the
// connection's message once the read timeout has passed, and the screen takes the next query.
TEST_F(TelasFollowupTest, AStalledLinkEndsTheBillingQueryInItsMessage)
{
    const ConnectionProfile antigo = legado.profile();
    // A proxy to the old system's address that stalls after the handshake; its port replaces the
    // legacy port in the settings.
    const LatencyProxy parado(antigo.host, quint16(antigo.port), 0, LatencyProxy::Mode::Stall);
    {
        // The scope destroys QSettings, so the file is written before Settings::load reads it.
        QSettings s(dir.filePath("vortan.ini"), QSettings::IniFormat);
        s.setValue("legacy/port", parado.port());
        s.setValue("legacy/read_timeout", 2);
    }
    Settings::load(dir.filePath("vortan.ini"));

    TFormFaturamento t(modulo, principal, 1);
    child<QDateEdit>(&t, "DtInicial")->setDate({2023, 1, 1});
    child<QDateEdit>(&t, "DTFinal")->setDate({2023, 12, 31});
    // The bound of 2 * 2000 + 6000 ms allows one 2 s read timeout per host plus 6 s to spare.
    QElapsedTimer relogio;
    relogio.start();
    child<QPushButton>(&t, "BitBtn1")->click();
    // both hosts tried, each given up after the timeout
    EXPECT_LT(relogio.elapsed(), 2 * 2000 + 6000);
    // Exactly one message for both hosts.
    ASSERT_EQ(msgs.texts().size(), 1);
    EXPECT_TRUE(msgs.last().startsWith("Erro função TryConnectDB: ")) << msgs.last().toStdString();
    EXPECT_EQ(child<QTableView>(&t, "DBGrid1")->model()->rowCount(), 0);

    // The same screen then answers a 2024 query with 700,00, so the stall left nothing blocked.
    child<QDateEdit>(&t, "DtInicial")->setDate({2024, 3, 1});
    child<QDateEdit>(&t, "DTFinal")->setDate({2024, 3, 31});
    child<QPushButton>(&t, "BitBtn1")->click();
    EXPECT_EQ(child<QLineEdit>(&t, "EdTotal")->text(), "700,00");
}

// The chart under the billing list: a bar per month of the period, empty months 0, adding
// up to the total on both systems.
TEST_F(TelasFollowupTest, BillingChartBarsAddUpToTheTotal)
{
    TFormFaturamento t(modulo, principal, 1);
    auto* grafico = child<QChartView>(&t, "GraficoFaturamento");
    // 24 months with index 0 as January 2022, so index 4 is May 2022 and index 17 is June 2023;
    // 100 − 30 = 70.
    QList<double> antigo(24, 0);
    antigo[4] = 100;   // May 2022's sale
    antigo[17] = -30;  // June 2023's entry; the bonus counts 0, the cancelled invoice not at all
    // February 10 to April 2 still gives a bar for each of February, March and April, with only
    // March holding 700.
    const struct {
        QDate inicial, final_;
        QList<double> barras;
        const char* total;
    } casos[] = {
        {{2024, 2, 10}, {2024, 4, 2}, {0, 700, 0}, "700,00"},
        {{2022, 1, 1}, {2023, 12, 31}, antigo, "70,00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.total);
        child<QDateEdit>(&t, "DtInicial")->setDate(c.inicial);
        child<QDateEdit>(&t, "DTFinal")->setDate(c.final_);
        child<QPushButton>(&t, "BitBtn1")->click();
        ASSERT_EQ(child<QLineEdit>(&t, "EdTotal")->text(), c.total);
        const auto series = grafico->chart()->series();
        ASSERT_EQ(series.size(), 1);
        const QBarSet* barras = static_cast<QBarSeries*>(series[0])->barSets().value(0);
        ASSERT_TRUE(barras);
        QList<double> valores;
        double soma = 0;
        for (int i = 0; i < barras->count(); ++i) {
            valores << barras->at(i);
            soma += barras->at(i);
        }
        // StrToFloat reads the comma-decimal text of the total.
        EXPECT_DOUBLE_EQ(soma, StrToFloat(c.total));
        EXPECT_EQ(valores, c.barras);
    }
}

// The stacked chart of commissions to receive: released and not per due month, adding up to
// the two totals, for the due-date query and the customer query alike.
TEST_F(TelasFollowupTest, CommissionsToReceiveChartAddsUpToBothTotals)
{
    TFormComissoesReceber t(modulo, 1);
    auto* grafico = child<QChartView>(&t, "GraficoComissoesReceber");
    // The due-date query and the customer query must both redraw the same chart.
    const std::function<void()> consultas[] = {
        [&] {
            child<QDateEdit>(&t, "dtVencimentoFim")->setDate({2024, 3, 10});
            child<QPushButton>(&t, "BitBtn1")->click();
        },
        [&] {
            child<QLineEdit>(&t, "EdCodigoCliente")->setText("100");
            child<QPushButton>(&t, "BitBtn4")->click();
        },
    };
    for (const auto& consulta : consultas) {
        consulta();
        const auto series = grafico->chart()->series();
        ASSERT_EQ(series.size(), 1);
        // The first set is the released amounts and the second the rest, so together they make the
        // forecast.
        const auto conjuntos = static_cast<QStackedBarSeries*>(series[0])->barSets();
        ASSERT_EQ(conjuntos.size(), 2);
        EXPECT_EQ(conjuntos[0]->count(), 2);  // February and March
        const double liberada = StrToFloat(child<QLineEdit>(&t, "EdComissaoLiberada")->text());
        EXPECT_GT(liberada, 0);
        EXPECT_DOUBLE_EQ(somaBarras(conjuntos[0]), liberada);
        EXPECT_DOUBLE_EQ(somaBarras(conjuntos[0]) + somaBarras(conjuntos[1]),
                         StrToFloat(child<QLineEdit>(&t, "EdComissaoPrevisao")->text()));
    }
}

// Paid commissions by month: the period's rows in their batch's month (NF 40 was paid in
// January in a February batch), the customer's by payment, old system too; adding up to the
// total; the invoice search clears the chart.
TEST_F(TelasFollowupTest, PaidCommissionsChartAddsUpToTheTotal)
{
    TFormComissoesPagas t(modulo, 1);
    auto* grafico = child<QChartView>(&t, "GraficoComissoesPagas");
    const auto periodo = [&] {
        child<QDateEdit>(&t, "DtInicial")->setDate({2024, 2, 1});
        child<QDateEdit>(&t, "DTFinal")->setDate({2024, 2, 28});
        child<QPushButton>(&t, "BitBtn1")->click();
    };
    const auto cliente = [&] {
        child<QLineEdit>(&t, "EdCodigoCliente")->setText("100");
        child<QPushButton>(&t, "BitBtn4")->click();
    };
    // By batch month, February 2024 gives one bar of 17.5; customer 100, by payment, gives 12 and
    // 11, which add up to 23. On the old system, nullptr means only a positive total and a
    // matching sum are checked.
    const struct {
        std::function<void()> consulta;
        TVerSistema sistema;
        QList<double> barras;
        const char* total;
    } casos[] = {
        {periodo, TVerSistema::vsErpVortan, {17.5}, "17,50"},
        {cliente, TVerSistema::vsErpVortan, {12, 11}, "23,00"},
        {cliente, TVerSistema::vsCaixa, {}, nullptr},
    };
    for (const auto& c : casos) {
        modulo.VerSistema = c.sistema;
        c.consulta();
        const QString total = child<QLineEdit>(&t, "EdTotal")->text();
        EXPECT_GT(StrToFloat(total), 0);
        if (c.total) {
            EXPECT_EQ(total, c.total);
        }
        const auto series = grafico->chart()->series();
        ASSERT_EQ(series.size(), 1);
        const QBarSet* barras = static_cast<QBarSeries*>(series[0])->barSets().value(0);
        ASSERT_TRUE(barras);
        EXPECT_GT(barras->count(), 0);
        EXPECT_DOUBLE_EQ(somaBarras(barras), StrToFloat(total));
        if (c.total) {
            QList<double> valores;
            for (int i = 0; i < barras->count(); ++i)
                valores << barras->at(i);
            EXPECT_EQ(valores, c.barras);
        }
    }
    // the batch's date is for the chart only
    auto* grade = child<QTableView>(&t, "DBGrid1");
    modulo.VerSistema = TVerSistema::vsErpVortan;
    periodo();
    // Finds LOTE by its exact header: it dates the chart's bars but stays hidden in the grid.
    int lote = -1;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        if (grade->model()->headerData(c, Qt::Horizontal).toString() == "LOTE")
            lote = c;
    ASSERT_GE(lote, 0);
    EXPECT_TRUE(grade->isColumnHidden(lote));
    child<QLineEdit>(&t, "edConsultanf")->setText("20");
    // The invoice search narrows the grid to NF 20 and removes every series from the chart.
    t.ConsultaNF();
    EXPECT_EQ(grade->model()->rowCount(), 1);
    EXPECT_TRUE(grafico->chart()->series().isEmpty());
}
