#pragma once

#include "Erro.h"

#include <QHash>
#include <QString>
#include <QVariant>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

class PlanilhaError : public ErroTexto {
public:
    using ErroTexto::ErroTexto;
};

// A real .xlsx file with one sheet. Rows and columns start at 1, as spreadsheet cells do.
// Errors raise PlanilhaError.
class Planilha {
public:
    Planilha() = default;
    ~Planilha();
    Planilha(const Planilha&) = delete;
    Planilha& operator=(const Planilha&) = delete;

    // Starts a workbook that fecha() writes to `arquivo`; fails when the file cannot be created.
    void abre(const QString& arquivo, const QString& aba = {});
    void texto(int linha, int coluna, const QString& valor, bool negrito = false);
    // formatoNumero: a spreadsheet number format ("#,##0.00"); empty = general.
    void numero(int linha, int coluna, double valor, const QString& formatoNumero = {}, bool negrito = false);
    // An English-syntax formula ("=SUM(B2:B9)").
    void formula(int linha, int coluna, const QString& formula, const QString& formatoNumero = {},
                 bool negrito = false);
    // A value as the sheet should keep it: numbers as numbers, dates as dd/mm/yyyy text,
    // anything else as text; a null leaves the cell empty.
    void valor(int linha, int coluna, const QVariant& valor);
    void largura(int coluna, double caracteres);
    // Every column as wide as the longest text written to it.
    void ajustaLarguras();
    // Writes the file.
    void fecha();

    QString arquivo() const { return m_arquivo; }

private:
    // The open sheet; throws when there is none.
    lxw_worksheet* aba() const;
    lxw_format* formato(bool negrito, const QString& formatoNumero);
    void check(int code) const;
    void mede(int coluna, qsizetype caracteres);

    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    QString m_arquivo;
    QHash<QString, lxw_format*> m_formats;
    QHash<int, qsizetype> m_widths;
};
