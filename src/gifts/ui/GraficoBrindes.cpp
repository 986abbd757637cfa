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
QBarSet* conjunto(const QString& nome, const QVector<int>& valores)
{
    auto* c = new QBarSet(nome);
    for (const int v : valores)
        *c << v;
    return c;
}
}  // namespace

void DesenhaGraficoBrindes(QChartView* grafico, const TMesesBrindes& meses, int produto)
{
    QChart* chart = grafico->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* eixo : chart->axes())
        chart->removeAxis(eixo);
    if (meses.meses().isEmpty())
        return;
    const TBarrasBrindes barras = meses.Barras(produto);
    auto* serie = new QBarSeries(chart);
    serie->append(conjunto(QStringLiteral("Projetado"), barras.projetado));
    serie->append(conjunto(QStringLiteral("Usado"), barras.usado));
    chart->addSeries(serie);
    QStringList rotulos;
    for (const int periodo : meses.meses())
        rotulos << TMesesBrindes::Rotulo(periodo);
    auto* eixoMeses = new QBarCategoryAxis(chart);
    eixoMeses->append(rotulos);
    chart->addAxis(eixoMeses, Qt::AlignBottom);
    serie->attachAxis(eixoMeses);
    auto* eixoQuantidades = new QValueAxis(chart);
    eixoQuantidades->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(eixoQuantidades, Qt::AlignLeft);
    serie->attachAxis(eixoQuantidades);
}
