/*
 * Drives the after-sale screens for overdue slips, the order portfolio, items sold by customer,
 * the allowance query with its spreadsheet and balance chart, and commission invoice publishing.
 * Each test builds a screen with modulo and rep 1, finds its widgets by object name and acts as a
 * user would. Results are read from line edits, grid models, the msgs recorder and chart series.
 * Several tests call configura with an address where nothing listens and select the old system, to
 * check that the connect failure reaches the user while the earlier list stays.
 */
#include "Exporta.h"
#include "FixturePosVenda.h"
#include "Formato.h"
#include "MessageRecorder.h"
#include "UnitBoletos.h"
#include "UnitConsultaVerba.h"
#include "UnitItensVendidosClientes.h"
#include "UnitPedidoCarteira.h"
#include "UnitPublicarNFComissao.h"
#include "WidgetTestSupport.h"
#include "XlsxReader.h"

#include <QAbstractItemModelTester>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QDateTimeAxis>
#include <QValueAxis>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {
class TelasPosVendaTest : public PosVendaTest {
protected:
    // Returns one cell's text by case-insensitive header and role; a missing column yields a "<sem
    // coluna ...>" marker, so the comparison fails with the column name in its output.
    QString celula(QTableView* g, int linha, const QString& coluna, int papel = Qt::DisplayRole)
    {
        QAbstractItemModel* m = g->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString().compare(coluna, Qt::CaseInsensitive) == 0)
                return m->index(linha, c).data(papel).toString();
        return QStringLiteral("<sem coluna %1>").arg(coluna);
    }

    MessageRecorder msgs;
};

TEST_F(TelasPosVendaTest, BoletosListAndTotalWithoutThousandsSeparator)
{
    // due today, 3 and 23 days ago
    erp.run("UPDATE ContasReceber SET Vencimento = CURDATE() - INTERVAL CASE NF WHEN 1 THEN 3 WHEN 2 THEN 23 ELSE 0 END DAY;");
    // The update above makes NF 1 three days late and NF 2 twenty-three, and leaves the rest due
    // today and so not listed.
    TFormBoletos t(modulo, 1);
    EXPECT_EQ(t.windowTitle(), "Boletos Atrasados");
    auto* grade = child<QTableView>(&t, "DBGrid1");
    QAbstractItemModelTester tester(grade->model());
    child<QPushButton>(&t, "BitBtn1")->click();
    ASSERT_EQ(grade->model()->rowCount(), 2);
    // The longest overdue slip, NF 2, comes first, and the total has no thousands separator.
    EXPECT_EQ(celula(grade, 0, "NF"), "2");
    EXPECT_EQ(child<QLineEdit>(&t, "EdBoleto")->text(), "1050,75");

    configura("127.0.0.9");
    modulo.VerSistema = TVerSistema::vsCaixa;  // another system: a connect is needed
    child<QPushButton>(&t, "BitBtn1")->click();
    EXPECT_TRUE(msgs.last().startsWith("Erro função TryConnectDB: ")) << msgs.last().toStdString();
    // The failed connect sets the total to 0,00.
    EXPECT_EQ(child<QLineEdit>(&t, "EdBoleto")->text(), "0,00");
}

TEST_F(TelasPosVendaTest, PortfolioColoursMemoAndTotal)
{
    TFormPedidosCarteira t(modulo, 1);
    auto* grade = child<QTableView>(&t, "DBGrid1");
    QAbstractItemModelTester tester(grade->model());
    auto* memo = child<QPlainTextEdit>(&t, "DBMemo1");
    auto* total = child<QLineEdit>(&t, "DBEdit2");
    t.show();
    // The memo and the total stay hidden until the first query.
    EXPECT_FALSE(memo->isVisible());
    EXPECT_FALSE(total->isVisible());
    child<QPushButton>(&t, "BitBtn1")->click();
    EXPECT_TRUE(memo->isVisible());
    EXPECT_TRUE(child<QLabel>(&t, "Label1")->isVisible());
    EXPECT_EQ(total->text(), "390,00");
    ASSERT_EQ(grade->model()->rowCount(), 2);
    // Column 3 of the "S" row has green text, and row 1, code T, has the light red background.
    EXPECT_EQ(grade->model()->index(0, 3).data(Qt::ForegroundRole).value<QColor>(), QColor("#008000"));
    EXPECT_EQ(grade->model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor("#FFF9F9"));
    // Selecting row 1 moves the memo to that order's note.
    grade->setCurrentIndex(grade->model()->index(1, 2));
    EXPECT_EQ(memo->toPlainText(), "Limite estourado");
}

TEST_F(TelasPosVendaTest, ItemsSoldFilterAndCustomerCheck)
{
    TFormItensVendidosClientes t(modulo, 1);
    auto* grade = child<QTableView>(&t, "DBGrid1");
    QAbstractItemModelTester tester(grade->model());
    auto* cb = child<QCheckBox>(&t, "CBConsulta");
    auto* codigo = child<QLineEdit>(&t, "EdCodigoCliente");
    auto* cliente = child<QLineEdit>(&t, "EdCliente");
    auto* grupo = child<QComboBox>(&t, "DbGrupo");
    t.show();
    // The start date defaults to today, and the groups are already loaded when the screen is
    // built.
    EXPECT_EQ(child<QDateEdit>(&t, "DTIni")->date(), QDate::currentDate());
    ASSERT_EQ(grupo->count(), 2) << "groups read at creation";
    child<QDateEdit>(&t, "DTIni")->setDate({2026, 12, 1});
    child<QDateEdit>(&t, "DTFim")->setDate({2026, 12, 13});

    // Activating a group entry runs the query, so the customer validation happens there.
    emit grupo->activated(1);  // MASSAS, no customer checked
    EXPECT_EQ(msgs.last(), "Cliente não foi selecionado, impossível prosseguir!");
    EXPECT_EQ(msgs.entries.last().caption, "Atenção");

    codigo->setText("102");  // rep 2's customer
    t.ConsultaNomeCliente();
    EXPECT_EQ(msgs.last(), "Cliente não encontrado!");
    // Another rep's customer is reported as not found, with the information icon.
    EXPECT_EQ(msgs.entries.last().icon, MsgIcon::Information);
    codigo->setText("100");
    t.ConsultaNomeCliente();
    EXPECT_EQ(cliente->text(), "MERCADO A");
    emit grupo->activated(1);
    EXPECT_EQ(grade->model()->rowCount(), 2);
    // Customer 100 gives 2 rows and 8,00.
    EXPECT_EQ(child<QLineEdit>(&t, "EdQuantidade")->text(), "8,00");

    // Checking the box switches to the general filter and hides the customer fields; the name no
    // longer matters.
    cb->click();
    EXPECT_EQ(cb->text(), "Filtrar Geral");
    EXPECT_FALSE(codigo->isVisible());
    EXPECT_FALSE(child<QLabel>(&t, "Label2")->isVisible());
    cliente->clear();  // ignored now
    emit grupo->activated(1);
    // All customers give 3 rows and 11,00.
    EXPECT_EQ(grade->model()->rowCount(), 3);
    EXPECT_EQ(child<QLineEdit>(&t, "EdQuantidade")->text(), "11,00");
    cb->click();
    EXPECT_EQ(cb->text(), "Filtrar por Cliente");
    EXPECT_TRUE(codigo->isVisible());

    // an unreachable back office says so instead of leaving the old rows in silence
    configura("127.0.0.9");
    modulo.VerSistema = TVerSistema::vsCaixa;
    codigo->setText("1");
    // The name lookup on the old system reports the connect failure.
    t.ConsultaNomeCliente();
    EXPECT_TRUE(msgs.last().startsWith("Erro função TryConnectDB: ")) << msgs.last().toStdString();
}

TEST_F(TelasPosVendaTest, AllowanceScreenPeriodBalancesAndExcel)
{
    QStringList abertos;
    // Records the path the screen opens instead of launching an application.
    setAbridorArquivos([&](const QString& a) { abertos << a; });
    TFormConsultaVerba t(modulo, 1);
    t.show();
    const QDate hoje = QDate::currentDate();
    // The defaults run from the first to the last day of the current month.
    EXPECT_EQ(child<QDateEdit>(&t, "DtInicio")->date(), QDate(hoje.year(), hoje.month(), 1));
    EXPECT_EQ(child<QDateEdit>(&t, "DtFim")->date(), QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    auto* paginas = child<QTabWidget>(&t, "PageControl1");
    EXPECT_FALSE(paginas->isTabVisible(1));
    EXPECT_EQ(paginas->tabText(1), "Relatorio");

    child<QDateEdit>(&t, "DtInicio")->setDate({2026, 12, 1});
    child<QDateEdit>(&t, "DtFim")->setDate({2026, 12, 31});
    // btGExcel queries and exports in one click.
    child<QPushButton>(&t, "btGExcel")->click();
    EXPECT_EQ(child<QLineEdit>(&t, "EdVerbaPeriodo")->text(), "60,00");
    EXPECT_EQ(child<QLineEdit>(&t, "EdSaldoAgendados")->text(), "165,00");
    ASSERT_EQ(abertos.size(), 1);
    // The opened file's D2 holds the first movement's customer.
    EXPECT_EQ(LeXlsx(abertos.first()).cells["D2"].valor, "MERCADO A");

    // refused dates: the message and no spreadsheet of the old rows
    child<QDateEdit>(&t, "DtFim")->setDate({2027, 1, 31});
    child<QPushButton>(&t, "btGExcel")->click();
    EXPECT_EQ(msgs.last(), "Datas Inválidas. Datas devem ter o mesmo Ano");
    // Still one opened file: the refused dates wrote no spreadsheet.
    EXPECT_EQ(abertos.size(), 1);
    // Clears the hook, whose lambda refers to this test's local list.
    setAbridorArquivos({});
}

TEST_F(TelasPosVendaTest, PublishedRowTurnsGreen)
{
    TFormVerificaNFComissao t(modulo, 1);
    auto* grade = child<QTableView>(&t, "DBGrid1");
    QAbstractItemModelTester tester(grade->model());
    EXPECT_TRUE(child<QPlainTextEdit>(&t, "Memo1")->toPlainText().startsWith(
        "- Esta tela foi criada com a finalidade de envio de nota fiscal de comissão."));
    t.show();
    // QTRY_COMPARE runs the event loop until the list fills after show.
    QTRY_COMPARE(grade->model()->rowCount(), 2);
    EXPECT_EQ(celula(grade, 0, "ID"), "1");
    EXPECT_EQ(celula(grade, 0, "IDRep"), "1");
    EXPECT_FALSE(grade->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>().isValid());

    const QString pdf = dir.filePath("nf.pdf");
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF");
    f.close();
    // Replaces the file dialog with a lambda that returns the prepared PDF.
    t.OpenDialog1 = [&] { return pdf; };
    grade->setCurrentIndex(grade->model()->index(0, 1));
    child<QPushButton>(&t, "BitBtn2")->click();
    EXPECT_EQ(msgs.last(), "Uplod de Nota Fiscal feito com sucesso!");
    EXPECT_EQ(grade->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor("#008000"));
    // The grid shows only the file name, without the directory.
    EXPECT_EQ(celula(grade, 0, "NomeArquivo"), "nf.pdf");
}
}  // namespace

// The allowance balance line: from the balance before the period, a point per day with active
// movements, solid up to today and dashed after it, ending at that opening plus the period's
// balance; a period with no movements is the opening alone.
TEST_F(TelasPosVendaTest, AllowanceChartEndsAtTheOpeningPlusThePeriodBalance)
{
    TFormConsultaVerba t(modulo, 1);
    t.show();
    auto* grafico = child<QChartView>(&t, "GraficoSaldoVerba");
    // Today at midnight in milliseconds; every point after it must be on a dashed line.
    const qreal hoje = qreal(QDate::currentDate().startOfDay().toMSecsSinceEpoch());
    // December opens at November's 100 and ends at 160 = 100 + 60. October has no movements, so
    // its opening 0 is the only point. January 2027 opens at 160 and ends at 165 = 160 + 5.
    const struct {
        QDate inicio, fim;
        QList<double> saldos;
        const char* periodo;
    } casos[] = {
        // November's credit opens December; the inactive 999 counts nowhere
        {{2026, 12, 1}, {2026, 12, 31}, {100, 150, 130, 160}, "60,00"},
        {{2026, 10, 1}, {2026, 10, 31}, {0}, "0,00"},
        {{2027, 1, 1}, {2027, 1, 31}, {160, 165}, "5,00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.periodo);
        child<QDateEdit>(&t, "DtInicio")->setDate(c.inicio);
        child<QDateEdit>(&t, "DtFim")->setDate(c.fim);
        child<QPushButton>(&t, "btVerba")->click();
        ASSERT_EQ(child<QLineEdit>(&t, "EdVerbaPeriodo")->text(), c.periodo);
        QList<QPointF> pontos;
        for (QAbstractSeries* s : grafico->chart()->series()) {
            auto* linha = static_cast<QLineSeries*>(s);
            // A dashed pen marks the line of scheduled, future points.
            const bool futura = linha->pen().style() == Qt::DashLine;
            const QList<QPointF> seus = linha->points();
            ASSERT_FALSE(seus.isEmpty());
            // a dashed part starts at the last known point, or at the opening
            for (int i = futura && !pontos.isEmpty() ? 1 : 0; i < seus.size(); ++i) {
                EXPECT_EQ(seus[i].x() > hoje, futura) << i;
                pontos << seus[i];
            }
            // every point, the scheduled ones too, inside the axes
            auto* dias = qobject_cast<QDateTimeAxis*>(linha->attachedAxes().value(0));
            auto* valores = qobject_cast<QValueAxis*>(linha->attachedAxes().value(1));
            ASSERT_TRUE(dias && valores);
            for (const QPointF& p : seus) {
                EXPECT_GE(p.x(), qreal(dias->min().toMSecsSinceEpoch()));
                EXPECT_LE(p.x(), qreal(dias->max().toMSecsSinceEpoch())) << QDateTime::fromMSecsSinceEpoch(qint64(p.x())).toString().toStdString();
                EXPECT_GE(p.y(), valores->min());
                EXPECT_LE(p.y(), valores->max()) << p.y();
            }
        }
        QList<double> saldos;
        for (const QPointF& p : pontos)
            saldos << p.y();
        EXPECT_EQ(saldos, c.saldos);
        // The last point equals the first plus the period's balance.
        EXPECT_DOUBLE_EQ(saldos.last(), saldos.first() + StrToFloat(c.periodo));
        // The first point is the day before the period starts and carries the opening balance.
        EXPECT_EQ(pontos.first().x(), qreal(c.inicio.addDays(-1).startOfDay().toMSecsSinceEpoch()));
    }
}
