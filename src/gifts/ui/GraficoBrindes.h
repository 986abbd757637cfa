#pragma once

#include "MesesBrindes.h"

class QChartView;
class QWidget;

// The small chart under the balance: projected and used gifts of twelve months.
QChartView* CriaGraficoBrindes(QWidget* parent);
// Draws the bars of `produto` (0: every active gift) under a title naming it (`nome`); an
// empty read leaves it empty.
void DesenhaGraficoBrindes(QChartView* grafico, const TMesesBrindes& meses, int produto, const QString& nome = {});
// The chart's title: which gift its bars are of.
QString TituloGraficoBrindes(int produto, const QString& nome);
