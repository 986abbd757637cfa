#include "GraficoSaldo.h"

#include "GraficoMeses.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>

namespace {
QLineSeries* trecho(QChart* chart, const QList<QPointF>& pontos, Qt::PenStyle estilo)
{
    auto* serie = new QLineSeries(chart);
    serie->append(pontos);
    serie->setPointsVisible(true);
    chart->addSeries(serie);
    QPen pen = serie->pen();
    pen.setStyle(estilo);
    pen.setWidth(2);
    serie->setPen(pen);
    return serie;
}

qreal instante(const QDate& dia) { return qreal(dia.startOfDay().toMSecsSinceEpoch()); }
}  // namespace

void DesenhaGraficoSaldo(QChartView* grafico, const QDate& inicio, double abertura,
                         const QMap<QDate, double>& movimentosPorDia, const QDate& hoje)
{
    LimpaGraficoMeses(grafico);
    QChart* chart = grafico->chart();
    QList<QPointF> pontos{{instante(inicio.addDays(-1)), abertura}};
    double saldo = abertura;
    for (auto it = movimentosPorDia.cbegin(); it != movimentosPorDia.cend(); ++it) {
        saldo += it.value();
        pontos << QPointF(instante(it.key()), saldo);
    }
    int futuros = -1;  // the first point after today
    for (int i = 0; i < pontos.size() && futuros < 0; ++i)
        if (pontos.at(i).x() > instante(hoje))
            futuros = i;
    QList<QLineSeries*> series;
    if (futuros != 0)
        series << trecho(chart, futuros < 0 ? pontos : pontos.mid(0, futuros), Qt::SolidLine);
    // the scheduled part starts where the known balance ends
    if (futuros >= 0)
        series << trecho(chart, pontos.mid(qMax(futuros - 1, 0)), Qt::DashLine);
    auto* eixoDias = new QDateTimeAxis(chart);
    eixoDias->setFormat(QStringLiteral("dd/MM"));
    chart->addAxis(eixoDias, Qt::AlignBottom);
    auto* eixoValores = new QValueAxis(chart);
    eixoValores->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(eixoValores, Qt::AlignLeft);
    for (QLineSeries* serie : series) {
        serie->attachAxis(eixoDias);
        serie->attachAxis(eixoValores);
    }
}
