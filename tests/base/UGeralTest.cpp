/*
 * Exercises the general helpers: checking a value against a limit, small number and date
 * conversions, building a LIKE pattern, message and question boxes, and showing one tab page. The
 * message helpers are observed through a MessageRecorder. It captures each box's text, caption and
 * icon, and it answers questions from a queue instead of showing anything.
 */
#include "MessageRecorder.h"
#include "Texto.h"
#include "UGeral.h"
#include "UGeralUi.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTabWidget>

TEST(UGeralTest, ValidaValorComparesInCentsAndNamesTheLimit)
{
    // tipo 1 refuses values above the limit, 2 values below it and 3 any difference; kinds 0 and 5
    // accept any value that can be counted. A null mensagem means no box is expected.
    struct Case {
        int tipo;
        double limite;
        double valor;
        bool aceita;
        const char* mensagem;
    };
    // Both sides are rounded to cents first: 10.006 becomes 1001 against 1000 and is refused,
    // while 10.004 becomes 1000 and passes. The limit is printed with a comma and two places, so
    // 1234.5 shows as 1234,50.
    const Case cases[] = {
        {1, 10.00, 10.006, false, "Valor digitado não pode ser maior que: 10,00"},
        {1, 10.00, 10.004, true, nullptr},
        {1, 10.00, 9.50, true, nullptr},
        {2, 10.00, 9.994, false, "Valor digitado não pode ser menor que: 10,00"},
        {2, 10.00, 9.995, true, nullptr},  // 10,00 once rounded to cents
        {2, 1234.5, 1000, false, "Valor digitado não pode ser menor que: 1234,50"},
        {3, 10.00, 10.01, false, "Valor digitado precisa ser igual: 10,00"},
        {3, 10.00, 10.004, true, nullptr},
        {0, 10.00, 99.0, true, nullptr},
        {5, 10.00, 99.0, true, nullptr},
        // Too large to count in cents: refused by every kind instead of failing the check.
        {0, 10.00, 99999999999999.99, true, nullptr},
        {0, 10.00, 1e20, false, "Valor inválido, verifique!"},
        {1, 10.00, -1e308, false, "Valor inválido, verifique!"},
        {2, 10.00, 99999999999999999999999.0, false, "Valor inválido, verifique!"},
        {3, 1e300, 10.00, false, "Valor inválido, verifique!"},
    };
    for (const Case& c : cases) {
        // A fresh recorder per case, so each case sees only its own box.
        MessageRecorder recorder;
        EXPECT_EQ(ValidaValor(c.tipo, c.limite, c.valor), c.aceita) << c.tipo << " " << c.valor;
        if (c.mensagem) {
            ASSERT_EQ(recorder.entries.size(), 1);
            EXPECT_EQ(recorder.entries[0].text.toStdString(), c.mensagem);
            EXPECT_EQ(recorder.entries[0].caption, "ERRO");
            EXPECT_EQ(recorder.entries[0].icon, MsgIcon::Information);
        } else {
            EXPECT_TRUE(recorder.entries.isEmpty()) << c.tipo << " " << c.valor;
        }
    }
}

TEST(UGeralTest, SmallConversions)
{
    // Kinds 0 to 3 map to themselves; anything else, negative or too large, maps to -1.
    for (int t : {0, 1, 2, 3})
        EXPECT_EQ(TipoValidacao(t), t);
    for (int t : {-1, 4, 9})
        EXPECT_EQ(TipoValidacao(t), -1);

    // Scales by ten to the power of the first argument and rounds: 10.006 at two places gives
    // 1001, and 2.5 at none gives 3.
    EXPECT_EQ(ValorInteiro(2, 10.006), 1001);
    EXPECT_EQ(ValorInteiro(2, 10.004), 1000);
    EXPECT_EQ(ValorInteiro(0, 2.5), 3);
    EXPECT_EQ(ValorInteiro(3, 1.0005), 1001);

    // Every day of February 2024 ends on the 29th, a leap year; 2023 ends on the 28th, and a
    // month's last day maps to itself.
    for (int day : {1, 15, 28, 29})
        EXPECT_EQ(UltimoDiaMes(QDate(2024, 2, day)), QDate(2024, 2, 29));
    EXPECT_EQ(UltimoDiaMes(QDate(2023, 2, 10)), QDate(2023, 2, 28));
    EXPECT_EQ(UltimoDiaMes(QDate(2024, 12, 31)), QDate(2024, 12, 31));
    EXPECT_EQ(PrimeiroDiaMes(QDate(2024, 2, 29)), QDate(2024, 2, 1));
    // Packs the date as year*10000 + month*100 + day, so 2025-03-10 gives 20250310.
    EXPECT_EQ(DataInteiro(QDate(2025, 3, 10)), 20250310);
    EXPECT_EQ(DataInteiro(QDate(2024, 12, 1)), 20241201);
    // The empty date is a real date, 1899-12-30, not a null QDate.
    EXPECT_EQ(DataVazia(), QDate(1899, 12, 30));
}

TEST(UGeralTest, PadraoContemSearchesTheTextAsTyped)
{
    // The server reads a backslash in a LIKE pattern as an escape: a trailing one would
    // swallow the closing wildcard.
    const struct {
        const char* digitado;
        const char* padrao;
    } cases[] = {
        {"", "%%"},
        {"caneca", "%CANECA%"},
        {"barra\\", "%BARRA\\\\%"},
        {"a\\ v", "%A\\\\ V%"},
        {"o'brien", "%O'BRIEN%"},
    };
    // The typed text is upper-cased, each backslash is doubled and % goes on both sides. An empty
    // text gives %%, which matches every row, and a quote passes through unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(PadraoContem(QString::fromUtf8(c.digitado)), QString::fromUtf8(c.padrao)) << c.digitado;
}

TEST(UGeralTest, MessagesAndQuestions)
{
    MessageRecorder recorder;
    EXPECT_TRUE(ValidaMesmoAno(QDate(2024, 1, 1), QDate(2024, 12, 31)));
    EXPECT_TRUE(recorder.entries.isEmpty());
    EXPECT_FALSE(ValidaMesmoAno(QDate(2023, 12, 31), QDate(2024, 1, 1)));
    ASSERT_EQ(recorder.entries.size(), 1);
    EXPECT_EQ(recorder.last(), "Datas Inválidas. Datas devem ter o mesmo Ano");

    recorder.clear();
    // Answers are used in order: the first Confirma gets true, the second false.
    recorder.answers << true << false;
    EXPECT_TRUE(Confirma("Excluir?", 0));
    EXPECT_FALSE(Confirma("Excluir?", 1));
    ASSERT_EQ(recorder.entries.size(), 2);
    EXPECT_EQ(recorder.entries[0].caption, "ATENÇÃO");
    EXPECT_TRUE(recorder.entries[0].question);

    recorder.clear();
    MsgErro("falhou");
    MsgInformacao("aviso");
    ASSERT_EQ(recorder.entries.size(), 2);
    // MsgInformacao also carries the ERRO caption; only the icon tells the two boxes apart.
    EXPECT_EQ(recorder.entries[0].caption, "ERRO");
    EXPECT_EQ(recorder.entries[0].icon, MsgIcon::Error);
    EXPECT_EQ(recorder.entries[1].caption, "ERRO");
    EXPECT_EQ(recorder.entries[1].icon, MsgIcon::Information);
}

TEST(UGeralTest, MostraAbaLeavesOnlyThatPage)
{
    QTabWidget paginas;
    QList<QWidget*> pages;
    for (const char* name : {"Lista", "Dados", "Itens"}) {
        pages << new QLabel(name);
        paginas.addTab(pages.last(), name);
    }
    // Makes the given page current and hides and disables every other tab.
    MostraAba(&paginas, pages[1]);
    EXPECT_EQ(paginas.currentIndex(), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(paginas.isTabVisible(i), i == 1) << i;
        EXPECT_EQ(paginas.isTabEnabled(i), i == 1) << i;
    }
    // Moving on hides the page shown before, so one tab at most stays visible.
    MostraAba(&paginas, pages[2]);
    EXPECT_EQ(paginas.currentIndex(), 2);
    EXPECT_FALSE(paginas.isTabVisible(1));
    EXPECT_TRUE(paginas.isTabEnabled(2));
}
