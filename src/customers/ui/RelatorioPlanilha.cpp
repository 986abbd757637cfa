/*
 * Writes a report to a spreadsheet and adds a save button to the report preview.
 * SalvaRelatorioPlanilha opens the file and writes a bold title row. It then writes each detail
 * line from row 2, looking up each column by its lower-case field name, and fits the widths before
 * closing. PreviewComPlanilha runs the preview modally; its button asks for a name, saves the file
 * and opens it, and shows a PlanilhaError's text.
 */
#include "RelatorioPlanilha.h"

#include "Messages.h"
#include "Planilha.h"
#include "RelatorioUi.h"
#include "UGeral.h"

#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QStandardPaths>

void SalvaRelatorioPlanilha(const TRelatorio& relatorio, const QString& arquivo)
{
    TPlanilha planilha;
    planilha.abre(arquivo);
    // Spreadsheet columns start at 1, so report column c lands in column c+1.
    for (int c = 0; c < relatorio.colunas.size(); ++c)
        planilha.texto(1, c + 1, relatorio.colunas.at(c).titulo, true);
    for (int i = 0; i < relatorio.quantidadeLinhas(); ++i) {
        const QVariantMap& linha = relatorio.linha(i);
        for (int c = 0; c < relatorio.colunas.size(); ++c) {
            // Field names are lowered before the lookup, so a column declared as "CIDADE" reads
            // the key "cidade".
            const QVariant v = linha.value(relatorio.colunas.at(c).campo.toLower());
            // A null value leaves its cell empty.
            if (v.isNull())
                continue;
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Double:
                // Integers and doubles go in as numbers, so the column mask is not applied to
                // them.
                planilha.numero(i + 2, c + 1, v.toDouble());
                break;
            default:
                // Any other type, such as a date or a string, goes in as text shaped by the
                // column's mask.
                planilha.texto(i + 2, c + 1, TRelatorio::formata(v, relatorio.colunas.at(c).mascara));
            }
        }
    }
    planilha.ajustaLarguras();
    planilha.fecha();
}

void PreviewComPlanilha(const TRelatorio& relatorio, QWidget* parent)
{
    TFormPreviewRelatorio preview(relatorio, parent);
    QPushButton* salvar = preview.adicionaBotao(QStringLiteral("Salvar Planilha"), QStringLiteral("BtnSalvarPlanilha"));
    // The lambda holds preview and relatorio by reference. That is valid only because exec below
    // blocks until the preview closes.
    QObject::connect(salvar, &QPushButton::clicked, &preview, [&preview, &relatorio] {
        const QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString arquivo = QFileDialog::getSaveFileName(&preview, QStringLiteral("Salvar Planilha"),
                                                             QDir(pasta).filePath(QStringLiteral("Clientes.xlsx")),
                                                             QStringLiteral("Planilha Excel (*.xlsx)"));
        // An empty name means the save dialog was cancelled.
        if (arquivo.isEmpty())
            return;
        try {
            SalvaRelatorioPlanilha(relatorio, arquivo);
            AbreArquivo(arquivo);
        } catch (const PlanilhaError& e) {
            Mensagem(QStringLiteral("Exception message = ") + e.text(), QStringLiteral("Vortan"));
        }
    });
    preview.exec();
}
