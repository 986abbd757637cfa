// Open boletos of a customer from the old system, with the second connection back on the ERP.
#include "BoletosPedidoFixture.h"

#include "QtPrinters.h"

TEST_F(BoletosPedidoTest, OpenSlipsOfTheCustomerWithWhatIsLeftToPay)
{
    BoletosPedido b;
    QString erro;
    // The code may carry surrounding spaces.
    ASSERT_TRUE(b.ConsultaBoletos(*modulo, QStringLiteral(" 100 "), 7, erro)) << erro.toStdString();
    EXPECT_TRUE(erro.isEmpty());
    const Query& q = b.boletos;
    QStringList linhas;
    for (int i = 0; i < q.RecordCount(); ++i) {
        QStringList celulas;
        for (int c = 0; c < q.FieldCount(); ++c)
            celulas << q.DisplayText(i, c);
        linhas << celulas.join(u'|');
    }
    linhas.sort();
    // carteira 1, paid, another representative's and another customer's slips stay out
    EXPECT_EQ(linhas, (QStringList{"MERCADO|10/01/2026|500|1|100,00", "MERCADO|10/02/2026|500|2|200,00"}));
    // Instalment 2 is 250 net less 50 received = 200, and instalment 1 adds 100, for a total of
    // 300.
    EXPECT_DOUBLE_EQ(b.total, 300);
    EXPECT_TRUE(naErp());
}

TEST_F(BoletosPedidoTest, ConnectionIsBackOnTheErpWhenTheOldSystemFails)
{
    {
        SCOPED_TRACE("old system down");
        // With no old-system host reachable, the call returns false with TryConnectDB's message
        // instead of throwing.
        legadoFora();
        BoletosPedido b;
        QString erro;
        EXPECT_FALSE(b.ConsultaBoletos(*modulo, QStringLiteral("100"), 7, erro));
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro função TryConnectDB: "))) << erro.toStdString();
        EXPECT_EQ(b.boletos.RecordCount(), 0);
        EXPECT_TRUE(naErp());
    }
    {
        SCOPED_TRACE("statement fails on the old system");
        TestDatabase vazio(QStringLiteral("empty"));
        // An empty database on the test server accepts the connection, but the slip query fails
        // there and throws DbError. The connection is still returned to the ERP.
        configura(vazio);
        BoletosPedido b;
        QString erro;
        EXPECT_THROW(b.ConsultaBoletos(*modulo, QStringLiteral("100"), 7, erro), DbError);
        EXPECT_TRUE(naErp());
    }
}

TEST_F(BoletosPedidoTest, ACodeThatIsNotAWholeNumberIsRefusedBeforeAnyConnection)
{
    // Blank, decimal, alphabetic and mixed codes are all refused with one message, and not a
    // single statement runs on the second connection.
    for (const char* codigo : {"", "  ", "abc", "12.5", "1,0", "7x", "1 0"}) {
        BoletosPedido b;
        QString erro;
        const quint64 antes = modulo->ConExt.statementCount();
        EXPECT_FALSE(b.ConsultaBoletos(*modulo, QString::fromUtf8(codigo), 7, erro)) << codigo;
        EXPECT_EQ(erro, QString::fromUtf8("Código inválido, verifique!")) << codigo;
        EXPECT_EQ(modulo->ConExt.statementCount(), antes) << codigo;
    }
}
