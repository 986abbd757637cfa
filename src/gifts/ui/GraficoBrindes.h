#pragma once

#include "MesesBrindes.h"

class QChartView;
class QWidget;

// The small chart under the balance: projected and used gifts of twelve months.
QChartView* CriaGraficoBrindes(QWidget* parent);
// Draws the bars of `produto` (0: every active gift); an empty read leaves it empty.
void DesenhaGraficoBrindes(QChartView* grafico, const TMesesBrindes& meses, int produto);
