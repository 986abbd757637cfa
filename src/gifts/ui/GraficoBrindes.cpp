/*
 * Builds a bar chart view and redraws it from a TMesesBrindes read. Each draw first clears the
 * previous series, axes and title. It then adds one bar series with a projected set and a used
 * set, a month category axis at the bottom and an integer value axis at the left. The view is
 * created once and redrawn after each read or row change.
 */
#include "GraficoBrindes.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QValueAxis>

QChartView* CriaGraficoBrindes(QWidget* parent)
{
    auto* grafico = new QChartView(parent);
    grafico->setObjectName(QStringLiteral("GraficoBrindes"));
    grafico->setRenderHint(QPainter::Antialiasing);
    grafico->setMinimumHeight(180);
    grafico->setMaximumHeight(240);
    grafico->setFocusPolicy(Qt::NoFocus);
    grafico->chart()->legend()->setAlignment(Qt::AlignRight);
    return grafico;
}

namespace {
// The set is created without a parent; QBarSeries::append takes ownership of it.
QBarSet* conjunto(const QString& nome, const QVector<int>& valores)
{
    auto* c = new QBarSet(nome);
    for (const int v : valores)
        *c << v;
    return c;
}
}  // namespace

QString TituloGraficoBrindes(int produto, const QString& nome)
{
    if (produto == 0)
        return QStringLiteral("Todos os brindes");
    return QStringLiteral("Brinde %1 - %2").arg(produto).arg(nome.trimmed());
}

void DesenhaGraficoBrindes(QChartView* grafico, const TMesesBrindes& meses, int produto, const QString& nome)
{
    QChart* chart = grafico->chart();
    // Everything from the last draw is removed first, so repeated draws never stack series or
    // axes.
    chart->removeAllSeries();
    for (QAbstractAxis* eixo : chart->axes())
        chart->removeAxis(eixo);
    chart->setTitle(QString());
    // With no months read, the chart stays blank and untitled.
    if (meses.meses().isEmpty())
        return;
    // the bars follow the balance's current row: the title says whose they are
    chart->setTitle(TituloGraficoBrindes(produto, nome));
    // With produto 0, every active gift's quantities add into each month's bar.
    const BarrasBrindes barras = meses.Barras(produto);
    auto* serie = new QBarSeries(chart);
    serie->append(conjunto(QStringLiteral("Projetado"), barras.projetado));
    serie->append(conjunto(QStringLiteral("Usado"), barras.usado));
    chart->addSeries(serie);
    QStringList rotulos;
    // One label per stored month, in the same order as the bar values.
    for (const int periodo : meses.meses())
        rotulos << TMesesBrindes::Rotulo(periodo);
    auto* eixoMeses = new QBarCategoryAxis(chart);
    eixoMeses->append(rotulos);
    // twelve "mm/yyyy" side by side do not fit a narrow chart: slanted, whole
    eixoMeses->setTruncateLabels(false);
    eixoMeses->setLabelsAngle(-45);
    chart->addAxis(eixoMeses, Qt::AlignBottom);
    serie->attachAxis(eixoMeses);
    auto* eixoQuantidades = new QValueAxis(chart);
    // %d keeps the quantity labels as whole numbers.
    eixoQuantidades->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(eixoQuantidades, Qt::AlignLeft);
    serie->attachAxis(eixoQuantidades);
}
