/*
 * Tests the price-list helpers against the pricing fixture. It covers which lists a representative
 * may use and which rows a list returns. It also covers how ParametrosNivel turns one row and a
 * level into the inputs of the sale-price calculation, and ends with one full price computed
 * through preco.
 */
#include "PricingFixture.h"

#include "TabelaPreco.h"

#include <stdexcept>

using TabelaPrecoTest = PricingTest;

TEST_F(TabelaPrecoTest, RepresentativesListsAndThePreselectedOne)
{
    // Starts at -1 so the test can tell whether the call wrote it. Representative 7 has a single
    // list, and that list comes back preselected as 1.
    int codigo = -1;
    QList<TabelaRelRep> listas = CarregaTabelasPrecos(db, 7, codigo);
    ASSERT_EQ(listas.size(), 1);
    EXPECT_EQ(codigo, 1);
    EXPECT_EQ(listas.first().DESCRICAO, "SC - Tabela Matriz");

    codigo = -1;
    listas = CarregaTabelasPrecos(db, 8, codigo);
    ASSERT_EQ(listas.size(), 2);
    EXPECT_EQ(listas[0].CODIGO_TABELA, 1);
    EXPECT_EQ(listas[1].CODIGO_TABELA, 2);
    EXPECT_EQ(codigo, -1) << "two lists: nothing preselected";

    // An unknown representative gives an empty list and leaves the preselection at -1.
    EXPECT_TRUE(CarregaTabelasPrecos(db, 99, codigo).isEmpty());
    EXPECT_EQ(codigo, -1);
}

TEST_F(TabelaPrecoTest, OnlyActiveRowsInTheListsOrder)
{
    // Rows come in the list's own order, 503 before 501, not sorted by product code.
    const QList<TabelaPrecoRow> linhas = LinhasTabela(db, 1);
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].codigo_produto, 503);
    EXPECT_EQ(linhas[1].codigo_produto, 501);
    EXPECT_EQ(linhas[1].c[2], 3);
    EXPECT_EQ(linhas[1].l[3], 4);
    EXPECT_EQ(linhas[1].CustoTTD01, 8);
    EXPECT_EQ(linhas[1].classificacaoFiscalNumero(), 21069010);

    EXPECT_TRUE(LinhasProdutoTabela(db, 1, 502).isEmpty()) << "inactive";
    ASSERT_EQ(LinhasProdutoTabela(db, 2, 503).size(), 1);
    EXPECT_EQ(LinhasProdutoTabela(db, 2, 503).first().ipi, 5);
}

TEST_F(TabelaPrecoTest, LevelInputsAndTheTtdCostRule)
{
    const TabelaPrecoRow ttd = LinhasProdutoTabela(db, 1, 501).value(0);
    ASSERT_EQ(ttd.UsaTTD, 1);

    CalculaPrecoVendaParams lista = ParametrosNivel(ttd, 3);
    EXPECT_EQ(lista.rComissao, 3);
    EXPECT_EQ(lista.rLucro, 6);
    EXPECT_EQ(lista.IdProduto, 501);
    EXPECT_EQ(lista.idVersaoTabela, 12);
    EXPECT_TRUE(lista.UsaTTD);
    EXPECT_EQ(lista.rCusto, 8);
    EXPECT_EQ(lista.LiberaCalculoVerba, TLiberaCalculoVerbaProduto::tlcvpSim) << "price lists never compute allowance";

    // The lowercase "mg" shows the state is matched without regard to case. Each of these states
    // keeps the TTD cost of 8.
    for (const QString uf : {"SP", "RS", "RJ", "PR", "MG", "mg"}) {
        const CalculaPrecoVendaParams pedido = ParametrosNivel(ttd, 1, {.EstadoPedido = uf});
        EXPECT_TRUE(pedido.UsaTTD) << uf.toStdString();
        EXPECT_EQ(pedido.rCusto, 8);
    }
    // Any other state, and no state at all, drops TTD and falls back to the cost of 10.
    for (const QString uf : {"SC", "GO", ""}) {
        const CalculaPrecoVendaParams pedido = ParametrosNivel(ttd, 1, {.EstadoPedido = uf});
        EXPECT_FALSE(pedido.UsaTTD) << uf.toStdString();
        EXPECT_EQ(pedido.rCusto, 10);
    }
    EXPECT_EQ(ParametrosNivel(ttd, 1, {.EstadoPedido = QString("SC")}).LiberaCalculoVerba, TLiberaCalculoVerbaProduto::tlcvpNao);
    const TabelaPrecoRow liberado = LinhasProdutoTabela(db, 1, 503).value(0);
    EXPECT_EQ(ParametrosNivel(liberado, 4, {.EstadoPedido = QString("SC")}).LiberaCalculoVerba, TLiberaCalculoVerbaProduto::tlcvpSim);
    // Only levels 1 to 4 exist; 0 and 5 fall outside the range and throw.
    EXPECT_THROW(ParametrosNivel(ttd, 0), std::out_of_range);
    EXPECT_THROW(ParametrosNivel(ttd, 5), std::out_of_range);

    // Level 1 of the TTD row in a price list: TTD cost, and the version-12 incentive of 8.3.
    const PrecoRun run = preco(ParametrosNivel(ttd, 1));
    // Worked: the terms sum to 31.84, so the price is 8 * 31.84 / 68.16 + 8, about 11.74.
    const double markup = 5 + 3 + 12 + 1.452 + 6.688 + 2 - 8.3 + 10;
    EXPECT_NEAR(run.r.Resultado, 8 * markup / (100 - markup) + 8, 1e-12);
}
