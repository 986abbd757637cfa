#pragma once

#include "Messages.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QString>

#include <functional>

class TConsulta;

// Validation kinds of ValidaValor (the price list's TravaPreco).
enum : int { vvSemValidacao = 0, vvMaximo = 1, vvMinimo = 2, vvIgual = 3 };

int TipoValidacao(int tipo);
// x * 10^d rounded as FormatFloat shows it with d decimals.
qint64 ValorInteiro(int casas, double valor);
// Compares in cents; shows the rule broken with MsgInformacao.
bool ValidaValor(int tipo, double limite, double valor);
bool ValidaMesmoAno(const QDate& a, const QDate& b);
QDate PrimeiroDiaMes(const QDate& data);
QDate UltimoDiaMes(const QDate& data);
// The zero date (30/12/1899), where no date is given.
QDate DataVazia();
// 20250310 for 10 March 2025.
int DataInteiro(const QDate& data);

// Flag of Confirma's third argument that makes No the default button.
constexpr int MB_DEFBUTTON2 = 0x100;
// botaoPadrao 0 = Yes, 1 = No; other values take the default button from `flags`.
bool Confirma(const QString& texto, int botaoPadrao, int flags = 0);

void FormataCampoValor(TConsulta& consulta, const QString& campo);
void FormataCamposReais(TConsulta& consulta);

// Progress of a long export; the screens adapt their progress bar to it.
class TGauge {
public:
    virtual ~TGauge() = default;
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
QString ExportaExcelConsulta(QAbstractItemModel& consulta, TGauge* gauge = nullptr, const QString& arquivo = {});
