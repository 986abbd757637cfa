// The print page's list and the print of one order, as PDF and spreadsheet.
#include "PedidoFixture.h"

#include "Exporta.h"
#include "Ferramentas.h"
#include "ImpressaoPedido.h"
#include "QtPrinters.h"
#include "RelatorioUi.h"
#include "XlsxReader.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
// Order 9101 of customer 1001 (list 1 and 2): product 501 twice, a bonus row from list 1 and
// a normal one from list 2, with ST and no IPI; product 503 with IPI and no ST.
// 9102 is transmitted, 9103 of another status, 9104 out of the period, 9105 another rep's.
class ImpressaoPedidoTest : public PedidoFixture {
protected:
    // Orders 9101 to 9105 with fixed ids, and items only for 9101 and 9102, as described above the
    // class.
    void SetUp() override
    {
        PedidoFixture::SetUp();
        s_db->run(QStringLiteral(
            "INSERT INTO pedido (id, id_cliente, status, id_representante, data_emissao, codigo_prazo, total, "
            "desconto, liquido) VALUES "
            "(9101, 1001, 'G', 7, '2025-05-10', 3, 110, 1, 109), (9102, 1005, 'E', 7, '2025-05-31', 2, 50, 0, 50), "
            "(9103, 1001, 'X', 7, '2025-05-01', 2, 1234567.891, 0, 1234567.891), "
            "(9104, 1001, 'G', 7, '2025-06-01', 2, 1, 0, 1), (9105, 1001, 'G', 8, '2025-05-10', 2, 1, 0, 1);"
            "INSERT INTO itens_pedido (id_pedido, codigo_produto, tabela, quantidade, valor, desconto, ipi, vlIpi, "
            "VlSubTributaria, bonificado) VALUES "
            "(9101, 501, 1, 2, 10, 1, 0, 0, 3, 1), (9101, 503, 1, 1, 30, 0, 15, 4.5, 0, 0), "
            "(9101, 501, 2, 3, 20, 0, 0, 0, 2, 0), (9102, 503, 2, 1, 50, 0, 0, 0, 0, 0);"));
    }
    void TearDown() override
    {
        // Items are deleted before their orders.
        s_db->run(QStringLiteral("DELETE FROM itens_pedido WHERE id_pedido BETWEEN 9101 AND 9105;"
                                 "DELETE FROM pedido WHERE id BETWEEN 9101 AND 9105;"));
        PedidoFixture::TearDown();
    }
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros return from the function, which
    // needs a void function.
    PedidoImpresso imprime(qint64 id)
    {
        ImpressaoPedido impressao(db, sessao.codigoRep);
        PedidoImpresso p;
        EXPECT_TRUE(impressao.ImprimePedido(id, p));
        return p;
    }
};

// Text lines as they are, and table lines as their cells joined by "|", so a whole printout
// compares as one list.
QStringList corpo(const TRelatorioImpresso& r)
{
    QStringList out;
    for (const TLinhaImpressao& l : r.monta())
        out << (l.texto.isEmpty() ? l.celulas.join(u'|') : l.texto);
    return out;
}
}  // namespace

TEST_F(ImpressaoPedidoTest, ListHoldsTheRepresentativesOrdersOfThePeriodInEveryStatus)
{
    ImpressaoPedido impressao(db, sessao.codigoRep);
    // The period is May 1 to 31. It excludes 9104 (June 1) and 9105 (representative 8) but keeps
    // statuses E and X.
    impressao.ConsultaPedidosImpressao(QDate(2025, 5, 1), QDate(2025, 5, 31));
    const Query& q = impressao.pedidos;
    QStringList linhas;
    for (int i = 0; i < q.RecordCount(); ++i)
        linhas << QStringList{q.DisplayText(i, q.FieldIndex("id")), q.DisplayText(i, q.FieldIndex("DATA")),
                              q.DisplayText(i, q.FieldIndex("RAZAO_SOCIAL")), q.DisplayText(i, q.FieldIndex("TOTAL")),
                              q.DisplayText(i, q.FieldIndex("LIQUIDO")), q.DisplayText(i, q.FieldIndex("IdPrazo"))}
                      .join(u'|');
    // Sorted because the list's order is not part of what is checked.
    linhas.sort();
    // Totals are shown with thousands dots and two decimals: 1234567.891 appears as 1.234.567,89.
    EXPECT_EQ(linhas, (QStringList{"9101|10/05/2025|Revenda SC|110,00|109,00|3",
                                   "9102|31/05/2025|Pessoa SC|50,00|50,00|2",
                                   "9103|01/05/2025|Revenda SC|1.234.567,89|1.234.567,89|2"}));
}

TEST_F(ImpressaoPedidoTest, PrintSumsAProductOrderedTwiceIntoOneLineInTwoStatements)
{
    ImpressaoPedido impressao(db, sessao.codigoRep);
    PedidoImpresso p;
    const quint64 antes = db.statementCount();
    ASSERT_TRUE(impressao.ImprimePedido(9101, p));
    // One statement for the header and one for the summed items, however many rows a product has.
    EXPECT_EQ(db.statementCount() - antes, 2u);
    EXPECT_EQ(p.razaoSocial, QStringLiteral("Revenda SC"));
    const TRelatorioImpresso& r = p.relatorio;
    EXPECT_EQ(r.titulo, QStringLiteral("Pedido 9101"));
    EXPECT_EQ(r.cabecalho,
              (QStringList{"Revenda SC", "Data: 10/05/2025", "Prazo: 30/60/90 DIAS", "CNPJ: 11111111000101"}));
    // 501: 2 x 10 + 3 x 20 = 80 over 5 units; ST 3 + 2; no IPI. 503: no ST.
    EXPECT_EQ(corpo(r), (QStringList{"501|Produto 501|5,00|16,00|80,00|5,00|-", "503|Produto 503|1,00|30,00|30,00|-|4,50",
                                     QString::fromUtf8("Sub. Tributária 5,00"), "IPI 4,50", "Produtos 110,00",
                                     "Desconto -1,00", QString::fromUtf8("Líquido 118,50")}));

    // Refused for the other representative's order and for a missing id, and in both cases nothing
    // is printed.
    EXPECT_FALSE(impressao.ImprimePedido(9105, p)) << "another representative's order";
    EXPECT_FALSE(impressao.ImprimePedido(999999, p)) << "no such order";
}

TEST_F(ImpressaoPedidoTest, PdfAndSpreadsheetCarryTheSummedLines)
{
    const PedidoImpresso p = imprime(9101);
    QTemporaryDir dir;
    // The file name comes from NomePdfPedido, checked in the last test.
    const QString pdf = dir.filePath(NomePdfPedido(p.id, p.razaoSocial));
    QString erro;
    ASSERT_TRUE(SalvaRelatorioPdf(p.relatorio, pdf, &erro)) << erro.toStdString();
    EXPECT_TRUE(pdf.endsWith(QStringLiteral("/Pedido 9101 - Revenda SC.pdf")));
    const QString texto = TextoPdf(pdf);
    QStringList linhas;
    for (const QString& l : texto.split(u'\n'))
        linhas << l.simplified();
    for (const char* esperado : {"Pedido 9101", "Revenda SC", "Data: 10/05/2025", "Prazo: 30/60/90 DIAS",
                                 "CNPJ: 11111111000101", "501 Produto 501 5,00 16,00 80,00 5,00 -",
                                 "503 Produto 503 1,00 30,00 30,00 - 4,50", "Produtos 110,00", "Desconto -1,00",
                                 "Líquido 118,50"})
        EXPECT_TRUE(linhas.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // Product 501 appears once in the PDF, confirming the two rows were summed.
    EXPECT_EQ(texto.count(QStringLiteral("Produto 501")), 1);
    EXPECT_TRUE(SaidaDe(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression("Title:\\s+Pedido 9101\n")));

    const QString xlsx = dir.filePath(QStringLiteral("p.xlsx"));
    SalvaRelatorioPlanilha(p.relatorio, xlsx);
    const XlsxSheet s = LeXlsx(xlsx);
    // Row 1 is the bold header, and rows 2 and 3 are the two products.
    EXPECT_EQ(s.ultimaLinha, 3);
    const QStringList linha2{s.cells.value("A2").valor, s.cells.value("B2").valor, s.cells.value("C2").valor,
                             s.cells.value("D2").valor, s.cells.value("E2").valor, s.cells.value("F2").valor,
                             s.cells.value("G2").valor};
    // Spreadsheet cells hold numbers with a dot decimal, and the "-" of the print becomes 0.
    EXPECT_EQ(linha2, (QStringList{"501", "Produto 501", "5", "16", "80", "5", "0"}));
    EXPECT_EQ(s.cells.value("G3").valor, QStringLiteral("4.5"));
    EXPECT_TRUE(s.negrito("A1"));
}

TEST(NomePdfPedidoTest, CustomerNameBecomesAFileNameEverySystemAccepts)
{
    // The file-name cases below cover these rules. Characters Windows forbids, and control
    // characters, become "-". Trailing dots and spaces are trimmed. An empty name drops " - ". The
    // whole name is at most 120 characters.
    const QString longo = QString(200, u'A');
    struct Caso {
        qint64 id;
        QString razao;
        QString nome;
    } casos[] = {
        {12, "Revenda SC", "Pedido 12 - Revenda SC.pdf"},
        {12, "A\\B/C:D*E?F\"G<H>I|J", "Pedido 12 - A-B-C-D-E-F-G-H-I-J.pdf"},
        {12, QString::fromUtf8("Pão\tde\nAçúcar\x7f"), QString::fromUtf8("Pedido 12 - Pão-de-Açúcar-.pdf")},
        {12, "COMERCIO LTDA.", "Pedido 12 - COMERCIO LTDA.pdf"},
        {12, "COMERCIO . . ", "Pedido 12 - COMERCIO.pdf"},
        {12, "  ", "Pedido 12.pdf"},
        {12, "...", "Pedido 12.pdf"},
        {7, longo, "Pedido 7 - " + QString(120 - 4 - 11, u'A') + ".pdf"},
        {7, QString(104, u'B') + " X", "Pedido 7 - " + QString(104, u'B') + ".pdf"},
        {7, QString(104, u'C') + QString::fromUtf8("😀😀"), "Pedido 7 - " + QString(104, u'C') + ".pdf"},
    };
    for (const Caso& c : casos) {
        const QString nome = NomePdfPedido(c.id, c.razao);
        EXPECT_EQ(nome, c.nome) << c.razao.toStdString();
        EXPECT_LE(nome.size(), 120);
    }
}
