#pragma once

#include "GridLayoutStore.h"

#include <QList>
#include <QPoint>

class QWidget;

// What the column-configuration window ended with.
enum class ColumnConfigChoice { Cancel, Defaults, Save, ToggleAdvanced };

// The column-configuration window of the [X] button at `at`: the checklist of columns
// ("ChkColunas"; F2 marks or unmarks all, F3 the report sub-total, Del removes a column
// from the stored configuration), "Padroes", "Salvar" and, in advanced mode, the switch of
// the advanced search. On Save, `chosen` holds the checklist.
ColumnConfigChoice ExecColumnConfigDialog(QWidget* parent, const QPoint& at, GridLayoutStore& store, bool advanced,
                                          QList<ChecklistItem>& chosen);
