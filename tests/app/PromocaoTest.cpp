#include "AppFixture.h"
#include "UnitMenu.h"

#include <gtest/gtest.h>

namespace {
// Billing of the back office, seen on 10/03/2026, a year after the launch. Products 1494-1496
// are the promoted line, 100 is another.
// ANA (1): 10 customers this year, 4 of them with the line (4 x 10 boxes), one return of 5,
//          20 boxes last year and a cancelled invoice of 100 last year -> 55 boxes in all,
//          35 this year.
// BRUNO (2): 50 boxes this year. ALDO (4): 35 this year, ties with ANA and sorts first.
// CARLOS (3): inactive in the back office, 999 boxes. DANI (5): billed, never the line.
const char* const kFaturamento = R"SQL(
SET FOREIGN_KEY_CHECKS = 0;
SET @este = '2026-01-01';
SET @passado = '2025-07-19';
INSERT INTO PessoaRepresentante (ID, nomerepresentante, Ativo) VALUES
 (1, 'ANA', 1), (2, 'BRUNO', 1), (3, 'CARLOS', 0), (4, 'ALDO', 1), (5, 'DANI', 1);
INSERT INTO TipoDocumento (ID, Descricao, EntradaSaida, CfopExt) VALUES (1, 'VENDA', 0, '5101'), (2, 'DEVOLUCAO', 1, '1202');
INSERT INTO Faturamento (ID, Data, NF, fk_PessoaCliente_id, fk_PessoaRepresentante_id, fk_TipoDocumento_id, NfCancelada) VALUES
 (1, @este, 1, 101, 1, 1, 0), (2, @este, 2, 102, 1, 1, 0), (3, @este, 3, 103, 1, 1, 0), (4, @este, 4, 104, 1, 1, 0),
 (5, @este, 5, 105, 1, 1, 0), (6, @este, 6, 106, 1, 1, 0), (7, @este, 7, 107, 1, 1, 0), (8, @este, 8, 108, 1, 1, 0),
 (9, @este, 9, 109, 1, 1, 0), (10, @este, 10, 110, 1, 1, 0),
 (11, @este, 11, 101, 1, 2, 0),
 (12, @passado, 12, 111, 1, 1, 0),
 (13, @passado, 13, 112, 1, 1, 1),
 (20, @este, 20, 201, 2, 1, 0),
 (21, @este, 21, 202, 4, 1, 0),
 (22, @este, 22, 203, 3, 1, 0),
 (23, @este, 23, 301, 5, 1, 0), (24, @este, 24, 302, 5, 1, 0);
INSERT INTO FaturamentoItens (fk_Faturamento_id, fk_Produto_id, Quantidade) VALUES
 (1, 1494, 10), (1, 100, 2), (2, 1495, 10), (3, 1496, 10), (4, 1494, 10),
 (5, 100, 3), (6, 100, 3), (7, 100, 3), (8, 100, 3), (9, 100, 3), (10, 100, 3),
 (11, 1495, 5),
 (12, 1494, 20),
 (13, 1496, 100),
 (20, 1494, 50),
 (21, 1496, 35),
 (22, 1494, 999),
 (23, 100, 1), (24, 100, 1);
)SQL";

const QString kSlogan = QString::fromUtf8(
    "\"Farofa Vortan — mais que acompanhamento, é a estrela que transforma cada refeição em um momento "
    "inesquecível!\"");

const QDate kHoje(2026, 3, 10);

class PromocaoTest : public ModulosTest {
protected:
    static void SetUpTestSuite() { criaBancos(kFaturamento); }

    TPromoveProduto promove(int rep)
    {
        TPromoveProduto p(principal, externo, rep);
        p.hoje = kHoje;
        p.SetPromoveProduto(TFormMenu::kProdutosPromovidos);
        return p;
    }
};
}  // namespace

TEST_F(PromocaoTest, LinesOfARepresentativeWhoSellsTheLine)
{
    const TPromoveProduto p = promove(1);
    const QStringList expected{
        kSlogan,
        "",
        "Produto lançado em 10/03/2025 a exatos 365 dias",
        "Este ano você possui 10 clientes positivados de modo geral e com a farofa 4 o que representa 40,00%",
        "Você já vendeu 55 caixas de Farofa nos sabores Bacon, Picanha e Tradicional",
        "Média diaria de vendas: 0,15 caixas",  // 55 / 365 = 0.1507
        "Dentre 4 representates, você é o 3º que mais vende este produto.",
    };
    EXPECT_EQ(p.Linhas, expected);
    EXPECT_EQ(p.CodigosTexto, "(1494, 1495, 1496)");
    EXPECT_EQ(p.ClientesPositivados, 10);
    EXPECT_EQ(p.PositivadosProdutos, 4);
    EXPECT_DOUBLE_EQ(p.QuantidadeVenda, 55);
    EXPECT_DOUBLE_EQ(p.Ranking, 3);
}

TEST_F(PromocaoTest, RankingCountsTiesByName)
{
    // BRUNO leads; ALDO and ANA tie at 35 and go by name
    for (const auto& [rep, posicao] : {std::pair{2, 1}, {4, 2}, {1, 3}}) {
        const TPromoveProduto p = promove(rep);
        EXPECT_DOUBLE_EQ(p.Ranking, posicao) << rep;
        EXPECT_EQ(p.Linhas.last(),
                  QStringLiteral("Dentre 4 representates, você é o %1º que mais vende este produto.").arg(posicao));
    }
}

TEST_F(PromocaoTest, NeverSoldAndNeverBilled)
{
    const TPromoveProduto dani = promove(5);
    ASSERT_EQ(dani.Linhas.size(), 7);
    EXPECT_EQ(dani.Linhas[3], "Este ano você possui 2 clientes positivados de modo geral e com a farofa 0 o que representa 0,00%");
    EXPECT_EQ(dani.Linhas[4], "Você já vendeu 0 caixas de Farofa nos sabores Bacon, Picanha e Tradicional");
    EXPECT_EQ(dani.Linhas[5], "Média diaria de vendas: 0,00 caixas");
    EXPECT_EQ(dani.Linhas[6], "Você ainda não efetuo vendas destes produto.");

    // nobody billed this year: no division by zero
    const TPromoveProduto ninguem = promove(99);
    EXPECT_EQ(ninguem.Linhas[3], "Este ano você possui 0 clientes positivados de modo geral e com a farofa 0 o que representa 0,00%");
    EXPECT_EQ(ninguem.Linhas.last(), "Você ainda não efetuo vendas destes produto.");
}

TEST_F(PromocaoTest, LaunchDayCountsAsOneDay)
{
    TPromoveProduto p(principal, externo, 1);
    p.hoje = QDate(2025, 3, 10);
    p.SetPromoveProduto(TFormMenu::kProdutosPromovidos);
    EXPECT_EQ(p.Linhas[2], "Produto lançado em 10/03/2025 a exatos 0 dias");
    EXPECT_EQ(p.Linhas[5], "Média diaria de vendas: 55,00 caixas");
}
