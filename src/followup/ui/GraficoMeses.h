#pragma once

#include <QDate>
#include <QList>
#include <QPair>

class QChartView;
class QWidget;

// A bar chart of values by month, under a list, redrawn by each query.
QChartView* CriaGraficoMeses(const QString& objectName, QWidget* parent);
void DesenhaGraficoMeses(QChartView* grafico, const QList<QPair<QDate, double>>& meses);
