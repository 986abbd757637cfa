/*
 * Builds Linhas, the lines of a promotional message about a product line, for one representative.
 * SetPromoveProduto clears Linhas, turns the product codes into an SQL list, and runs four steps
 * in a fixed order. Each step appends lines and sets fields that later steps read: DiasLancamento
 * feeds the daily average, and QuantidadeVenda decides whether the ranking is computed. Billing
 * data is read from m_externo, and the count of active representatives from m_principal.
 */
#include "PromoveProduto.h"

#include "Formato.h"

#include <algorithm>

namespace {
const QDate kLancamento(2025, 3, 10);
}  // namespace

TPromoveProduto::TPromoveProduto(Database& principal, Database& externo, int codigoRep)
    : m_principal(principal), m_externo(externo), m_codigoRep(codigoRep)
{
}

void TPromoveProduto::SetPromoveProduto(const QList<int>& Codigos)
{
    Linhas.clear();
    Linhas << QStringLiteral("\"Farofa Vortan — mais que acompanhamento, é a estrela que transforma cada refeição em "
                             "um momento inesquecível!\"")
           << QString();
    QStringList codigos;
    for (int c : Codigos)
        codigos << QString::number(c);
    // The codes become a parenthesised list, such as "(12, 15, 20)", which the queries append
    // after IN.
    CodigosTexto = u'(' + codigos.join(QStringLiteral(", ")) + u')';
    // The order matters: RetQuantidadeVendida divides by DiasLancamento, and RetRanking checks
    // QuantidadeVenda.
    RetDiasLancamento(kLancamento);
    RetClientePositivados(m_codigoRep);
    RetQuantidadeVendida();
    RetRanking();
}

void TPromoveProduto::RetDiasLancamento(const QDate& d)
{
    // Positive when hoje is after the launch: 10 days after it, this gives 10.
    DiasLancamento = int(d.daysTo(hoje));
    Linhas << QStringLiteral("Produto lançado em %1 a exatos %2 dias")
                  .arg(DateToStr(d))
                  .arg(DiasLancamento);
}

void TPromoveProduto::RetClientePositivados(int idRep)
{
    const int ano = hoje.year();
    // One row is returned for each distinct customer billed to the representative in the year.
    QSqlQuery q = m_externo.query(
        QStringLiteral("SELECT a.fk_PessoaCliente_id FROM Faturamento a WHERE YEAR(a.Data) = :a AND "
                       "a.fk_PessoaRepresentante_id = :i GROUP BY a.fk_PessoaCliente_id"),
        {{QStringLiteral("a"), ano}, {QStringLiteral("i"), idRep}});
    ClientesPositivados = q.size();  // the rows came buffered: the count is known
    // CodigosTexto holds only the integers of the product line.
    q = m_externo.query(QStringLiteral("SELECT * FROM Faturamento a INNER JOIN FaturamentoItens b ON "
                                       "b.fk_Faturamento_id = a.id WHERE a.fk_PessoaRepresentante_id = :i AND "
                                       "year(a.Data) = :a AND b.fk_Produto_id IN ")
                            + CodigosTexto + QStringLiteral(" GROUP BY a.fk_PessoaCliente_id"),
                        {{QStringLiteral("a"), ano}, {QStringLiteral("i"), idRep}});
    PositivadosProdutos = q.size();
    // No customer billed this year: nothing to compare, shown as 0,00 %.
    const double porcentagem = ClientesPositivados > 0 ? PositivadosProdutos * 100.0 / ClientesPositivados : 0.0;
    Linhas << QStringLiteral("Este ano você possui ") + QString::number(ClientesPositivados)
            + QStringLiteral(" clientes positivados de modo geral e com a farofa ")
            + QString::number(PositivadosProdutos) + QStringLiteral(" o que representa ")
            + FormatFloat(kMascaraDuasCasas, porcentagem) + QStringLiteral("%");
}

void TPromoveProduto::RetQuantidadeVendida()
{
    // Quantities of documents with EntradaSaida 1 are subtracted, and cancelled invoices are
    // excluded. This total is not limited to the current year.
    QSqlQuery q = m_externo.query(
        QStringLiteral("SELECT c.EntradaSaida,  SUM(CASE WHEN c.EntradaSaida = 1 THEN -b.Quantidade ELSE b.quantidade "
                       "END) AS Quantidade FROM Faturamento a INNER JOIN FaturamentoItens b ON b.fk_Faturamento_id = "
                       "a.ID INNER JOIN TipoDocumento c ON c.ID = a.fk_TipoDocumento_id WHERE a.NfCancelada = 0 AND "
                       "a.fk_PessoaRepresentante_id = :i AND b.fk_Produto_id IN ")
            + CodigosTexto,
        {{QStringLiteral("i"), m_codigoRep}});
    // Only the first row is read, and an empty result counts as zero.
    QuantidadeVenda = q.next() ? q.value(QStringLiteral("Quantidade")).toDouble() : 0.0;
    // On the launch day the day itself counts, instead of dividing by zero.
    MediaDiaria = QuantidadeVenda / std::max(1, DiasLancamento);
    Linhas << QStringLiteral("Você já vendeu ") + FloatToStr(QuantidadeVenda)
            + QStringLiteral(" caixas de Farofa nos sabores Bacon, Picanha e Tradicional");
    Linhas << QStringLiteral("Média diaria de vendas: ") + FormatFloat(kMascaraDuasCasas, MediaDiaria)
            + QStringLiteral(" caixas");
}

void TPromoveProduto::RetRanking()
{
    // The negated comparison also skips the ranking when the total is NaN, not only when it is
    // zero or negative.
    if (!(QuantidadeVenda > 0)) {
        Linhas << QStringLiteral("Você ainda não efetuo vendas destes produto.");
        return;
    }
    Ranking = 0;
    const int ativos =
        m_principal.scalar(QStringLiteral("SELECT COUNT(*) AS ativo FROM representante a WHERE a.ativo = 'S'")).toInt();
    QSqlQuery q = m_externo.query(
        QStringLiteral("SELECT a.id, a.nomerepresentante, SUM(CASE WHEN d.EntradaSaida = 1 THEN -c.Quantidade ELSE "
                       "c.Quantidade END) AS Quantidade FROM PessoaRepresentante a LEFT JOIN Faturamento b ON "
                       "b.fk_PessoaRepresentante_id = a.ID LEFT JOIN FaturamentoItens c ON c.fk_Faturamento_id = b.ID "
                       "AND c.fk_Produto_id IN  ")
            + CodigosTexto + QStringLiteral("LEFT JOIN TipoDocumento d ON d.ID = b.fk_TipoDocumento_id ")
            + QStringLiteral("WHERE a.Ativo = 1 AND YEAR(b.Data) = :a ")
            + QStringLiteral("GROUP BY a.ID ORDER BY quantidade DESC, nomerepresentante"),
        {{QStringLiteral("a"), hoje.year()}});
    // Ranking counts rows up to and including the representative's own id, so the third row gives
    // 3. If the id never appears, Ranking ends as the number of rows read.
    while (q.next()) {
        Ranking += 1;
        if (q.value(0).toInt() == m_codigoRep)
            break;
    }
    Linhas << QStringLiteral("Dentre ") + QString::number(ativos) + QStringLiteral(" representates, você é o ")
            + FloatToStr(Ranking) + QStringLiteral("º que mais vende este produto.");
}
