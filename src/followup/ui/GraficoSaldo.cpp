/*
 * Draws a running balance as line series on a date-time axis. Points start from the opening
 * balance and add each day's movement in date order. They are split at the first point after
 * `hoje` into a solid part and a dashed part that share their boundary point. All series use the
 * same two axes, whose ranges are set from every point.
 */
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

// X values are milliseconds since the epoch at the local start of the day, the unit a
// QDateTimeAxis reads.
qreal instante(const QDate& dia) { return qreal(dia.startOfDay().toMSecsSinceEpoch()); }
}  // namespace

void DesenhaGraficoSaldo(QChartView* grafico, const QDate& inicio, double abertura,
                         const QMap<QDate, double>& movimentosPorDia, const QDate& hoje)
{
    LimpaGraficoMeses(grafico);
    QChart* chart = grafico->chart();
    // The opening point sits a day before `inicio`, so the first movement day shows as a step away
    // from it.
    QList<QPointF> pontos{{instante(inicio.addDays(-1)), abertura}};
    double saldo = abertura;
    for (auto it = movimentosPorDia.cbegin(); it != movimentosPorDia.cend(); ++it) {
        saldo += it.value();
        pontos << QPointF(instante(it.key()), saldo);
    }
    // Example: points on the 31st, 3rd, 10th and 20th with `hoje` on the 12th give futuros = 3,
    // the point on the 20th.
    int futuros = -1;  // the first point after today
    for (int i = 0; i < pontos.size() && futuros < 0; ++i)
        if (pontos.at(i).x() > instante(hoje))
            futuros = i;
    QList<QLineSeries*> series;
    // futuros 0 means every point is after today, so there is no solid part; -1 means none is, so
    // everything is solid.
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
    // The axes take the first series' range only: the scheduled part would fall outside.
    qreal x0 = pontos.first().x(), x1 = x0, y0 = pontos.first().y(), y1 = y0;
    for (const QPointF& p : std::as_const(pontos)) {
        x0 = qMin(x0, p.x());
        x1 = qMax(x1, p.x());
        y0 = qMin(y0, p.y());
        y1 = qMax(y1, p.y());
    }
    // One day in milliseconds; the x range is stretched to at least a day so a lone point does not
    // give an empty range.
    const qreal dia = 24 * 3600 * 1000.0;
    // A 5% margin above and below, at least 1: a range of 200 to 1200 gets 50, a flat line gets 1.
    const qreal margem = qMax((y1 - y0) * 0.05, 1.0);
    eixoDias->setRange(QDateTime::fromMSecsSinceEpoch(qint64(x0)),
                       QDateTime::fromMSecsSinceEpoch(qint64(qMax(x1, x0 + dia))));
    eixoValores->setRange(y0 - margem, y1 + margem);
}
