/*
 * Tests exporting representative 7's rows of TempTabela to CSV, to a spreadsheet and to a printed
 * report. The suite inserts only the rows of `kLinhas` into an otherwise empty order database.
 * Each test gets its own temporary folder. The file opener is swapped for a lambda that records
 * paths, and MessageRecorder captures the messages shown. The exported content is then read back
 * and checked byte by byte, cell by cell or line by line.
 */
#include "ExportaTabela.h"

#include "BancosTabela.h"
#include "Database.h"
#include "Exporta.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "XlsxReader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {
// Representative 7's generated list: one product with MVA and a name quoted for its quotes,
// one without MVA whose name is quoted for its ";" alone. Another representative's row must
// stay out.
const char* kLinhas = R"(
INSERT INTO TempTabela (id, IdRep, Codigo, Produto, Un, IvaSt, Estado, Quantidade, v1, v2, v3, v4, Ipi, PorcStNormal,
                        PorcStSimples) VALUES
 (1, 7, 604, 'Bolacha; "Maria"', 'CX', 30.5, 'SP', 12, 12.345, 11.5, 10.25, 9, 0, 11.4, 13.25),
 (2, 7, 601, 'Alfajor;Doce', 'UN', 0, 'SP', 6, 20, 19, 18, 17, 5, 0, 0),
 (3, 8, 999, 'Outro', 'CX', 0, 'SP', 1, 1, 1, 1, 1, 0, 0, 0);
)";

// No back-office files are given, so the inherited SetUp leaves `ext` closed.
class ExportaTabelaTest : public BancosTabela {
public:
    static void SetUpTestSuite()
    {
        criaBancos({}, {}, QString::fromUtf8(kLinhas));
    }
    static void TearDownTestSuite() { apagaBancos(); }

protected:
    void SetUp() override
    {
        BancosTabela::SetUp();
        // Recording instead of opening keeps tests from launching programs. TearDown restores the
        // default by passing an empty function.
        setAbridorArquivos([this](const QString& f) { abertos << f; });
    }
    void TearDown() override { setAbridorArquivos({}); }

    QTemporaryDir dir;
    QStringList abertos;
};

}  // namespace

TEST_F(ExportaTabelaTest, CsvBytesAndTheOpenedFolder)
{
    // The folders do not exist yet, so success means ExportaCSV creates them. The spreadsheet
    // export below fails on the same situation.
    const QString arquivo = dir.filePath(QStringLiteral("nova/pasta/Tabela.csv"));
    MessageRecorder recorder;
    ASSERT_TRUE(ExportaCSV(db, 7, arquivo));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Expected: a fixed header, CRLF line ends and decimal commas. Fields with ";" or quotes are
    // quoted, with inner quotes doubled. Representative 8's row is absent.
    EXPECT_EQ(f.readAll(),
              QByteArray("\xEF\xBB\xBF"
                         "CODIGO;PRODUTO;UN;IVAST;ESTADO;QUANTIDADE;VALOR1;VALOR2;VALOR3;VALOR4;IPI;PORCSTNORMAL;"
                         "PORCSTSIMPLES\r\n"
                         "604;\"Bolacha; \"\"Maria\"\"\";CX;30,5;SP;12;12,345;11,5;10,25;9;0;11,4;13,25\r\n"
                         "601;\"Alfajor;Doce\";UN;0;SP;6;20;19;18;17;5;0;0\r\n"));
    EXPECT_EQ(recorder.texts(),
              QStringList{QStringLiteral("A Pasta com o arquivo Tabela.csv será aberta. Abrir o arquivo no excell")});
    // For CSV the containing folder is opened, not the file; the spreadsheet test expects the file
    // itself.
    EXPECT_EQ(abertos, QStringList{dir.filePath(QStringLiteral("nova/pasta"))});
}

TEST_F(ExportaTabelaTest, CsvWriteFailureIsShownWithoutSuccess)
{
    // A plain file named "arquivo" makes the folder path below impossible, forcing the write to
    // fail.
    QFile bloqueio(dir.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    MessageRecorder recorder;
    EXPECT_FALSE(ExportaCSV(db, 7, dir.filePath(QStringLiteral("arquivo/Tabela.csv"))));
    // Exactly one error message, and the opener must not be called on failure.
    ASSERT_EQ(recorder.entries.size(), 1);
    EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("Erro função ExportaCSV "))) << recorder.last().toStdString();
    EXPECT_TRUE(abertos.isEmpty());
}

TEST_F(ExportaTabelaTest, SpreadsheetTitlesNumbersTextAndStFormulas)
{
    const QString arquivo = dir.filePath(QStringLiteral("tabela.xlsx"));
    ASSERT_EQ(ExportaExcel(db, 7, arquivo), arquivo);
    EXPECT_EQ(abertos, QStringList{arquivo});
    const XlsxSheet s = LeXlsx(arquivo);
    // Row 3 is last: one title row plus the two rows of representative 7.
    EXPECT_EQ(s.ultimaLinha, 3);
    EXPECT_EQ(s.cells["A1"].valor, QStringLiteral("Código"));
    EXPECT_EQ(s.cells["N1"].valor, QStringLiteral("AL. IPI"));
    for (const char* c : {"A1", "E1", "K1", "N1"})
        EXPECT_TRUE(s.negrito(QString::fromLatin1(c))) << c;
    EXPECT_FALSE(s.negrito(QStringLiteral("A2")));
    EXPECT_FALSE(s.cells["A2"].texto);
    EXPECT_EQ(s.cells["A2"].valor.toDouble(), 604);
    EXPECT_EQ(s.cells["B2"].valor, QStringLiteral("Bolacha; \"Maria\""));
    // Quantity is written as text while the code in A2 is numeric.
    EXPECT_TRUE(s.cells["D2"].texto) << "quantity as text";
    EXPECT_EQ(s.cells["D2"].valor, QStringLiteral("12"));
    EXPECT_EQ(s.cells["E2"].valor.toDouble(), 12.345);
    // J2 holds the ST value, rate × price / 100 (11.4 × 12.345 / 100 ≈ 1.407). K2's formula
    // derives the rate back from J2 and E2.
    EXPECT_NEAR(s.cells["J2"].valor.toDouble(), 11.4 * 12.345 / 100, 1e-12);
    EXPECT_EQ(s.cells["K2"].formula, QStringLiteral("J2/E2%"));
    EXPECT_NEAR(s.cells["L2"].valor.toDouble(), 13.25 * 12.345 / 100, 1e-12);
    EXPECT_EQ(s.cells["M2"].formula, QStringLiteral("L2/E2%"));
    // Without MVA the ST cells stay empty.
    for (const char* c : {"J3", "K3", "L3", "M3"})
        EXPECT_FALSE(s.tem(QString::fromLatin1(c))) << c;
    EXPECT_EQ(s.cells["N3"].valor.toDouble(), 5);
    // The width stored at index 2 must exceed that at index 3, showing the widths follow the
    // content.
    EXPECT_GT(s.larguras.value(2), s.larguras.value(3)) << "fitted widths";
}

TEST_F(ExportaTabelaTest, SpreadsheetFailureNamesTheError)
{
    MessageRecorder recorder;
    // A missing folder makes the spreadsheet export return an empty path instead of the file name.
    EXPECT_TRUE(ExportaExcel(db, 7, dir.filePath(QStringLiteral("sem/pasta/tabela.xlsx"))).isEmpty());
    ASSERT_EQ(recorder.entries.size(), 1);
    EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("Erro Exportar Excel = "))) << recorder.last().toStdString();
    EXPECT_TRUE(abertos.isEmpty());
}

TEST_F(ExportaTabelaTest, ReportLinesInListOrder)
{
    const TRelatorioImpresso r = RelatorioTabela(db, 7, QStringLiteral("logo.png"));
    EXPECT_EQ(r.titulo, QStringLiteral("Tabela de Preço"));
    EXPECT_EQ(r.logotipo, QStringLiteral("logo.png"));
    QStringList titulos;
    for (const TColunaRelatorio& c : r.colunas)
        titulos << c.titulo;
    EXPECT_EQ(titulos, (QStringList{"Código", "Produto", "Valor 1", "Valor 2", "Valor 3", "Valor 4", "IPI"}));
    EXPECT_TRUE(r.colunas[1].cresce);
    const QList<TLinhaImpressao> linhas = r.monta();
    ASSERT_EQ(linhas.size(), 2);
    // Prices are shown with two decimals and a decimal comma, so 12.345 becomes "12,35".
    EXPECT_EQ(linhas[0].celulas,
              (QStringList{"604", "Bolacha; \"Maria\"", "12,35", "11,50", "10,25", "9,00", "0,00"}));
    EXPECT_EQ(linhas[1].celulas.first(), QStringLiteral("601"));
}
