#pragma once

#include <QColor>

class QApplication;

// The light, cool visual style of every screen ("Iceberg Classico").
void AplicaEstiloIceberg(QApplication& app);
// The style's panel colour.
QColor CorPainel();
