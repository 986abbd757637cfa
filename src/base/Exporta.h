#pragma once

#include <QAbstractItemModel>
#include <QString>

#include <functional>

class TRelatorioImpresso;

// Progress of a long export; the screens adapt their progress bar to it.
class Progresso {
public:
    virtual ~Progresso() = default;
    virtual void inicia(int maximo) = 0;  // shown, position 0
    virtual void posicao(int valor) = 0;
    virtual void termina() = 0;           // reset and hidden
};

// Who opens a written file in the desktop's default application. The program installs
// one; without it (tests, command line) files are written and left alone.
void setAbridorArquivos(std::function<void(const QString& arquivo)> abridor);
void AbreArquivo(const QString& arquivo);

// A new empty file "<nome>_XXXXXX.xlsx" in the temporary folder, left for the caller;
// throws PlanilhaError when it cannot be created.
QString NovaPlanilhaTemporaria(const QString& nome = QStringLiteral("Vortan"));

// Writes every row of the query to a new .xlsx (row 1: display labels in bold; numbers as
// numbers, dates as text, nulls as empty cells; columns fitted) and opens it. `arquivo`
// empty = a new file in the temporary folder. Returns the file written, or empty after
// showing the error.
QString ExportaExcelConsulta(QAbstractItemModel& consulta, Progresso* gauge = nullptr, const QString& arquivo = {});

// The report's columns and rows as a spreadsheet: titles in bold in row 1, one row per
// data row (Planilha::valor). Throws PlanilhaError.
void SalvaRelatorioPlanilha(const TRelatorioImpresso& relatorio, const QString& arquivo);
