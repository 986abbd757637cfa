#pragma once

#include <QDate>
#include <QMap>

class QChartView;

// The balance as a line: the opening on the day before `inicio`, then a point per day with
// movements; the days after `hoje` dashed, as they are only scheduled.
void DesenhaGraficoSaldo(QChartView* grafico, const QDate& inicio, double abertura,
                         const QMap<QDate, double>& movimentosPorDia, const QDate& hoje);
