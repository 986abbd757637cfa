#include "ComissoesPagas.h"
#include "ComissoesReceber.h"
#include "Faturamento.h"
#include "FixtureFollowup.h"

#include <QSet>

namespace {
QList<int> coluna(const DataSet& ds, const QString& campo)
{
    QList<int> l;
    for (int r = 0; r < ds.RecordCount(); ++r)
        l << ds.Value(r, campo).toInt();
    return l;
}
}  // namespace

TEST(ValidaPeriodo, SplitsAtTheEndOf2023)
{
    struct Caso {
        QDate inicial, final_;
        QString mensagem;
        TVerSistema sistema;
    };
    const QString cruza = "O ano do campo [Data Final] deve ser igual ao do campo [Data Inicial]";
    const Caso casos[] = {
        {{2023, 12, 1}, {2024, 1, 10}, cruza, TVerSistema::vsErpVortan},
        {{2022, 1, 1}, {2023, 12, 31}, {}, TVerSistema::vsCaixa},
        {{2024, 3, 1}, {2025, 2, 1}, {}, TVerSistema::vsErpVortan},
        {{2024, 3, 2}, {2024, 3, 1}, "Data Inicial não pode ser maior que Data Final", TVerSistema::vsErpVortan},
        {{2024, 3, 2}, {2024, 3, 2}, {}, TVerSistema::vsErpVortan},
    };
    for (const Caso& c : casos) {
        TVerSistema s = TVerSistema::vsErpVortan;
        EXPECT_EQ(ValidaPeriodo(c.inicial, c.final_, s).mensagem, c.mensagem) << c.inicial.toString().toStdString();
        EXPECT_EQ(s, c.sistema) << c.inicial.toString().toStdString();
    }
    TVerSistema s;
    EXPECT_EQ(ValidaCamposCliente("100", "", s).mensagem, "É obrigatório o preenchimento do campo [Ano]");
    EXPECT_EQ(ValidaCamposCliente("x1", "2023", s).mensagem, "É obrigatório o preenchimento do campo [Código Cliente]");
}

TEST_F(FollowupTest, BillingOfAnErpPeriodCountsWhatCountsAndReadsInstalmentsOnce)
{
    TFaturamento f(modulo, principal, 1);
    TVerificacao falha;
    modulo.ConExt.open();  // open on the ERP: no connect
    const quint64 antes = modulo.ConExt.statementCount();
    ASSERT_TRUE(f.ConsultaFaturamento({2024, 3, 1}, {2024, 3, 31}, falha));
    // list, total, its month sums, instalments
    EXPECT_LE(modulo.ConExt.statementCount() - antes, 4u);
    // cancelled and foreign invoices left out; the bonus listed but not counted; the return negative
    EXPECT_EQ(coluna(f.lista, "NF"), (QList<int>{10, 11, 13}));
    EXPECT_DOUBLE_EQ(f.total, 700);
    EXPECT_EQ(modulo.VerSistema, TVerSistema::vsErpVortan);

    // the instalments of the current invoice, moving through the list costs nothing
    const quint64 lidas = modulo.ConExt.statementCount();
    f.lista.SetRecNo(0);
    EXPECT_EQ(f.comissoes.RecordCount(), 0);
    // NF 20 is not in the period: its instalments are not among the period's
    EXPECT_EQ(modulo.ConExt.statementCount(), lidas);

    ASSERT_TRUE(f.ConsultaFaturamento({2024, 1, 1}, {2024, 1, 31}, falha));
    f.lista.SetRecNo(coluna(f.lista, "NF").indexOf(20));
    EXPECT_EQ(coluna(f.comissoes, "Parcela"), (QList<int>{1, 2}));
    EXPECT_EQ(f.comissoes.Value(1, "STATUS").toString(), "PAGO");
    EXPECT_EQ(f.comissoes.Value(1, "DataPagamento").toString(), "15/02/2024");
    EXPECT_EQ(f.comissoes.DisplayText(0, f.comissoes.FieldIndex("Percentual")), "10,00");
}

TEST_F(FollowupTest, BillingOfAnOldPeriodReadsTheOldSystemAndLeavesTheSelectorAtTheErp)
{
    TFaturamento f(modulo, principal, 1);
    TVerificacao falha;
    ASSERT_TRUE(f.ConsultaFaturamento({2022, 1, 1}, {2023, 12, 31}, falha));
    EXPECT_EQ(coluna(f.lista, "NF"), (QList<int>{500, 501, 502}));
    EXPECT_DOUBLE_EQ(f.total, 70);  // 'E' lowers, 'N' adds nothing, the cancelled one is out
    EXPECT_EQ(modulo.VerSistema, TVerSistema::vsErpVortan);
    EXPECT_EQ(modulo.Conectado(), TVerSistema::vsCaixa);
    f.lista.SetRecNo(0);
    EXPECT_EQ(coluna(f.comissoes, "nf"), (QList<int>{500}));

    // a refused period keeps the list and queries nothing
    const quint64 antes = modulo.ConExt.statementCount();
    EXPECT_FALSE(f.ConsultaFaturamento({2023, 12, 1}, {2024, 1, 10}, falha));
    EXPECT_EQ(modulo.ConExt.statementCount(), antes);
    EXPECT_EQ(f.lista.RecordCount(), 3);
}

TEST_F(FollowupTest, CustomerYearChecksOwnershipFirstAndPrintsFromItsListsSource)
{
    TFaturamento f(modulo, principal, 1);
    TVerificacao falha;
    const quint64 antes = modulo.ConExt.statementCount();
    EXPECT_FALSE(f.ConsultaFaturamentoCliente("101", "2024", falha));
    EXPECT_EQ(falha.mensagem, "Este cliente não pertence a sua base, impossível prosseguir!");
    EXPECT_EQ(modulo.ConExt.statementCount(), antes);

    ASSERT_TRUE(f.ConsultaFaturamentoCliente("100", "2024", falha));
    EXPECT_DOUBLE_EQ(f.totalCliente, 1360);  // sales 1800, entries -440, the cancelled one out
    EXPECT_EQ(f.cliente.RecordCount(), 14);

    ASSERT_TRUE(f.ConsultaFaturamentoCliente("100", "2022", falha));
    EXPECT_EQ(coluna(f.cliente, "NF"), (QList<int>{500}));
    // the mirror reads the list's system, whatever year is typed now
    TRelatorioImpresso r;
    ASSERT_TRUE(f.ImprimeEspelhoNF(false, {}, r, falha));
    ASSERT_EQ(r.quantidadeLinhas(), 1);
    EXPECT_EQ(r.linha(0).value("produto").toString(), "ARROZ ANTIGO");
    EXPECT_TRUE(r.cabecalho.contains("Desconto "));
    EXPECT_TRUE(r.cabecalho.contains("Valor NF 100,00"));
    EXPECT_EQ(f.cliente.Filter(), "nf = 500");
    ASSERT_TRUE(f.ImprimeEspelhoNF(true, {}, r, falha));
    EXPECT_TRUE(r.cabecalho.contains("Desconto 4,00"));
    EXPECT_EQ(modulo.VerSistema, TVerSistema::vsErpVortan);

    ASSERT_TRUE(f.ConsultaFaturamentoCliente("100", "2021", falha));
    EXPECT_FALSE(f.ImprimeEspelhoNF(true, {}, r, falha));  // an empty list prints nothing
    EXPECT_TRUE(r.titulo.isEmpty());
}

TEST_F(FollowupTest, ReleasePassMatchesTheInstalmentAtATimeRule)
{
    // id -> released, on 2024-02-28: paid, return document, cancelled, returned once,
    // returned twice, received once, received twice, open
    const QMap<int, int> esperado{{1, 0}, {2, 1}, {3, 0}, {4, 1}, {5, 0}, {6, 1}, {7, 0}, {8, 0}, {9, 0}, {10, 1}};
    modulo.ConExt.open();  // the connect is not the action's
    for (bool porParcela : {false, true}) {
        TComissoesReceber c(modulo.ConExt, 1);
        const quint64 antes = modulo.ConExt.statementCount();
        if (porParcela)
            c.ConsultaComissoesPorParcela({2024, 2, 28});
        else
            c.ConsultaComissoes({2024, 2, 28});
        const quint64 gastos = modulo.ConExt.statementCount() - antes;
        if (!porParcela) {
            EXPECT_LE(gastos, 7u);
        }
        for (auto it = esperado.begin(); it != esperado.end(); ++it)
            EXPECT_EQ(liberada(it.key()), it.value()) << "id " << it.key() << (porParcela ? " per instalment" : "");
        EXPECT_EQ(c.avisos, QStringList{"Comissão já foi paga"});
        EXPECT_DOUBLE_EQ(c.previsao, 360);
        EXPECT_DOUBLE_EQ(c.liberada, 120);
        EXPECT_EQ(coluna(c.lista, "id"), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    }

    // an earlier date clears the later flags and lists nothing
    TComissoesReceber c(modulo.ConExt, 1);
    c.ConsultaComissoes({2024, 1, 31});
    EXPECT_EQ(c.lista.RecordCount(), 0);
    EXPECT_DOUBLE_EQ(c.previsao, 0);
    EXPECT_EQ(liberada(6), 0);
    EXPECT_EQ(liberada(10), 1);  // another representative's flags untouched
}

TEST_F(FollowupTest, AFailedReleasePassLeavesTheFlagsAsTheyWere)
{
    erp.run("DROP VIEW viewContasAReceber;");
    TComissoesReceber c(modulo.ConExt, 1);
    EXPECT_THROW(c.ConsultaComissoes({2024, 2, 28}), DbError);
    EXPECT_EQ(liberada(1), 1);
    EXPECT_EQ(liberada(3), 1);
    EXPECT_EQ(liberada(9), 1);
    EXPECT_FALSE(modulo.ConExt.inTransaction());
}

TEST_F(FollowupTest, CustomerReleaseFollowsTheReceivable)
{
    TComissoesReceber c(modulo.ConExt, 1);
    modulo.ConExt.open();
    const quint64 antes = modulo.ConExt.statementCount();
    c.ConsultaComissoesCliente("100");
    EXPECT_LE(modulo.ConExt.statementCount() - antes, 7u);
    // received once (4 by return: one open receivable and a return), cancelled with a return: message
    QSet<int> liberadas;
    for (int id = 1; id <= 9; ++id)
        if (liberada(id))
            liberadas << id;
    EXPECT_EQ(liberadas, (QSet<int>{4, 6, 9}));
    EXPECT_EQ(c.avisos, QStringList{"NF Cancelada, comissão não será paga"});
    EXPECT_DOUBLE_EQ(c.previsao, 450);
    EXPECT_DOUBLE_EQ(c.liberada, 190);
    EXPECT_EQ(c.lista.RecordCount(), 9);
    EXPECT_EQ(c.lista.Value(c.lista.RecordCount() - 1, "lib_pag").toInt(), 1);
    EXPECT_FALSE(ValidaCodigoCliente("0").ok());
    EXPECT_FALSE(ValidaCodigoCliente("1a").ok());
}

TEST_F(FollowupTest, PaidCommissionsByPeriodCustomerAndInvoice)
{
    TComissoesPagas p(modulo, 1);
    QString erro;
    quint64 antes = modulo.ConExt.statementCount();
    ASSERT_TRUE(p.ConsultaComissoesPagas({2024, 2, 1}, {2024, 2, 28}, erro));
    EXPECT_LE(modulo.ConExt.statementCount() - antes, 3u);
    // the batch's date counts: NF 40 was paid before the period
    EXPECT_EQ(coluna(p.lista, "Documento"), (QList<int>{20, 40}));
    EXPECT_DOUBLE_EQ(p.total, 17.5);
    ASSERT_TRUE(p.ConsultaComissoesPagas({2024, 3, 1}, {2024, 3, 31}, erro));
    EXPECT_EQ(p.lista.RecordCount(), 0);
    EXPECT_DOUBLE_EQ(p.total, 0);

    ASSERT_TRUE(p.ConsultaComissoesPagasCliente("100", erro));
    EXPECT_EQ(coluna(p.lista, "DOCUMENTO"), (QList<int>{5, 20}));
    EXPECT_EQ(p.lista.Value(0, "CLIENTE").toString(), "MERCADO ANTIGO");
    EXPECT_DOUBLE_EQ(p.total, 23);

    antes = modulo.ConExt.statementCount();
    ASSERT_TRUE(p.ConsultaNF("20", erro));
    EXPECT_EQ(modulo.ConExt.statementCount() - antes, 1u);
    EXPECT_DOUBLE_EQ(p.total, 23);  // the invoice search leaves the total
    const TRelatorioImpresso r = p.Relatorio({});
    ASSERT_EQ(r.quantidadeLinhas(), 1);
    EXPECT_EQ(r.linha(0).value("documento").toInt(), 20);
    EXPECT_TRUE(r.linha(0).value("cliente").isNull());
    EXPECT_EQ(r.resumo, QStringList{"Total Comissão 10,00"});
    ASSERT_TRUE(p.ConsultaNF("", erro));
    EXPECT_EQ(p.lista.RecordCount(), 0);

    // the selector left at the old system by another screen picks the old statements
    modulo.VerSistema = TVerSistema::vsCaixa;
    ASSERT_TRUE(p.ConsultaComissoesPagasCliente("100", erro));
    EXPECT_EQ(coluna(p.lista, "DOCUMENTO"), (QList<int>{400}));
    EXPECT_EQ(modulo.VerSistema, TVerSistema::vsErpVortan);
    // the invoice search is the ERP's, whatever the connection was left on
    ASSERT_TRUE(p.ConsultaNF("20", erro));
    EXPECT_EQ(p.lista.RecordCount(), 1);
}
