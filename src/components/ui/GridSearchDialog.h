#pragma once

#include "SearchDialogRules.h"

#include <QStringList>

class QWidget;

// The modal search dialog of a grid column ("DlgPesquisa"): in advanced mode an operator
// list, the value box (its list holds the other columns), the second box of "Entre", OK
// and Cancela. False when cancelled; `out` is the accepted search.
bool ExecSearchDialog(QWidget* parent, const QString& caption, const QString& prompt, searchdialog::ColumnKind kind,
                      const QStringList& fieldNames, bool advanced, const QString& initial,
                      searchdialog::Request& out);
