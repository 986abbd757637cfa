#pragma once

#include <QString>

class QWidget;

// The grid's small windows and their placement.
void CentreOnScreen(QWidget* w);

// F1: the shortcut help, a read-only text in a tool window "Informações"; Esc closes it.
void ShowShortcutWindow(QWidget* parent, const QString& text);

// Ctrl+F2: the sum of a column in the read-only box "edSoma" of a tool window "Soma";
// Esc or Enter closes it.
void ShowSumWindow(QWidget* parent, const QString& text);
