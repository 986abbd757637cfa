#pragma once

#include "Relatorio.h"

#include <QDialog>

class QHBoxLayout;
class QPagedPaintDevice;
class QPushButton;
class QPrinter;
class QPrintPreviewWidget;

// Paints the report on A4 pages in its orientation: title band (logo, title, header lines)
// and column headers on every page, the body, and the page footer with date and page number.
void PintaRelatorio(const TRelatorioImpresso& relatorio, QPagedPaintDevice& dispositivo);

// Writes the report as a PDF file; false with the reason in `erro` when it cannot.
bool SalvaRelatorioPdf(const TRelatorioImpresso& relatorio, const QString& arquivo, QString* erro = nullptr);

// The report's preview with print and save as PDF.
class TFormPreviewRelatorio : public QDialog {
    Q_OBJECT
public:
    explicit TFormPreviewRelatorio(const TRelatorioImpresso& relatorio, QWidget* parent = nullptr);
    ~TFormPreviewRelatorio() override;

    int paginas() const;
    QPrintPreviewWidget* preview() const { return m_preview; }
    // A further export of the screen that shows the preview, placed beside "Salvar PDF".
    QPushButton* adicionaBotao(const QString& texto, const QString& nome);

    // The file "Salvar PDF" proposes; empty = the report's title.
    QString arquivoPdf;

public slots:
    void imprimir();
    void salvarPdf();
    // Writes the PDF to `arquivo` without asking; shows the failure, returns success.
    bool salvarPdfEm(const QString& arquivo);

private:
    TRelatorioImpresso m_relatorio;
    QPrinter* m_printer;
    QPrintPreviewWidget* m_preview;
    QHBoxLayout* m_botoes;
    int m_extras = 0;
};

// Shows the preview modally.
void PreviewRelatorio(const TRelatorioImpresso& relatorio, QWidget* parent = nullptr);
// The same with "Salvar Planilha", which asks for a file name, writes the spreadsheet there
// and opens it. `arquivoPdf`: the file "Salvar PDF" proposes (TFormPreviewRelatorio::arquivoPdf).
void PreviewRelatorioComPlanilha(const TRelatorioImpresso& relatorio, QWidget* parent = nullptr,
                                 const QString& arquivoPdf = {});

// The company logo of the printed reports: the settings' "reports/logo", else the built-in one.
QString LogotipoRelatorio();
