#pragma once

#include "Relatorio.h"

#include <QString>

class QWidget;

// The report's columns and rows as a spreadsheet: titles in bold in row 1, one row per
// detail line; numbers stay numbers, everything else is text. Throws PlanilhaError.
void SalvaRelatorioPlanilha(const TRelatorio& relatorio, const QString& arquivo);

// The report preview with one more button, "Salvar Planilha", which asks for a file name,
// writes the spreadsheet there and opens it.
void PreviewComPlanilha(const TRelatorio& relatorio, QWidget* parent);
