/*
 * Wraps libxlsxwriter to build a single-sheet workbook. The call order is abre, then any of the
 * writers, then ajustaLarguras and fecha. The write methods convert 1-based cells to the library's
 * 0-based indices and share cached formats. They also record in m_widths the longest text per
 * column, which ajustaLarguras uses later. Each library status goes through check, which turns it
 * into a PlanilhaError.
 */
#include "Planilha.h"

#include "Formato.h"

#include <QFile>

#include <xlsxwriter.h>

#include <algorithm>

Planilha::~Planilha()
{
    // An unfinished workbook is dropped; the file stays as abre() left it.
    if (m_book)
        lxw_workbook_free(m_book);
}

void Planilha::check(int code) const
{
    if (code != LXW_NO_ERROR)
        throw PlanilhaError(QString::fromUtf8(lxw_strerror(lxw_error(code))));
}

lxw_worksheet* Planilha::aba() const
{
    if (!m_sheet)
        throw PlanilhaError(QStringLiteral("planilha não aberta"));
    return m_sheet;
}

void Planilha::abre(const QString& arquivo, const QString& aba)
{
    // The writer only touches the file when it closes; find out now whether it can.
    QFile probe(arquivo);
    // WriteOnly creates or truncates the file, so an unwritable path fails here instead of at
    // fecha.
    if (!probe.open(QIODevice::WriteOnly))
        throw PlanilhaError(probe.errorString());
    probe.close();
    m_book = workbook_new(QFile::encodeName(arquivo).constData());
    if (!m_book)
        throw PlanilhaError(QStringLiteral("não foi possível criar a planilha"));
    m_sheet = workbook_add_worksheet(m_book, aba.isEmpty() ? nullptr : aba.toUtf8().constData());
    if (!m_sheet)
        throw PlanilhaError(QStringLiteral("não foi possível criar a planilha"));
    m_arquivo = arquivo;
}

lxw_format* Planilha::formato(bool negrito, const QString& formatoNumero)
{
    if (!negrito && formatoNumero.isEmpty())
        return nullptr;
    // The key combines bold and the number format, for example "b|#,##0.00", so each distinct pair
    // creates a single library format.
    const QString key = (negrito ? QStringLiteral("b|") : QStringLiteral("|")) + formatoNumero;
    if (lxw_format* f = m_formats.value(key))
        return f;
    lxw_format* f = workbook_add_format(m_book);
    if (negrito)
        format_set_bold(f);
    if (!formatoNumero.isEmpty())
        format_set_num_format(f, formatoNumero.toUtf8().constData());
    m_formats.insert(key, f);
    return f;
}

void Planilha::mede(int coluna, qsizetype caracteres)
{
    // A column seen for the first time starts at 0 through operator[], so the widest text wins.
    qsizetype& w = m_widths[coluna];
    w = std::max(w, caracteres);
}

void Planilha::texto(int linha, int coluna, const QString& valor, bool negrito)
{
    lxw_worksheet* sheet = aba();
    check(worksheet_write_string(sheet, lxw_row_t(linha - 1), lxw_col_t(coluna - 1), valor.toUtf8().constData(),
                                 formato(negrito, {})));
    // Formulas are never measured, so only texts and numbers set the widths.
    mede(coluna, valor.size());
}

void Planilha::valor(int linha, int coluna, const QVariant& v)
{
    // A null leaves the cell unwritten and unmeasured.
    if (!v.isValid() || v.isNull())
        return;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        numero(linha, coluna, v.toDouble());
        break;
    default:
        // Dates, times and other types are written as the text TextoValor gives under FormatoBR.
        texto(linha, coluna, TextoValor(v));
    }
}

void Planilha::numero(int linha, int coluna, double valor, const QString& formatoNumero, bool negrito)
{
    lxw_worksheet* sheet = aba();
    check(worksheet_write_number(sheet, lxw_row_t(linha - 1), lxw_col_t(coluna - 1), valor,
                                 formato(negrito, formatoNumero)));
    // The width is measured on the value as FormatFloat shows it under the same format string, not
    // on the raw double.
    const QString shown = TextoValor(valor, formatoNumero);
    mede(coluna, shown.size());
}

void Planilha::formula(int linha, int coluna, const QString& formula, const QString& formatoNumero, bool negrito)
{
    lxw_worksheet* sheet = aba();
    check(worksheet_write_formula(sheet, lxw_row_t(linha - 1), lxw_col_t(coluna - 1), formula.toUtf8().constData(),
                                  formato(negrito, formatoNumero)));
}

void Planilha::largura(int coluna, double caracteres)
{
    check(worksheet_set_column(aba(), lxw_col_t(coluna - 1), lxw_col_t(coluna - 1), caracteres, nullptr));
}

void Planilha::ajustaLarguras()
{
    for (auto it = m_widths.constBegin(); it != m_widths.constEnd(); ++it)
        largura(it.key(), std::clamp(double(it.value()) * 1.1 + 2.0, 6.0, 100.0));
}

void Planilha::fecha()
{
    if (!m_book)
        throw PlanilhaError(QStringLiteral("planilha não aberta"));
    lxw_workbook* book = m_book;
    // The members are cleared before closing, because workbook_close frees the workbook even when
    // it fails. The destructor then cannot free it a second time, and the cached formats do not
    // outlive it.
    m_book = nullptr;
    m_sheet = nullptr;
    m_formats.clear();
    check(workbook_close(book));  // frees the workbook whatever the outcome
}
