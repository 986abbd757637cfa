// The representative's allowance balance: saved orders net of their gifts, and the server's
// balance with the transmitted orders net of theirs.
#include "PedidoFixture.h"

#include "SaldoVerba.h"

TEST_F(PedidoFixture, TheAllowanceBalanceNetsTheGiftsOfSavedAndTransmittedOrders)
{
    TestDatabase erp(QStringLiteral("erp"));
    // Foreign key checks are switched off so the rows can name customer 1 and representatives 8
    // and 9 without those records existing in the erp schema.
    erp.run(QStringLiteral(
        "SET FOREIGN_KEY_CHECKS = 0;"
        "INSERT INTO Verba (fk_PessoaRepresentante_id, Data, Valor, Ativo) VALUES (9, '2024-01-01', 10, 1), "
        "(9, '2024-02-01', 20, 1), (9, '2024-03-01', 99, 0), (8, '2024-01-01', 500, 1);"
        "INSERT INTO PreFaturamento (Data, fk_PessoaCliente_id, fk_PessoaRepresentante_id, vlverba) VALUES "
        "('2024-01-05', 1, 9, 6), ('2024-01-05', 1, 8, 70);"));
    // A second connection, under its own name, reaches the erp schema through the same profile;
    // the server figures below are read through it.
    Database retaguarda(QStringLiteral("orders-erp"));
    retaguarda.setProfile(erp.profile());
    retaguarda.open();

    db.execute(QStringLiteral(
        "insert into pedido (id, id_cliente, status, id_representante, liquido, verba, isentacalverba) values "
        "(901, 1001, 'G', 9, 100, 5, 0), (902, 1001, 'G', 9, 50, 2.5, 0), (903, 1001, 'E', 9, 80, 7, 0), "
        "(904, 1001, 'E', 9, 60, 3, 0), (905, 1001, 'E', 9, 500, 100, 1), (906, 1001, 'G', 8, 999, 9, 0)"));
    db.execute(QStringLiteral("insert into brinde (id_pedido, codigo_produto, quantidade, valor) values "
                              "(901, 506, 2, 1.5), (903, 506, 1, 4), (904, 506, 2, 2), (905, 506, 1, 10), "
                              "(906, 506, 1, 50)"));

    // The counters of both connections are added, so the whole calculation must take at most three
    // statements across the two, against the five separate queries used for reference below.
    const quint64 antes = db.statementCount() + retaguarda.statementCount();
    const SaldoVerba s = CalculaTotaisPedidos(db, retaguarda, 9);
    EXPECT_LE(db.statementCount() + retaguarda.statementCount() - antes, 3u);

    // The same figures statement by statement.
    const SqlParams rep{{"i", 9}};
    const double total = db.scalar(QStringLiteral("SELECT ifnull(SUM(liquido),0)AS total FROM pedido a WHERE "
                                                  "a.id_representante = :i AND STATUS = 'G'"), rep).toDouble();
    const double verbaPedido = db.scalar(QStringLiteral("SELECT SUM(a.verba)AS verbaPedido FROM pedido a WHERE "
                                                        "a.id_representante = :i AND a.status = 'G'"), rep).toDouble() +
                               db.scalar(QStringLiteral("SELECT SUM(b.quantidade * b.valor * -1) AS verbaBrindes FROM "
                                                        "pedido a INNER JOIN brinde b ON b.id_pedido = a.id WHERE "
                                                        "a.id_representante = :i AND a.status = 'G'"), rep).toDouble();
    const double servidor =
        retaguarda.scalar(QStringLiteral("SELECT ifnull(SUM(valor),0) AS valor FROM Verba a WHERE "
                                         "a.fk_PessoaRepresentante_id =  :i\nAND a.Ativo = 1"), rep).toDouble() +
        retaguarda.scalar(QStringLiteral("SELECT IFNULL(SUM(vlverba),0)AS vendaextra FROM PreFaturamento a WHERE "
                                         "a.fk_PessoaRepresentante_id = :i"), rep).toDouble();
    EXPECT_DOUBLE_EQ(s.EdTotalPedidos, total);
    EXPECT_DOUBLE_EQ(s.EdTotalPedidos, 150);
    EXPECT_DOUBLE_EQ(s.EdVerbaPedido, verbaPedido);
    EXPECT_DOUBLE_EQ(s.EdVerbaPedido, 4.5);
    // Transmitted orders: allowance 7 + 3, both orders' gifts 4 + 4 subtracted; the exempt one left out.
    EXPECT_DOUBLE_EQ(servidor, 36);
    // The expected server figure is 36 + (7 + 3) − (4 + 4) = 38; order 905, with isentacalverba =
    // 1, adds neither its allowance of 100 nor its gift of 10.
    EXPECT_DOUBLE_EQ(s.EdVerbaServidor, servidor + 10 - 8);

    // Representative 77 has no rows anywhere, so every sum is empty and each of the three figures
    // must come back as 0.
    const SaldoVerba vazio = CalculaTotaisPedidos(db, retaguarda, 77);
    EXPECT_EQ(vazio.EdTotalPedidos + vazio.EdVerbaPedido + vazio.EdVerbaServidor, 0);
}
