/*
 * Paints a TRelatorioImpresso onto any paged device (preview, printer or PDF) and wraps it in a
 * preview dialog. PintaRelatorio builds the report's lines with monta and measures the layout from
 * them. It then splits the lines into pages before painting anything, so each footer can show the
 * page count, and paints each page's header, lines and footer in turn. The preview widget calls
 * PintaRelatorio on every refresh, while printing and PDF saving call it again on their own
 * device. Every output is therefore laid out afresh for that device's resolution.
 */
#include "RelatorioUi.h"

#include "Messages.h"
#include "Planilha.h"
#include "Settings.h"
#include "Exporta.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <stdexcept>

namespace {
// Every measure is in device units, so a Layout only fits the device it was computed for.
struct Layout {
    double mm;  // device units per millimetre
    QRectF page;
    QFont normal, bold, title;
    double line;     // height of a body line
    double band;     // height of the title (and logo)
    double header;   // height of the title band with column headers
    double footer;
    QList<double> x; // left edge of each column, then the right edge
};

QFont font(double points, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Right- or centre-aligned columns (numbers, codes) keep their width; all others are flexible.
bool flexivel(const TColunaRelatorio& c) { return !(c.alinhamento & (Qt::AlignRight | Qt::AlignHCenter)); }

// Columns laid out from their content: numbers and codes as wide as their widest text and
// header, the texts (left-aligned columns) share what the others leave free, by their
// `largura`. A header is never narrower than its title; a text too long for what is left
// wraps when its column grows, else it is cut.
QList<double> larguras(const TRelatorioImpresso& r, const QList<TLinhaImpressao>& linhas, const Layout& l,
                       QPaintDevice* device)
{
    const QFontMetricsF fn(l.normal, device);
    const QFontMetricsF fb(l.bold, device);
    const int n = int(r.colunas.size());
    // Padding per cell: one millimetre on each side, matching the inset in cellWidth, plus the
    // width of one average bold character.
    const double folga = 2 * l.mm + fb.averageCharWidth();
    QList<double> titulo(n), natural(n);
    for (int c = 0; c < n; ++c) {
        titulo[c] = fb.horizontalAdvance(r.colunas[c].titulo) + folga;
        natural[c] = titulo[c];
    }
    for (const TLinhaImpressao& linha : linhas) {
        // Group breaks and free text span the page and take no part in the column widths.
        if (linha.tipo == TLinhaImpressao::Quebra || linha.tipo == TLinhaImpressao::Texto)
            continue;
        // Detail lines are measured in the normal font, subtotals and totals in bold, as paintLine
        // draws them.
        const QFontMetricsF& fm = linha.tipo == TLinhaImpressao::Detalhe ? fn : fb;
        for (int c = 0; c < n && c < linha.celulas.size(); ++c)
            natural[c] = std::max(natural[c], fm.horizontalAdvance(linha.celulas[c]) + folga);
    }
    const double pagina = l.page.width();
    double fixas = 0, minimoTextos = 0, naturalTextos = 0, pesos = 0;
    for (int c = 0; c < n; ++c) {
        if (flexivel(r.colunas[c])) {
            minimoTextos += titulo[c];
            naturalTextos += natural[c];
            // Weights below 0.01, zero included, count as 0.01, so pesos is zero only when no
            // column is flexible.
            pesos += std::max(0.01, r.colunas[c].largura);
        } else {
            fixas += natural[c];
        }
    }
    QList<double> w(n);
    // Proportional fallback, used when the fixed columns plus the text titles exceed the page.
    // Example: naturals 100, 300 and 600 on a page 500 wide give 50, 150 and 300.
    if (pesos == 0 || fixas + minimoTextos > pagina) {
        // nothing to give way: every column in proportion to its content
        double total = 0;
        for (double v : natural)
            total += v;
        for (int c = 0; c < n; ++c)
            w[c] = pagina * natural[c] / std::max(total, 1.0);
        return w;
    }
    const double livre = pagina - fixas;
    for (int c = 0; c < n; ++c) {
        const TColunaRelatorio& col = r.colunas[c];
        if (!flexivel(col))
            w[c] = natural[c];
        else if (naturalTextos <= livre)  // all fit: the rest of the page by weight
            w[c] = natural[c] + (livre - naturalTextos) * std::max(0.01, col.largura) / pesos;
        else  // each keeps its title, the room beyond goes by how much more it needs
            w[c] = titulo[c] + (livre - minimoTextos) * (natural[c] - titulo[c]) / std::max(naturalTextos - minimoTextos, 1e-9);
    }
    return w;
}

Layout layoutOf(const TRelatorioImpresso& r, const QList<TLinhaImpressao>& linhas, QPagedPaintDevice& device,
                const QImage& logo)
{
    Layout l;
    // Millimetres come from the vertical logical DPI: at 300 dpi one millimetre is about 11.8
    // units.
    l.mm = device.logicalDpiY() / 25.4;
    // Width and height are the paint area inside the margins set by PintaRelatorio, so coordinates
    // start at the margin.
    l.page = QRectF(0, 0, device.width(), device.height());
    l.normal = font(8.5, false);
    l.bold = font(8.5, true);
    l.title = font(13, true);
    const QFontMetricsF fm(l.normal, &device);
    const QFontMetricsF ft(l.title, &device);
    l.line = fm.height() * 1.3;
    // With a logo the band is at least 15 mm tall, the height cap paintHeader uses for the logo.
    l.band = std::max(logo.isNull() ? 0.0 : 15 * l.mm, ft.height() * 1.4);
    // The title band, one line per header text, a 2 mm gap and the 1.2-line column-header strip
    // are spent in this order by paintHeader; the final millimetre is a gap before the first body
    // line.
    l.header = l.band + r.cabecalho.size() * l.line + 2 * l.mm + l.line * 1.2 + l.mm;
    l.footer = l.line * 1.5;
    double x = 0;
    for (double w : larguras(r, linhas, l, &device)) {
        l.x << x;
        x += w;
    }
    // The list ends with the page's right edge, so column c spans x[c] to x[c + 1].
    l.x << l.page.width();
    return l;
}

// The text area of column c is its span less the 1 mm inset on each side that cells uses.
double cellWidth(const Layout& l, int c) { return l.x[c + 1] - l.x[c] - 2 * l.mm; }

// A detail line is as tall as its tallest wrapped cell; the others have fixed heights.
double heightOf(const TLinhaImpressao& line, const Layout& l, const TRelatorioImpresso& r, QPaintDevice* device)
{
    // Group breaks and totals take 1.4 lines, leaving room above them; subtotals and free text
    // take one line, and details start at one line.
    if (line.tipo == TLinhaImpressao::Quebra || line.tipo == TLinhaImpressao::Total)
        return l.line * 1.4;
    double h = l.line;
    if (line.tipo != TLinhaImpressao::Detalhe)
        return h;
    const QFontMetricsF fm(l.normal, device);
    for (int c = 0; c < r.colunas.size() && c < line.celulas.size(); ++c) {
        // Only growing columns wrap; the others are elided by cells and never add height.
        if (!r.colunas[c].cresce)
            continue;
        const QRectF box = fm.boundingRect(QRectF(0, 0, cellWidth(l, c), 1e6), Qt::TextWordWrap, line.celulas[c]);
        // The cell keeps the leading a body line has beyond its font height: three wrapped lines
        // take three font heights plus 0.3 of a font height.
        h = std::max(h, box.height() + (l.line - fm.height()));
    }
    return h;
}

void cells(QPainter& p, const Layout& l, const TRelatorioImpresso& r, const QStringList& texts, double y, double h)
{
    const QFontMetricsF fm(p.font(), p.device());
    for (int c = 0; c < r.colunas.size() && c < texts.size(); ++c) {
        const QRectF cell(l.x[c] + l.mm, y, cellWidth(l, c), h);
        const int align = int(r.colunas[c].alinhamento | Qt::AlignVCenter);
        if (r.colunas[c].cresce)
            p.drawText(cell, align | Qt::TextWordWrap, texts[c]);
        else
            p.drawText(cell, align, fm.elidedText(texts[c], Qt::ElideRight, cell.width()));
    }
}

void paintHeader(QPainter& p, const Layout& l, const TRelatorioImpresso& r, const QImage& logo)
{
    if (!logo.isNull()) {
        // The logo is fitted into 40 by 15 mm at the top left, keeping its proportions, and drawn
        // first so the centred title paints over it where they meet.
        const QSizeF size = QSizeF(logo.size()).scaled(QSizeF(40 * l.mm, 15 * l.mm), Qt::KeepAspectRatio);
        p.drawImage(QRectF(QPointF(0, 0), size), logo);
    }
    p.setFont(l.title);
    p.drawText(QRectF(0, 0, l.page.width(), l.band), Qt::AlignCenter, r.titulo);
    double y = l.band;
    p.setFont(l.normal);
    for (const QString& line : r.cabecalho) {
        p.drawText(QRectF(0, y, l.page.width(), l.line), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += l.line;
    }
    y += 2 * l.mm;
    const double h = l.line * 1.2;
    p.fillRect(QRectF(0, y, l.page.width(), h), QColor(0xE4, 0xEA, 0xF1));
    p.setFont(l.bold);
    QStringList titles;
    for (const TColunaRelatorio& c : r.colunas)
        titles << c.titulo;
    cells(p, l, r, titles, y, h);
    p.setPen(QPen(Qt::black, l.mm * 0.2));
    p.drawLine(QPointF(0, y + h), QPointF(l.page.width(), y + h));
}

void paintLine(QPainter& p, const Layout& l, const TRelatorioImpresso& r, const TLinhaImpressao& line, double y,
               double h)
{
    switch (line.tipo) {
    case TLinhaImpressao::Quebra:
        p.fillRect(QRectF(0, y + l.line * 0.2, l.page.width(), l.line * 1.2), QColor(0xF1, 0xF4, 0xF8));
        p.setFont(l.bold);
        p.drawText(QRectF(l.mm, y + l.line * 0.2, l.page.width() - 2 * l.mm, l.line * 1.2),
                   Qt::AlignLeft | Qt::AlignVCenter, line.texto);
        break;
    case TLinhaImpressao::Detalhe:
        p.setFont(l.normal);
        cells(p, l, r, line.celulas, y, h);
        break;
    case TLinhaImpressao::SubTotal:
    case TLinhaImpressao::Total:
        // Totals get a heavier rule than subtotals. The rule and the bold cells sit at the bottom
        // of the line's height, so a total's extra 0.4 line is space above it.
        p.setPen(QPen(Qt::black, l.mm * (line.tipo == TLinhaImpressao::Total ? 0.3 : 0.15)));
        p.drawLine(QPointF(0, y + h - l.line), QPointF(l.page.width(), y + h - l.line));
        p.setFont(l.bold);
        cells(p, l, r, line.celulas, y + h - l.line, l.line);
        break;
    case TLinhaImpressao::Texto:
        p.setFont(l.normal);
        p.drawText(QRectF(0, y, l.page.width(), h), Qt::AlignLeft | Qt::AlignVCenter, line.texto);
        break;
    }
}
}  // namespace

void PintaRelatorio(const TRelatorioImpresso& r, QPagedPaintDevice& device)
{
    // The page is A4 with 10 mm margins, portrait unless the report asks for landscape; this is
    // set before begin so the first page uses it.
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageOrientation(r.orientacao == TOrientacao::Paisagem ? QPageLayout::Landscape : QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    const QImage logo = r.logotipo.isEmpty() ? QImage() : QImage(r.logotipo);

    QPainter p;
    // A device that cannot start painting ends the report with an exception, which
    // SalvaRelatorioPdf and imprimir turn into an error.
    if (!p.begin(&device))
        throw std::runtime_error("não foi possível iniciar a impressão");
    const QList<TLinhaImpressao> lines = r.monta();
    const Layout l = layoutOf(r, lines, device, logo);

    // Pages first, so the footer can say how many there are.
    QList<double> heights;
    for (const TLinhaImpressao& line : lines)
        heights << heightOf(line, l, r, &device);
    // Paging starts with one empty page, so a report without lines still gets one page with header
    // and footer.
    QList<QList<int>> pages{{}};
    const double room = l.page.height() - l.header - l.footer;
    double used = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const double h = heights[i];
        // A line that does not fit starts a new page unless the current page is still empty, so a
        // line taller than the room goes alone on its own page.
        if (used + h > room && !pages.last().isEmpty()) {
            pages.append(QList<int>());
            used = 0;
        }
        pages.last() << i;
        used += h;
    }

    const QString printed = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    for (int n = 0; n < pages.size(); ++n) {
        if (n > 0)
            device.newPage();
        paintHeader(p, l, r, logo);
        double y = l.header;
        for (int i : pages[n]) {
            paintLine(p, l, r, lines[i], y, heights[i]);
            y += heights[i];
        }
        p.setFont(l.normal);
        // The footer takes the last line-height of the page; the 1.5 lines reserved for it leave
        // half a line between the body and its rule.
        const QRectF foot(0, l.page.height() - l.line, l.page.width(), l.line);
        p.setPen(QPen(Qt::black, l.mm * 0.15));
        p.drawLine(foot.topLeft(), foot.topRight());
        p.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter, printed);
        p.drawText(foot, Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Página %1 de %2").arg(n + 1).arg(pages.size()));
    }
    p.end();
}

bool SalvaRelatorioPdf(const TRelatorioImpresso& r, const QString& arquivo, QString* erro)
{
    {
        // Opening for writing first reports a locked or unwritable path with the system's message;
        // it also empties an existing file.
        QFile probe(arquivo);
        if (!probe.open(QIODevice::WriteOnly)) {
            if (erro)
                *erro = probe.errorString();
            return false;
        }
    }
    try {
        QPdfWriter writer(arquivo);
        // At 300 dpi, every measure in Layout is computed in these units.
        writer.setResolution(300);
        writer.setTitle(r.titulo);
        writer.setCreator(QStringLiteral("Vortan"));
        PintaRelatorio(r, writer);
    } catch (const std::exception& e) {
        if (erro)
            *erro = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

TFormPreviewRelatorio::TFormPreviewRelatorio(const TRelatorioImpresso& relatorio, QWidget* parent)
    : QDialog(parent), m_relatorio(relatorio), m_printer(new QPrinter(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("FormPreviewRelatorio"));
    setWindowTitle(relatorio.titulo);
    // The preview paints through m_printer, which the dialog owns and deletes in its destructor,
    // and requests pages through paintRequested.
    m_preview = new QPrintPreviewWidget(m_printer, this);
    m_preview->setObjectName(QStringLiteral("Preview"));
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { PintaRelatorio(m_relatorio, *printer); });

    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("BtnImprimir"));
    auto* pdf = new QPushButton(QStringLiteral("Salvar PDF"), this);
    pdf->setObjectName(QStringLiteral("BtnSalvarPdf"));
    auto* mais = new QPushButton(QStringLiteral("+"), this);
    mais->setObjectName(QStringLiteral("BtnZoomMais"));
    auto* menos = new QPushButton(QStringLiteral("-"), this);
    menos->setObjectName(QStringLiteral("BtnZoomMenos"));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("BtnFechar"));
    connect(imprimir, &QPushButton::clicked, this, &TFormPreviewRelatorio::imprimir);
    connect(pdf, &QPushButton::clicked, this, &TFormPreviewRelatorio::salvarPdf);
    connect(mais, &QPushButton::clicked, m_preview, [this] { m_preview->zoomIn(); });
    connect(menos, &QPushButton::clicked, m_preview, [this] { m_preview->zoomOut(); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);

    m_botoes = new QHBoxLayout;
    for (QPushButton* b : {imprimir, pdf, mais, menos})
        m_botoes->addWidget(b);
    m_botoes->addStretch();
    m_botoes->addWidget(fechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_botoes);
    layout->addWidget(m_preview, 1);
    resize(900, 700);
    // Pages are generated here, so paginas is right before the dialog is shown.
    m_preview->updatePreview();
    m_preview->fitToWidth();
    // The pages take the keys first: arrows and Page Up/Down scroll them.
    if (auto* paginas = m_preview->findChild<QGraphicsView*>()) {
        paginas->setObjectName(QStringLiteral("PreviewPaginas"));
        paginas->setFocus();
    }
}

TFormPreviewRelatorio::~TFormPreviewRelatorio() { delete m_printer; }

QPushButton* TFormPreviewRelatorio::adicionaBotao(const QString& texto, const QString& nome)
{
    auto* botao = new QPushButton(texto, this);
    botao->setObjectName(nome);
    // after "Salvar PDF", before the zoom buttons
    m_botoes->insertWidget(2 + m_extras++, botao);
    return botao;
}

int TFormPreviewRelatorio::paginas() const { return m_preview->pageCount(); }

void TFormPreviewRelatorio::imprimir()
{
    QPrintDialog dialog(m_printer, this);
    // Cancelling the print dialog prints nothing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        // Painting on the printer also sets its page size, orientation and margins to the
        // report's, whatever was chosen in the dialog.
        PintaRelatorio(m_relatorio, *m_printer);
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("Erro ao imprimir ") + QString::fromUtf8(e.what()), QStringLiteral("Atenção"),
                 MsgIcon::Error);
    }
}

void TFormPreviewRelatorio::salvarPdf()
{
    // Suggests arquivoPdf when a caller set it, else the report title with ".pdf".
    const QString arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar PDF"),
                                                         arquivoPdf.isEmpty() ? m_relatorio.titulo + QStringLiteral(".pdf")
                                                                              : arquivoPdf,
                                                         QStringLiteral("PDF (*.pdf)"));
    // An empty name means the dialog was cancelled.
    if (!arquivo.isEmpty())
        salvarPdfEm(arquivo);
}

bool TFormPreviewRelatorio::salvarPdfEm(const QString& arquivo)
{
    QString erro;
    if (SalvaRelatorioPdf(m_relatorio, arquivo, &erro))
        return true;
    Mensagem(QStringLiteral("Erro ao salvar PDF ") + erro, QStringLiteral("Atenção"), MsgIcon::Error);
    return false;
}

void PreviewRelatorio(const TRelatorioImpresso& relatorio, QWidget* parent)
{
    // Modal: returns only once the dialog is closed.
    TFormPreviewRelatorio preview(relatorio, parent);
    preview.exec();
}

void PreviewRelatorioComPlanilha(const TRelatorioImpresso& relatorio, QWidget* parent, const QString& arquivoPdf)
{
    TFormPreviewRelatorio preview(relatorio, parent);
    preview.arquivoPdf = arquivoPdf;
    QPushButton* salvar = preview.adicionaBotao(QStringLiteral("Salvar Planilha"), QStringLiteral("BtnSalvarPlanilha"));
    // The lambda captures preview and relatorio by reference; both outlive it because exec blocks
    // until the dialog closes.
    QObject::connect(salvar, &QPushButton::clicked, &preview, [&preview, &relatorio] {
        const QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString arquivo = QFileDialog::getSaveFileName(&preview, QStringLiteral("Salvar Planilha"),
                                                             QDir(pasta).filePath(relatorio.titulo + QStringLiteral(".xlsx")),
                                                             QStringLiteral("Planilha Excel (*.xlsx)"));
        if (arquivo.isEmpty())
            return;
        try {
            SalvaRelatorioPlanilha(relatorio, arquivo);
            // The saved spreadsheet is opened at once; a PlanilhaError from either step is shown
            // as a message.
            AbreArquivo(arquivo);
        } catch (const PlanilhaError& e) {
            Mensagem(QStringLiteral("Exception message = ") + e.text(), QStringLiteral("Vortan"));
        }
    });
    preview.exec();
}

QString LogotipoRelatorio()
{
    // Registers the base resource so the default logo path resolves; the reports/logo setting
    // overrides that path.
    Q_INIT_RESOURCE(base);
    return Settings::value(QStringLiteral("reports/logo"), QStringLiteral(":/base/logo.png")).toString();
}
