/*
 * Tests the printed report. vendas() builds a TRelatorioImpresso; monta lays it out as typed
 * lines, SalvaRelatorioPdf renders it to PDF, and TFormPreviewRelatorio shows it with its buttons.
 * The PDF checks read the file back as text through TextoPdf and read page data from pdfinfo
 * through SaidaDe. Text is compared after squeeze, so column spacing never decides a result. Each
 * expectation traces the report's break on cliente, its summed and masked valor column, the
 * subtotal and total labels, and the closing summary line.
 */
#include "Ferramentas.h"
#include "MessageRecorder.h"
#include "Relatorio.h"
#include "RelatorioUi.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
// Words of a line of pdftotext output, so column spacing does not matter.
QString squeeze(const QString& text) { return text.simplified(); }

// Three rows, two for one customer and one for another, so the break on cliente yields two groups.
// The last true on the valor column makes it summed.
TRelatorioImpresso vendas()
{
    TRelatorioImpresso r;
    r.titulo = "Faturamento por Cliente";
    r.cabecalho << "Representante: ANA SOUZA" << "Período: 01/03/2025 a 31/03/2025";
    r.adicionaColuna("nf", "NF", 1, Qt::AlignRight);
    r.adicionaColuna("data", "Data", 1.5);
    r.adicionaColuna("cliente", "Cliente", 4);
    r.adicionaColuna("valor", "Valor", 2, Qt::AlignRight, "#,##0.00", true);
    r.rotuloTotal = "Total";
    r.rotuloSubTotal = "Subtotal";
    r.campoQuebra = "cliente";
    // Builds each group heading from the first row of that group.
    r.textoQuebra = [](const QVariantMap& row) { return "Cliente: " + row.value("cliente").toString(); };
    r.resumo << "Fim do relatório";
    r.adicionaLinha({{"NF", 101}, {"Data", QDate(2025, 3, 10)}, {"Cliente", "Mercado Bom Preço"}, {"Valor", 1234.5}});
    // 0.005 shows as "0,01" under the mask. The group sum 1234.5 + 0.005 = 1234.505 shows as
    // "1.234,51", and the grand total 1244.505 shows as "1.244,51".
    r.adicionaLinha({{"NF", 102}, {"Data", QDate(2025, 3, 11)}, {"Cliente", "Mercado Bom Preço"}, {"Valor", 0.005}});
    r.adicionaLinha({{"NF", 103}, {"Data", QDate(2025, 3, 12)}, {"Cliente", "Padaria Sol"}, {"Valor", 10}});
    return r;
}
}  // namespace

TEST(RelatorioTest, BodyHasGroupsSubtotalsAndTotals)
{
    // Line types run as 0 for a group heading, 1 for data, 2 for subtotal, 3 for total and 4 for
    // summary. A line with text is shown as that text; otherwise its cells are joined with '|'.
    const QList<TLinhaImpressao> lines = vendas().monta();
    QStringList seen;
    for (const TLinhaImpressao& l : lines)
        seen << QString::number(l.tipo) + ":" + (l.texto.isEmpty() ? l.celulas.join('|') : l.texto);
    const QStringList expected{
        "0:Cliente: Mercado Bom Preço",
        "1:101|10/03/2025|Mercado Bom Preço|1.234,50",
        "1:102|11/03/2025|Mercado Bom Preço|0,01",
        "2:Subtotal|||1.234,51",
        "0:Cliente: Padaria Sol",
        "1:103|12/03/2025|Padaria Sol|10,00",
        "2:Subtotal|||10,00",
        "3:Total|||1.244,51",
        "4:Fim do relatório",
    };
    EXPECT_EQ(seen, expected);
}

TEST(RelatorioTest, PdfReadsBackWithMasksSumsAndPages)
{
    QTemporaryDir dir;
    TRelatorioImpresso r = vendas();
    // A solid image saved to a file gives logotipo a real path to draw.
    QImage logo(120, 40, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(dir.filePath("logo.png")));
    r.logotipo = dir.filePath("logo.png");

    const QString file = dir.filePath("vendas.pdf");
    QString erro;
    ASSERT_TRUE(SalvaRelatorioPdf(r, file, &erro)) << erro.toStdString();
    const QString text = TextoPdf(file);
    for (const char* expected : {"Faturamento por Cliente", "Representante: ANA SOUZA", "NF Data Cliente Valor",
                                 "Cliente: Mercado Bom Preço", "101 10/03/2025 Mercado Bom Preço 1.234,50",
                                 "Subtotal 1.234,51", "Total 1.244,51", "Fim do relatório", "Página 1 de 1"})
        EXPECT_TRUE(squeeze(text).contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // A4 portrait is 595 by 841 or 842 points; the pattern also accepts a fractional part.
    EXPECT_TRUE(SaidaDe("pdfinfo", {file}).contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12]")));

    // landscape, and a long body flows over pages that repeat the column headers
    r.orientacao = TOrientacao::Paisagem;
    r.campoQuebra.clear();
    // Clears the rows but keeps the columns, so the same layout is reused without the break.
    r.limpaDados();
    // 120 rows at 1.0 each make the total 120,00 and fill at least three landscape pages.
    for (int i = 1; i <= 120; ++i)
        r.adicionaLinha({{"nf", i}, {"cliente", QStringLiteral("Cliente %1").arg(i)}, {"valor", 1.0}});
    ASSERT_TRUE(SalvaRelatorioPdf(r, file));
    const QString info = SaidaDe("pdfinfo", {file});
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+84[12](\\.\\d+)? x 595"))) << info.toStdString();
    const QString longText = TextoPdf(file);
    const int pages = QRegularExpression("Pages:\\s+(\\d+)").match(info).captured(1).toInt();
    EXPECT_GE(pages, 3);
    // The column header appears once per page, so its count must equal the page count.
    EXPECT_EQ(squeeze(longText).count("NF Data Cliente Valor"), pages);
    // "Página N de N" with N equal to the page count shows that the last page is numbered against
    // the real total.
    EXPECT_TRUE(squeeze(longText).contains(QStringLiteral("Página %1 de %1").arg(pages)));
    EXPECT_TRUE(squeeze(longText).contains("Cliente 120"));
    EXPECT_TRUE(squeeze(longText).contains("Total 120,00"));
}

TEST(RelatorioTest, PreviewCountsPagesAndSaves)
{
    QTemporaryDir dir;
    TFormPreviewRelatorio preview(vendas());
    // Three rows fit on one page.
    EXPECT_EQ(preview.paginas(), 1);
    EXPECT_NE(preview.findChild<QWidget*>("BtnImprimir"), nullptr);
    EXPECT_NE(preview.findChild<QWidget*>("BtnSalvarPdf"), nullptr);
    ASSERT_TRUE(preview.salvarPdfEm(dir.filePath("p.pdf")));
    EXPECT_TRUE(squeeze(TextoPdf(dir.filePath("p.pdf"))).contains("Total 1.244,51"));

    MessageRecorder recorder;
    // The folder does not exist, so saving returns false and records exactly one message.
    EXPECT_FALSE(preview.salvarPdfEm(dir.filePath("missing/dir/p.pdf")));
    ASSERT_EQ(recorder.entries.size(), 1);
    EXPECT_TRUE(recorder.last().startsWith("Erro ao salvar PDF "));
}

TEST(RelatorioTest, GrowingCellsWrapWhereOthersAreCut)
{
    QTemporaryDir dir;
    const QString longo = "DISTRIBUIDORA DE ALIMENTOS E BEBIDAS VALE DO RIO TIJUCAS COMERCIO ATACADISTA LTDA";
    TRelatorioImpresso r;
    r.titulo = "Clientes";
    // adicionaColuna returns the column, so cresce can be set in place. Only Nome grows; Cortado
    // gets the same long text and width but is cut.
    r.adicionaColuna("nome", "Nome", 1).cresce = true;
    r.adicionaColuna("cortado", "Cortado", 1);
    r.adicionaColuna("cidade", "Cidade", 1);
    r.adicionaLinha({{"nome", longo}, {"cortado", longo}, {"cidade", "TIJUCAS"}});
    ASSERT_TRUE(SalvaRelatorioPdf(r, dir.filePath("c.pdf")));
    const QString text = squeeze(TextoPdf(dir.filePath("c.pdf")));
    EXPECT_TRUE(text.contains("ATACADISTA")) << text.toStdString();
    EXPECT_TRUE(text.contains("LTDA")) << "the growing cell prints the whole name";
    // U+2026 is the ellipsis left where the fixed cell is cut.
    EXPECT_TRUE(text.contains(QChar(0x2026))) << "the fixed cell is cut with an ellipsis";
    EXPECT_TRUE(text.contains("TIJUCAS"));
}

TEST(RelatorioTest, PreviewTakesFurtherButtonsBesideSalvarPdf)
{
    TFormPreviewRelatorio preview(vendas());
    // The returned button carries the given object name, so it can also be found by that name.
    QPushButton* extra = preview.adicionaBotao("Salvar Planilha", "BtnSalvarPlanilha");
    EXPECT_EQ(preview.findChild<QPushButton*>("BtnSalvarPlanilha"), extra);
    auto* pdf = preview.findChild<QPushButton*>("BtnSalvarPdf");
    // Showing the form lays it out, which gives the buttons real x positions to compare.
    preview.show();
    EXPECT_GT(extra->x(), pdf->x());
    // The added button sits between BtnSalvarPdf and BtnZoomMais.
    EXPECT_LT(extra->x(), preview.findChild<QPushButton*>("BtnZoomMais")->x());
}
