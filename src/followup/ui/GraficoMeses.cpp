#include "GraficoMeses.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLocale>
#include <QValueAxis>

QChartView* CriaGraficoMeses(const QString& objectName, QWidget* parent)
{
    auto* grafico = new QChartView(parent);
    grafico->setObjectName(objectName);
    grafico->setRenderHint(QPainter::Antialiasing);
    grafico->setMinimumHeight(160);
    grafico->setFocusPolicy(Qt::NoFocus);
    grafico->chart()->legend()->hide();
    return grafico;
}

void DesenhaGraficoMeses(QChartView* grafico, const QList<QPair<QDate, double>>& meses)
{
    QChart* chart = grafico->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* eixo : chart->axes())
        chart->removeAxis(eixo);
    auto* valores = new QBarSet(QString());
    QStringList rotulos;
    const QLocale local(QLocale::Portuguese, QLocale::Brazil);
    for (const auto& [mes, valor] : meses) {
        *valores << valor;
        rotulos << local.toString(mes, QStringLiteral("MMM/yy"));
    }
    auto* serie = new QBarSeries(chart);
    serie->append(valores);
    chart->addSeries(serie);
    auto* eixoMeses = new QBarCategoryAxis(chart);
    eixoMeses->append(rotulos);
    chart->addAxis(eixoMeses, Qt::AlignBottom);
    serie->attachAxis(eixoMeses);
    auto* eixoValores = new QValueAxis(chart);
    eixoValores->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(eixoValores, Qt::AlignLeft);
    serie->attachAxis(eixoValores);
}
