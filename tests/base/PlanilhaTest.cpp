/*
 * Tests spreadsheet export from a query and the direct sheet writer, reading every written .xlsx
 * back with LeXlsx to check cell values, text-versus-number cells, bold styling and column widths.
 * One TestDatabase holding a small venda table is built once per suite and shared; each test gets
 * its own Database pointed at it and its own temporary folder. The export path runs Query, then
 * the DataSource model over it, then ExportaExcelConsulta, which reports progress to a Progresso,
 * problems to the message recorder, and hands the finished file to the opener set with
 * setAbridorArquivos.
 */
#include "DataSet.h"
#include "Exporta.h"
#include "MessageRecorder.h"
#include "Planilha.h"
#include "TestDatabase.h"
#include "XlsxReader.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QTemporaryDir>

namespace {
// Records each progress callback as a string, so a test can compare the whole sequence and its
// order in one check.
class Gauge final : public Progresso {
public:
    void inicia(int maximo) override { eventos << QStringLiteral("inicia %1").arg(maximo); }
    void posicao(int valor) override { eventos << QStringLiteral("posicao %1").arg(valor); }
    void termina() override { eventos << QStringLiteral("termina"); }
    QStringList eventos;
};

class PlanilhaTest : public ::testing::Test {
protected:
    // Runs once before the suite's tests. Row 1 is complete; row 2 has NULL cliente, emissao and
    // cnpj; row 3 has NULL valor, the leap day 29/02/2024 and an empty cnpj string. The export
    // checks rely on these rows one by one.
    static void SetUpTestSuite()
    {
        schema = new TestDatabase("empty");
        schema->run(
            "CREATE TABLE venda (codigo INT, cliente VARCHAR(60), valor DOUBLE, emissao DATE, cnpj VARCHAR(18));"
            "INSERT INTO venda VALUES"
            " (1, 'Mercado São José Ltda', 1234.5, '2025-03-10', '01234567000189'),"
            " (2, NULL, 0.1, NULL, NULL),"
            " (3, 'Bar', NULL, '2024-02-29', '');");
    }
    static void TearDownTestSuite()
    {
        // Nulling the pointer after delete means nothing that runs after the suite can reach the
        // freed database through it.
        delete schema;
        schema = nullptr;
    }
    // Runs per test, so it depends on schema having been built by SetUpTestSuite.
    void SetUp() override { db.setProfile(schema->profile()); }

    static TestDatabase* schema;
    Database db{"PlanilhaTest"};
    QTemporaryDir dir;
};
TestDatabase* PlanilhaTest::schema = nullptr;
}  // namespace

TEST_F(PlanilhaTest, ExportWritesTypedCellsUnderTheDisplayLabels)
{
    Query consulta;
    DataSource modelo(&consulta);
    // With c = 1, all three rows match and come back ordered, so sheet rows 2, 3 and 4 hold codigo
    // 1, 2 and 3.
    consulta.Abre(db, "SELECT codigo, cliente, valor, emissao, cnpj FROM venda WHERE codigo >= :c ORDER BY codigo",
                  {{"c", 1}});
    consulta.SetDisplayLabel("cliente", "Cliente");
    consulta.SetDisplayLabel("valor", "Valor R$");
    FormataCampoValor(consulta, "valor");  // display only: the cell keeps the number

    Gauge gauge;
    MessageRecorder recorder;
    QString aberto;
    // The lambda captures the local aberto by reference, so the opener is reset to nullptr right
    // after the export and later code never calls into a dead local.
    setAbridorArquivos([&](const QString& f) { aberto = f; });
    const QString path = ExportaExcelConsulta(modelo, &gauge, dir.filePath("venda.xlsx"));
    setAbridorArquivos(nullptr);
    // On failure, prints every recorded message to show why no file was written.
    ASSERT_EQ(path, dir.filePath("venda.xlsx")) << recorder.texts().join("\n").toStdString();
    EXPECT_EQ(aberto, path);
    EXPECT_TRUE(recorder.entries.isEmpty());
    // Three rows give inicia 3, one posicao per row numbered from 1, then termina.
    EXPECT_EQ(gauge.eventos, QStringList({"inicia 3", "posicao 1", "posicao 2", "posicao 3", "termina"}));

    const XlsxSheet s = LeXlsx(path);
    // One header row plus three data rows gives a last row of 4.
    EXPECT_EQ(s.ultimaLinha, 4);
    const QStringList header{"codigo", "Cliente", "Valor R$", "emissao", "cnpj"};
    for (int c = 0; c < header.size(); ++c) {
        // Column index c maps to letter A + c; for example, c = 2 gives the reference "C1".
        const QString ref = QChar('A' + c) + QStringLiteral("1");
        EXPECT_EQ(s.cells[ref].valor, header[c]);
        EXPECT_TRUE(s.cells[ref].texto);
        EXPECT_TRUE(s.negrito(ref)) << ref.toStdString();
    }
    EXPECT_FALSE(s.cells["A2"].texto);
    EXPECT_EQ(s.cells["A2"].valor, "1");
    EXPECT_EQ(s.cells["B2"].valor, QString::fromUtf8("Mercado São José Ltda"));
    EXPECT_FALSE(s.cells["C2"].texto);
    EXPECT_DOUBLE_EQ(s.cells["C2"].valor.toDouble(), 1234.5);
    EXPECT_FALSE(s.negrito("C2"));
    EXPECT_TRUE(s.cells["D2"].texto);  // dates stay text
    EXPECT_EQ(s.cells["D2"].valor, "10/03/2025");
    EXPECT_TRUE(s.cells["E2"].texto);  // a code keeps its leading zero
    EXPECT_EQ(s.cells["E2"].valor, "01234567000189");
    EXPECT_DOUBLE_EQ(s.cells["C3"].valor.toDouble(), 0.1);
    // A NULL leaves no cell at all: B3, D3 and E3 come from row 2's NULLs, and C4 from row 3's
    // NULL valor.
    for (const char* empty : {"B3", "D3", "E3", "C4"})
        EXPECT_FALSE(s.tem(empty)) << empty;
    EXPECT_EQ(s.cells["D4"].valor, "29/02/2024");
    // widths follow the content: the customer's name is the widest text
    ASSERT_TRUE(s.larguras.contains(2));
    // The 21-character name must fit, so its column is wider than its character count.
    EXPECT_GT(s.larguras[2], QString("Mercado São José Ltda").size());
    EXPECT_LT(s.larguras[1], s.larguras[2]);
}

TEST_F(PlanilhaTest, EmptyQueryGivesTheHeaderAlone)
{
    Query consulta;
    DataSource modelo(&consulta);
    consulta.Abre(db, "SELECT codigo, cliente FROM venda WHERE codigo < 0");
    MessageRecorder recorder;
    const QString path = ExportaExcelConsulta(modelo, nullptr, dir.filePath("vazia.xlsx"));
    ASSERT_FALSE(path.isEmpty());
    const XlsxSheet s = LeXlsx(path);
    EXPECT_EQ(s.ultimaLinha, 1);
    // Only the two header cells exist: an empty result writes no data rows.
    EXPECT_EQ(s.cells.size(), 2);
    EXPECT_EQ(s.cells["A1"].valor, "codigo");
    EXPECT_EQ(s.cells["B1"].valor, "cliente");
}

TEST_F(PlanilhaTest, UnwritableFileIsReported)
{
    Query consulta;
    DataSource modelo(&consulta);
    consulta.Abre(db, "SELECT codigo FROM venda");
    MessageRecorder recorder;
    Gauge gauge;
    // The folder does not exist, so the export returns an empty path instead of throwing.
    EXPECT_TRUE(ExportaExcelConsulta(modelo, &gauge, dir.filePath("no/such/folder/x.xlsx")).isEmpty());
    // Exactly two messages: a warning captioned "Erro", then one that carries the error detail
    // after a fixed prefix.
    ASSERT_EQ(recorder.entries.size(), 2);
    EXPECT_EQ(recorder.entries[0].text, "Versão do Ms-ExcelIncompatível");
    EXPECT_EQ(recorder.entries[0].caption, "Erro");
    EXPECT_EQ(recorder.entries[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(recorder.entries[1].text.startsWith("Erro ao gerar excel "));
    EXPECT_GT(recorder.entries[1].text.size(), QString("Erro ao gerar excel ").size());
}

TEST_F(PlanilhaTest, WriterKeepsFormulasFormatsAndWidths)
{
    const QString path = dir.filePath("livre.xlsx");
    Planilha p;
    // Cells are addressed as (row, column), both starting at 1, between abre and fecha.
    p.abre(path);
    p.texto(1, 1, "Produto", true);
    p.texto(1, 2, "Preço", true);
    p.texto(2, 1, "Farofa Tradicional 12x500g");
    p.numero(2, 2, 10.5, "#,##0.00");
    p.numero(3, 2, 4.25, "#,##0.00");
    // The formula is given with a leading '=' and read back without it.
    p.formula(4, 2, "=SUM(B2:B3)", "#,##0.00", true);
    // Widths are fitted before fecha writes the file. "Farofa Tradicional 12x500g" has 26
    // characters, which is why column 1 must come out wider than 26.
    p.ajustaLarguras();
    p.fecha();

    const XlsxSheet s = LeXlsx(path);
    EXPECT_EQ(s.cells["B4"].formula, "SUM(B2:B3)");
    EXPECT_TRUE(s.negrito("B4"));
    EXPECT_TRUE(s.negrito("A1"));
    EXPECT_FALSE(s.negrito("A2"));
    EXPECT_GT(s.larguras[1], 26);
    // Once fecha has run, further writes throw PlanilhaError.
    EXPECT_THROW(p.texto(1, 1, "closed"), PlanilhaError);
}

TEST_F(PlanilhaTest, QueryFormatsForDisplayOnly)
{
    Query consulta;
    DataSource modelo(&consulta);
    // In Fatal mode, any breach of the model contract while the query opens or reformats stops the
    // test.
    QAbstractItemModelTester tester(&modelo, QAbstractItemModelTester::FailureReportingMode::Fatal);
    consulta.Abre(db, "SELECT codigo, valor, emissao FROM venda ORDER BY codigo");
    // Sets "0.00" only on real columns. The display role then shows a comma decimal, "1234,50",
    // while the edit role keeps the raw 1234.5.
    FormataCamposReais(consulta);
    EXPECT_EQ(consulta.Field(1).DisplayFormat, "0.00");
    EXPECT_TRUE(consulta.Field(0).DisplayFormat.isEmpty());  // integers are not reals
    EXPECT_EQ(modelo.data(modelo.index(0, 1)).toString(), "1234,50");
    EXPECT_DOUBLE_EQ(modelo.data(modelo.index(0, 1), Qt::EditRole).toDouble(), 1234.5);
    // Matches the field written "VALOR" to valor regardless of case and adds a thousands
    // separator: "1.234,50".
    FormataCampoValor(consulta, "VALOR");
    EXPECT_EQ(modelo.data(modelo.index(0, 1)).toString(), "1.234,50");
    EXPECT_EQ(modelo.data(modelo.index(0, 2)).toString(), "10/03/2025");
    EXPECT_TRUE(modelo.data(modelo.index(2, 1)).isNull());
    // Lookup by the name "Emissao" also ignores case.
    EXPECT_EQ(consulta.Value(2, "Emissao").toDate(), QDate(2024, 2, 29));

    // labels and formats survive a reopen with other parameters
    consulta.SetDisplayLabel("valor", "Valor");
    // The label and format set on valor must carry over into a reopen with different SQL and
    // parameters.
    consulta.Abre(db, "SELECT codigo, valor FROM venda WHERE codigo = :c", {{"c", 1}});
    EXPECT_EQ(modelo.headerData(1, Qt::Horizontal).toString(), "Valor");
    EXPECT_EQ(modelo.data(modelo.index(0, 1)).toString(), "1.234,50");
}
