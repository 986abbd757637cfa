/*
 * Writes query models and printed reports to .xlsx files through Planilha, then hands each
 * finished file to an opener callback set once for the process. ExportaExcelConsulta first opens
 * its target, which is a kept temporary file when no name is given. It then pulls every row,
 * writes the data from row 2 and the labels in row 1, fits the columns, closes the file and opens
 * it. It turns spreadsheet errors into messages, while SalvaRelatorioPlanilha lets them propagate
 * to its caller.
 */
#include "Exporta.h"

#include "DataSet.h"
#include "Messages.h"
#include "Planilha.h"
#include "Relatorio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace {
// Stays empty until setAbridorArquivos is called, and while it is empty AbreArquivo does nothing.
std::function<void(const QString&)> g_abridor;
}  // namespace

void setAbridorArquivos(std::function<void(const QString&)> abridor) { g_abridor = std::move(abridor); }

void AbreArquivo(const QString& arquivo)
{
    if (g_abridor)
        g_abridor(arquivo);
}

QString NovaPlanilhaTemporaria(const QString& nome)
{
    // QTemporaryFile replaces XXXXXX with a unique suffix, so each call gets a name of its own.
    QTemporaryFile f(QDir(QDir::tempPath()).filePath(nome + QStringLiteral("_XXXXXX.xlsx")));
    // Without this, the file created by open() would be deleted when f goes out of scope, and the
    // caller would get the name of a file that no longer exists.
    f.setAutoRemove(false);
    if (!f.open())
        throw PlanilhaError(f.errorString());
    return f.fileName();
}

namespace {

bool colunaReal(const QAbstractItemModel& model, int coluna)
{
    // Only a DataSource backed by a data set can mark a column as ftFloat. For any other model
    // this gives false, and escreve falls back to the type of each value.
    const auto* fonte = qobject_cast<const DataSource*>(&model);
    return fonte && fonte->dataSet() && fonte->dataSet()->Field(coluna).DataType == TFieldType::ftFloat;
}

void escreve(Planilha& p, int linha, int coluna, const QVariant& v, bool real)
{
    // A null in a real column still goes to valor, which leaves the cell empty instead of writing
    // 0.
    if (real && v.isValid() && !v.isNull())
        p.numero(linha, coluna, v.toDouble());
    else
        p.valor(linha, coluna, v);
}
}  // namespace

QString ExportaExcelConsulta(QAbstractItemModel& consulta, Progresso* gauge, const QString& arquivo)
{
    Planilha planilha;
    try {
        planilha.abre(arquivo.isEmpty() ? NovaPlanilhaTemporaria() : arquivo);
    } catch (const PlanilhaError& e) {
        Mensagem(QStringLiteral("Versão do Ms-ExcelIncompatível"), QStringLiteral("Erro"), MsgIcon::Warning);
        Mensagem(QStringLiteral("Erro ao gerar excel ") + e.text(), QStringLiteral("Atenção"), MsgIcon::Error);
        return {};
    }
    try {
        // A lazily loading model would otherwise report only the rows fetched so far.
        while (consulta.canFetchMore(QModelIndex()))
            consulta.fetchMore(QModelIndex());
        const int linhas = consulta.rowCount();
        const int colunas = consulta.columnCount();
        QList<bool> reais;
        for (int c = 0; c < colunas; ++c)
            reais << colunaReal(consulta, c);
        if (gauge)
            gauge->inicia(linhas);
        for (int r = 0; r < linhas; ++r) {
            for (int c = 0; c < colunas; ++c)
                escreve(planilha, r + 2, c + 1, consulta.data(consulta.index(r, c), Qt::EditRole), reais[c]);
            if (gauge)
                gauge->posicao(r + 1);
        }
        for (int c = 0; c < colunas; ++c)
            planilha.texto(1, c + 1, consulta.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), true);
        planilha.ajustaLarguras();
        planilha.fecha();
        if (gauge)
            gauge->termina();
    } catch (const PlanilhaError& e) {
        if (gauge)
            gauge->termina();
        // A file named by the caller is left in place. Only the temporary file created by this
        // function is removed.
        if (arquivo.isEmpty())
            QFile::remove(planilha.arquivo());  // our own temporary file, incomplete
        Mensagem(QStringLiteral("Erro ao gerar excel ") + e.text(), QStringLiteral("Atenção"), MsgIcon::Error);
        return {};
    }
    AbreArquivo(planilha.arquivo());
    return planilha.arquivo();
}

void SalvaRelatorioPlanilha(const TRelatorioImpresso& relatorio, const QString& arquivo)
{
    Planilha planilha;
    planilha.abre(arquivo);
    for (int c = 0; c < relatorio.colunas.size(); ++c)
        planilha.texto(1, c + 1, relatorio.colunas.at(c).titulo, true);
    for (int i = 0; i < relatorio.quantidadeLinhas(); ++i)
        for (int c = 0; c < relatorio.colunas.size(); ++c)
            planilha.valor(i + 2, c + 1, relatorio.linha(i).value(relatorio.colunas.at(c).campo.toLower()));
    planilha.ajustaLarguras();
    planilha.fecha();
}
