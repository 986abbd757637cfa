/*
 * Tests that a grid set up with MantemSelecaoPorChave keeps its choice by the "id" key when the
 * list under it is reloaded, and that AcompanhaLinhaAtual follows the list's current row. The
 * fixture fills a MemDataSet with id and nome, shows it through a DataSource in a QTableView, and
 * reloads the list with aoSair whenever focus leaves the line edit. SetUp only finishes once the
 * window is active, because the focus-driven reload depends on real focus moves.
 */
#include "DataSet.h"
#include "SelecaoPorChave.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

// A grid over a list the box's exit reloads, as a month box reloads its screen's grid.
class SelecaoPorChaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lista.Definition = {campo("id"), campo("nome")};
        carrega({1, 2, 3, 4});
        fonte.setDataSet(&lista);
        // In Fatal mode the tester aborts on any breach of the model contract, so every Close/Open
        // in carrega also checks the DataSource's signals.
        tester = std::make_unique<QAbstractItemModelTester>(&fonte, QAbstractItemModelTester::FailureReportingMode::Fatal);
        form.resize(500, 300);
        caixa = new QLineEdit(&form);
        caixa->setGeometry(10, 10, 100, 24);
        grade = new QTableView(&form);
        grade->setGeometry(10, 50, 400, 220);
        grade->setModel(&fonte);
        // Called after setModel; "id" is the field compared across reloads to find the same record
        // again.
        MantemSelecaoPorChave(grade, {QStringLiteral("id")});
        // The form is the connection's context, so the handler is dropped with the fixture; a
        // reload runs only when focus leaves caixa and aoSair is not empty.
        QObject::connect(qApp, &QApplication::focusChanged, &form, [this](QWidget* antes, QWidget*) {
            if (antes == caixa && !aoSair.isEmpty())
                carrega(aoSair);
        });
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    static TField campo(const char* nome)
    {
        TField f;
        f.FieldName = QString::fromLatin1(nome);
        // The type comes from the first letter, so "id" is ftInteger and "nome" is ftString.
        f.DataType = nome[0] == 'i' ? TFieldType::ftInteger : TFieldType::ftString;
        return f;
    }
    // Close before clearing Records and Open after, so each call is one full reset of the dataset
    // and its DataSource; an empty list leaves the dataset open with no records.
    void carrega(const QList<int>& ids)
    {
        lista.Close();
        lista.Records.clear();
        for (const int id : ids)
            lista.Records << QVector<QVariant>{id, QStringLiteral("item %1").arg(id)};
        lista.Open();
    }
    int idAtual() const
    {
        const QModelIndex i = grade->currentIndex();
        // Gives 0 when no index is current; the ids used start at 1, so 0 can mean "nothing
        // chosen".
        return i.isValid() ? lista.Value(i.row(), QStringLiteral("id")).toInt() : 0;
    }
    // Aims at the centre of the nome cell, so the row number counts in the rows loaded at that
    // moment.
    QPoint pontoDaLinha(int linha) const { return grade->visualRect(fonte.index(linha, 1)).center(); }

    MemDataSet lista;
    DataSource fonte;
    std::unique_ptr<QAbstractItemModelTester> tester;
    QWidget form;
    QLineEdit* caixa = nullptr;
    QTableView* grade = nullptr;
    QList<int> aoSair;  // the rows the box's exit loads; empty: no reload
};

TEST_F(SelecaoPorChaveTest, AClickThatReloadsTheGridPicksTheRecordThatWasUnderThePointer)
{
    // For example, "rows shift up": the click hits row 2 (id 3), and the reload to {2, 3, 4} moves
    // id 3 to row 1, which the grid must select.
    const struct {
        const char* caso;
        QList<int> recarga;
        int esperado;  // 0: nothing chosen
    } casos[] = {
        {"rows shift up", {2, 3, 4}, 3},
        {"rows shift down", {9, 1, 2, 3, 4}, 3},
        {"the clicked record is gone", {1, 2, 4}, 0},
        {"no reload", {}, 3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // aoSair is cleared before the reset and the focus move, so neither of them triggers a
        // reload; it is set only just before the click.
        aoSair.clear();
        carrega({1, 2, 3, 4});
        grade->setCurrentIndex(fonte.index(0, 0));
        caixa->setFocus();
        aoSair = c.recarga;
        // The click takes focus from caixa, so the reload runs during the click; the expected id
        // is the one that row 2 showed before that reload.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, pontoDaLinha(2));  // shows id 3
        EXPECT_TRUE(grade->hasFocus());
        EXPECT_EQ(idAtual(), c.esperado);
        if (!c.recarga.isEmpty()) {  // the list follows the grid's choice
            EXPECT_EQ(lista.FieldValue(QStringLiteral("id")).toInt(), c.esperado);
        }
        // the next click, with nothing reloaded, is an ordinary one
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, pontoDaLinha(0));
        // aoSair is still set, but focus now leaves the grid rather than caixa, so nothing reloads
        // and row 0 of the current load is chosen.
        EXPECT_EQ(idAtual(), lista.Value(0, QStringLiteral("id")).toInt());
    }
}

TEST_F(SelecaoPorChaveTest, AReloadKeepsTheCurrentRecordAndTheBoxFollowsIt)
{
    QString caixaEspelho;
    // The callback copies the current record's nome, so caixaEspelho shows what a box tied to the
    // list would display.
    AcompanhaLinhaAtual(lista, &form, [&] { caixaEspelho = lista.FieldValue(QStringLiteral("nome")).toString(); });
    grade->setCurrentIndex(fonte.index(2, 1));
    lista.SetRecNo(2);
    ASSERT_EQ(caixaEspelho, "item 3");

    carrega({3, 1, 2});
    EXPECT_EQ(idAtual(), 3);
    EXPECT_EQ(grade->currentIndex().column(), 1);
    EXPECT_EQ(caixaEspelho, "item 3");

    // gone: the list's own first row, and the box says so
    lista.SetRecNo(1);
    carrega({5, 6});
    // When the current key is missing after a reload, the list falls back to its first record and
    // the callback still runs.
    EXPECT_EQ(lista.RecNo(), 0);
    EXPECT_EQ(caixaEspelho, "item 5");
}

}  // namespace
