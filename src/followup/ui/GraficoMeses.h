#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <functional>

class DataSet;
class QChartView;
class QWidget;

// A bar chart of values by month, under a list, redrawn by each query.
QChartView* CriaGraficoMeses(const QString& objectName, QWidget* parent);
void DesenhaGraficoMeses(QChartView* grafico, const QList<QPair<QDate, double>>& meses);
void LimpaGraficoMeses(QChartView* grafico);

// One named set of bars, a value per month.
struct BarrasMeses {
    QString nome;
    QMap<QDate, double> valores;  // keyed by the month's first day
};

// The sets stacked per month, the months any set has in order, a missing one counting 0.
void DesenhaGraficoMesesEmpilhado(QChartView* grafico, const QList<BarrasMeses>& conjuntos);

// `campoValor` of the listed rows summed by the month of `campoData`; `conta` picks the rows.
QMap<QDate, double> SomaPorMes(const DataSet& lista, const QString& campoData, const QString& campoValor,
                               const std::function<bool(int linha)>& conta = {});
// The same by day.
QMap<QDate, double> SomaPorDia(const DataSet& lista, const QString& campoData, const QString& campoValor);
