/*
 * Draws bar charts of monthly values into a QChartView and sums list columns into date-keyed maps
 * that feed them. Each draw first clears the chart's series and axes. It then builds a plain or
 * stacked bar series and attaches a category axis of month labels and a value axis. SomaPorMes and
 * SomaPorDia share one summing loop and differ only in the key each date is folded to. QMap keeps
 * its keys sorted, so bars always come out in date order.
 */
#include "GraficoMeses.h"

#include "DataSet.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLocale>
#include <QStackedBarSeries>
#include <QValueAxis>

namespace {
void limpa(QChart* chart)
{
    chart->removeAllSeries();
    // removeAllSeries leaves the axes on the chart; without removing them each redraw would add
    // another pair.
    for (QAbstractAxis* eixo : chart->axes())
        chart->removeAxis(eixo);
}

QString rotuloMes(const QDate& mes)
{
    // Brazilian Portuguese abbreviated month, a slash and a two-digit year, the same label for
    // every day of a month.
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(mes, QStringLiteral("MMM/yy"));
}

void poeEixos(QChart* chart, QAbstractBarSeries* serie, const QStringList& rotulos)
{
    chart->addSeries(serie);
    // The series is added to the chart before the axes are attached, since attachAxis needs both
    // already on the chart.
    auto* eixoMeses = new QBarCategoryAxis(chart);
    eixoMeses->append(rotulos);
    chart->addAxis(eixoMeses, Qt::AlignBottom);
    serie->attachAxis(eixoMeses);
    auto* eixoValores = new QValueAxis(chart);
    // The value labels show whole numbers only.
    eixoValores->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(eixoValores, Qt::AlignLeft);
    serie->attachAxis(eixoValores);
}
}  // namespace

QChartView* CriaGraficoMeses(const QString& objectName, QWidget* parent)
{
    auto* grafico = new QChartView(parent);
    grafico->setObjectName(objectName);
    grafico->setRenderHint(QPainter::Antialiasing);
    grafico->setMinimumHeight(160);
    grafico->setFocusPolicy(Qt::NoFocus);
    // Hidden for the single-set chart; the stacked draw shows it only when there is more than one
    // set.
    grafico->chart()->legend()->hide();
    return grafico;
}

void LimpaGraficoMeses(QChartView* grafico) { limpa(grafico->chart()); }

void DesenhaGraficoMeses(QChartView* grafico, const QList<QPair<QDate, double>>& meses)
{
    QChart* chart = grafico->chart();
    limpa(chart);
    // One unnamed set takes the values in the given order, with labels appended in step, so bar i
    // sits under label i.
    auto* valores = new QBarSet(QString());
    QStringList rotulos;
    for (const auto& [mes, valor] : meses) {
        *valores << valor;
        rotulos << rotuloMes(mes);
    }
    auto* serie = new QBarSeries(chart);
    serie->append(valores);
    poeEixos(chart, serie, rotulos);
}

void DesenhaGraficoMesesEmpilhado(QChartView* grafico, const QList<BarrasMeses>& conjuntos)
{
    QChart* chart = grafico->chart();
    limpa(chart);
    // Used as an ordered set holding the union of every set's months; for example, sets with Jan
    // and Mar and with Feb give Jan, Feb, Mar.
    QMap<QDate, bool> meses;
    for (const BarrasMeses& c : conjuntos)
        for (auto it = c.valores.cbegin(); it != c.valores.cend(); ++it)
            meses.insert(it.key(), true);
    QStringList rotulos;
    for (auto it = meses.cbegin(); it != meses.cend(); ++it)
        rotulos << rotuloMes(it.key());
    auto* serie = new QStackedBarSeries(chart);
    for (const BarrasMeses& c : conjuntos) {
        auto* barras = new QBarSet(c.nome);
        for (auto it = meses.cbegin(); it != meses.cend(); ++it)
            *barras << c.valores.value(it.key(), 0);
        serie->append(barras);
    }
    chart->legend()->setVisible(conjuntos.size() > 1);
    poeEixos(chart, serie, rotulos);
}

namespace {
QMap<QDate, double> somaPor(const DataSet& lista, const QString& campoData, const QString& campoValor,
                            const std::function<bool(int)>& conta, const std::function<QDate(const QDate&)>& chave)
{
    QMap<QDate, double> somas;
    const int data = lista.FieldIndex(campoData);
    const int valor = lista.FieldIndex(campoValor);
    // A missing column gives an empty map instead of reading with index -1.
    if (data < 0 || valor < 0)
        return somas;
    for (int linha = 0; linha < lista.RecordCount(); ++linha)
        if (!conta || conta(linha))
            somas[chave(lista.Value(linha, data).toDate())] += lista.Value(linha, valor).toDouble();
    return somas;
}
}  // namespace

QMap<QDate, double> SomaPorMes(const DataSet& lista, const QString& campoData, const QString& campoValor,
                               const std::function<bool(int linha)>& conta)
{
    return somaPor(lista, campoData, campoValor, conta,
                   [](const QDate& dia) { return QDate(dia.year(), dia.month(), 1); });
}

QMap<QDate, double> SomaPorDia(const DataSet& lista, const QString& campoData, const QString& campoValor)
{
    return somaPor(lista, campoData, campoValor, {}, [](const QDate& dia) { return dia; });
}
