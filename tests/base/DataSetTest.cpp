/*
 * Checks the DataSource model over a MemDataSet. Each cell's display text must match
 * TRelatorioImpresso::formata for its value and display format. Format and label changes must
 * reach the view and survive a Close and Open. The cellColours hook must feed the foreground and
 * background roles. Every test starts from five typed fields and three records, the last all null,
 * with a format set on valor before Open. QAbstractItemModelTester watches the model throughout
 * and aborts on any breach of the model contract.
 */
#include "DataSet.h"
#include "Relatorio.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

// Builds a field from its name, type and an optional display mask; by default there is no mask.
TField campo(const char* nome, TFieldType tipo, const char* mascara = "")
{
    TField f;
    f.FieldName = QString::fromLatin1(nome);
    f.DataType = tipo;
    f.DisplayFormat = QString::fromLatin1(mascara);
    return f;
}

// Rows of every kind the screens show, nulls included.
class DataSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ds.Definition = {campo("codigo", TFieldType::ftInteger), campo("valor", TFieldType::ftFloat),
                         campo("emissao", TFieldType::ftDate), campo("alterado", TFieldType::ftDateTime),
                         campo("nome", TFieldType::ftString)};
        ds.Records = {
            {1, 1234.5, QDate(2025, 3, 10), QDateTime(QDate(2025, 3, 10), QTime(0, 0)), QString("Bar do Zé")},
            {2, -0.5, QDate(2024, 2, 29), QDateTime(QDate(2024, 2, 29), QTime(14, 5)), QString()},
            {QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        };
        // The field is named "valor" but the format is set as "VALOR", and cell (0,1) still shows
        // "1.234,50", so the name lookup here does not depend on case.
        ds.SetDisplayFormat("VALOR", "#,##0.00");  // before the opening, kept by name
        ds.Open();
    }

    QString shown(int row, int column) const { return modelo.data(modelo.index(row, column)).toString(); }

    MemDataSet ds;
    // The members are built in declaration order: the model refers to ds, and the tester to the
    // model.
    DataSource modelo{&ds};
    QAbstractItemModelTester tester{&modelo, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

}  // namespace

TEST_F(DataSetTest, GridShowsWhatReportsAndSheetsShow)
{
    EXPECT_EQ(shown(0, 0), "1");
    EXPECT_EQ(shown(0, 1), "1.234,50");
    EXPECT_EQ(shown(1, 1), "-0,50");
    EXPECT_EQ(shown(0, 2), "10/03/2025");
    EXPECT_EQ(shown(0, 3), "10/03/2025");  // midnight: the date alone, as in the reports
    EXPECT_EQ(shown(1, 3), "29/02/2024 14:05:00");
    EXPECT_EQ(shown(0, 4), "Bar do Zé");
    for (int c = 0; c < ds.FieldCount(); ++c) {
        // A null value gives an invalid QVariant, not an empty string.
        EXPECT_FALSE(modelo.data(modelo.index(2, c)).isValid()) << c;  // a null shows nothing
        for (int r = 0; r < ds.RecordCount(); ++r)
            EXPECT_EQ(shown(r, c), TRelatorioImpresso::formata(ds.Value(r, c), ds.Field(c).DisplayFormat))
                << r << "," << c;
    }
}

TEST_F(DataSetTest, FormatAndTitleChangesReachTheViewAndOutliveAReopen)
{
    QSignalSpy dados(&modelo, &QAbstractItemModel::dataChanged);
    QSignalSpy titulos(&modelo, &QAbstractItemModel::headerDataChanged);
    ds.SetDisplayFormat("valor", "0.0");
    ds.SetDisplayLabel("valor", "Valor R$");
    // The two changes together yield two dataChanged and two headerDataChanged signals.
    EXPECT_EQ(dados.size(), 2);
    EXPECT_EQ(titulos.size(), 2);
    // With the mask "0.0", 1234.5 shows with one decimal and no grouping.
    EXPECT_EQ(shown(0, 1), "1234,5");
    EXPECT_EQ(modelo.headerData(1, Qt::Horizontal).toString(), "Valor R$");
    // A column without a label shows its field name.
    EXPECT_EQ(modelo.headerData(0, Qt::Horizontal).toString(), "codigo");

    ds.Close();
    ds.Open();
    EXPECT_EQ(shown(0, 1), "1234,5");
    EXPECT_EQ(modelo.headerData(1, Qt::Horizontal).toString(), "Valor R$");
}

TEST_F(DataSetTest, ColourHookServesTheColourRolesByRowValues)
{
    EXPECT_FALSE(modelo.data(modelo.index(0, 0), Qt::BackgroundRole).isValid());
    // negative values in red on the whole row; a missing code marks its own cell only
    modelo.cellColours = [](const DataSet& d, int record, int field) {
        CellColours c;
        if (d.Value(record, "valor").toDouble() < 0)
            c.foreground = Qt::red;
        if (field == 0 && d.Value(record, 0).isNull())
            c.background = Qt::yellow;
        return c;
    };
    // Record 1 has valor -0.5, so even its nome column (4) is red.
    EXPECT_EQ(modelo.data(modelo.index(1, 4), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(modelo.data(modelo.index(1, 4), Qt::BackgroundRole).isValid());
    EXPECT_FALSE(modelo.data(modelo.index(0, 1), Qt::ForegroundRole).isValid());
    // Record 2 has a null codigo, so only field 0 of that row is yellow.
    EXPECT_EQ(modelo.data(modelo.index(2, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_FALSE(modelo.data(modelo.index(2, 1), Qt::BackgroundRole).isValid());

    // the hook follows the visible records, not the stored ones: nulls sort first
    ds.SetIndexFieldNames("valor");
    // After sorting by valor the rows are null, -0.5 and 1234.5, so the null record is now row 0
    // and row 2 holds codigo 1.
    EXPECT_EQ(modelo.data(modelo.index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_FALSE(modelo.data(modelo.index(2, 0), Qt::BackgroundRole).isValid());
}
