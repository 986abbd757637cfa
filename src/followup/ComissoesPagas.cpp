/*
 * Runs the paid-commission searches and turns the listed rows into a printed report. Each Consulta
 * method sets the list's after-open hook and its parameters, then passes both sources' statements
 * to abre, which picks the source, connects through the module, opens the list and reads the
 * total. abre always sets the module's selector back to the ERP when it returns, through a scope
 * guard. Relatorio reads the list's fields under the report's column names and renames the invoice
 * search's fields.
 */
#include "ComissoesPagas.h"

#include "Formato.h"
#include "UdmE.h"

#include <QScopeGuard>

namespace {
// Shared tail of the ERP period list and total: the period is matched on the payment batch's date
// a.Data, not on each item's payment date. The trailing space lets the ORDER BY or GROUP BY follow
// directly.
const QString kItensDoPeriodo = QStringLiteral(
    "FROM ComissaoPagamento a INNER JOIN ComissaoPagamentoItens b ON b.fk_ComissaoPagamento_id = a.id "
    "LEFT JOIN Pessoa c ON c.ID = b.fk_Pessoa_id WHERE a.Data BETWEEN :di and :df AND a.fk_Representante_id = :i ");
const QString kColunasCaixa = QStringLiteral(
    " SELECT a.doc AS DOCUMENTO, a.codcli AS CODIGO, a.CLIENTE, a.parc AS PARCELA,  a.valornf AS VALOR_NF, "
    "a.porc AS PORCENTAGEM,  a.valorcom AS VALOR_COMISSAO, a.venc AS VENCIMENTO, a.datapag AS PAGAMENTO  FROM comipago a ");
const QString kPagasDoCliente = QStringLiteral(
    "FROM Comissao a  LEFT JOIN Faturamento b ON a.fk_Faturamento_id = b.ID ");
const QString kTotalCaixa = QStringLiteral(" SELECT sum(a.valorcom) AS TotalComissao  FROM comipago a  ");

// The invoice search's columns under the names the report prints.
const QList<QPair<QString, QString>> kColunasNota{
    {QStringLiteral("DOCUMENTO"), QStringLiteral("nf")},
    {QStringLiteral("PARCELA"), QStringLiteral("Parcela")},
    {QStringLiteral("VALOR_NF"), QStringLiteral("ValorParcela")},
    {QStringLiteral("PORCENTAGEM"), QStringLiteral("Aliquota")},
    {QStringLiteral("VALOR_COMISSAO"), QStringLiteral("ValorComissao")},
    {QStringLiteral("PAGAMENTO"), QStringLiteral("DataPagamento")},
};
}  // namespace

const QString TComissoesPagas::sqlPeriodoErp = QStringLiteral(
    "SELECT b.NF AS Documento, b.fk_Pessoa_id AS Codigo, c.Nome as Cliente, b.Parcela, b.ValorParcela AS Valor_NF, "
    "b.Aliquota AS Porcentagem, b.ValorComissao AS VALOR_COMISSAO, b.Vencimento, b.DataPagamento AS PAGAMENTO, a.Data AS LOTE ")
    + kItensDoPeriodo + QStringLiteral("order by b.nf ");
// Grouped by the representative already filtered on, so it yields at most one row.
const QString TComissoesPagas::sqlPeriodoTotalErp = QStringLiteral(" SELECT SUM(b.ValorComissao) AS TotalComissao ")
    + kItensDoPeriodo + QStringLiteral("GROUP BY a.fk_Representante_id ");
const QString TComissoesPagas::sqlPeriodoCaixa =
    kColunasCaixa + QStringLiteral("WHERE a.codrep = :i AND a.datapag BETWEEN :di and :df  ORDER BY a.doc ");
const QString TComissoesPagas::sqlPeriodoTotalCaixa =
    kTotalCaixa + QStringLiteral("WHERE a.codrep = :i AND a.datapag BETWEEN :di and :df  ORDER BY a.venc");
// Rows carried over from the old system (DocSisAntigo set) take their code and name from the
// commission's own old-system columns; the others take them from the invoice's customer. Only
// Status 2 rows are listed.
const QString TComissoesPagas::sqlClienteErp = QStringLiteral(
    " SELECT  a.NF AS DOCUMENTO,   (CASE WHEN a.DocSisAntigo IS NULL THEN b.fk_PessoaCliente_id        WHEN "
    "a.DocSisAntigo IS NOT NULL THEN a.PessoaIdSisAntigo END) AS CODIGO,   (CASE WHEN a.DocSisAntigo IS NULL THEN "
    "c.Nome        WHEN a.DocSisAntigo IS NOT NULL THEN a.PessoaSisAntigo END) AS CLIENTE,   a.Parcela AS PARCELA,  "
    "a.ValorParcela AS VALOR_NF, a.Aliquota AS PORCENTAGEM,  a.ValorComissao AS VALOR_COMISSAO, a.Vencimento AS "
    "VENCIMENTO, a.DataPagamento AS PAGAMENTO  ")
    + kPagasDoCliente + QStringLiteral(
        " LEFT JOIN Pessoa c ON b.fk_PessoaCliente_id = c.ID  WHERE a.fk_Representante_id = :i AND "
        "((b.fk_PessoaCliente_id = :X) OR (a.PessoaIdSisAntigo = :X)) AND a.Status = 2  ORDER BY a.DataPagamento, a.NF ");
const QString TComissoesPagas::sqlClienteTotalErp = QStringLiteral(" SELECT SUM(a.ValorComissao) AS TotalComissao  ")
    + kPagasDoCliente + QStringLiteral(
        " WHERE a.fk_Representante_id = :i AND ((b.fk_PessoaCliente_id = :x) or (a.PessoaIdSisAntigo = :x)) "
        "AND a.Status = 2  ORDER BY a.Vencimento ");
const QString TComissoesPagas::sqlClienteCaixa =
    kColunasCaixa + QStringLiteral("WHERE a.codrep = :i AND a.codcli =:x  ORDER BY a.datapag, a.doc");
const QString TComissoesPagas::sqlClienteTotalCaixa =
    kTotalCaixa + QStringLiteral("WHERE a.codrep = :i AND a.codcli = :x  ORDER BY a.venc");
// Returns the items under their own field names (nf, Parcela, ValorParcela and so on), not the
// report's; kColunasNota maps them back when printing.
const QString TComissoesPagas::sqlNota = QStringLiteral(
    "SELECT a.DataPagamento, a.nf, a.Parcela, a.Serie, a.ValorParcela, a.Aliquota, a.ValorComissao FROM "
    "ComissaoPagamentoItens a WHERE a.NF = :n AND a.fk_Representante_id = :i");

TComissoesPagas::TComissoesPagas(Tdme& modulo, int representante) : m_modulo(modulo), m_representante(representante) {}

bool TComissoesPagas::abre(bool erpSomente, const QString& sqlErp, const QString& sqlCaixa, const QString& totalErp,
                           const QString& totalCaixa, const SqlParams& p, QString& erro)
{
    // erpSomente forces the ERP whatever the selector holds.
    const TVerSistema sistema = erpSomente ? TVerSistema::vsErpVortan : m_modulo.VerSistema;
    // The guard also runs when a DbError unwinds the call, so the selector is back on the ERP
    // after every search, whatever the outcome.
    const auto repouso = qScopeGuard([this] { m_modulo.VerSistema = TVerSistema::vsErpVortan; });
    if (!m_modulo.GaranteSistema(sistema, erro))
        return false;
    const bool erp = sistema == TVerSistema::vsErpVortan;
    lista.Abre(m_modulo.ConExt, erp ? sqlErp : sqlCaixa, p);
    const QString& sqlTotal = erp ? totalErp : totalCaixa;
    // An empty total statement skips the total; only ConsultaNF passes empty ones.
    if (!sqlTotal.isEmpty())
        total = m_modulo.ConExt.scalar(sqlTotal, p).toDouble();
    return true;
}

bool TComissoesPagas::ConsultaComissoesPagas(const QDate& inicial, const QDate& final_, QString& erro)
{
    total = 0;
    // The hook is replaced on every search, so the list is formatted for the columns this search
    // opens.
    lista.AfterOpen = [](DataSet& ds) {
        for (const char* campo : {"valor_nf", "PORCENTAGEM", "VALOR_COMISSAO"})
            FormataCampoValor(ds, QString::fromLatin1(campo));
    };
    return abre(false, sqlPeriodoErp, sqlPeriodoCaixa, sqlPeriodoTotalErp, sqlPeriodoTotalCaixa,
                {{QStringLiteral("i"), m_representante}, {QStringLiteral("di"), inicial}, {QStringLiteral("df"), final_}},
                erro);
}

bool TComissoesPagas::ConsultaComissoesPagasCliente(const QString& codigo, QString& erro)
{
    total = 0;
    // The customer search opens its list with no formatting hook.
    lista.AfterOpen = nullptr;
    return abre(false, sqlClienteErp, sqlClienteCaixa, sqlClienteTotalErp, sqlClienteTotalCaixa,
                {{QStringLiteral("i"), m_representante}, {QStringLiteral("x"), codigo}}, erro);
}

bool TComissoesPagas::ConsultaNF(const QString& nf, QString& erro)
{
    lista.AfterOpen = [](DataSet& ds) {
        for (const char* campo : {"ValorParcela", "Aliquota", "ValorComissao"})
            FormataCampoValor(ds, QString::fromLatin1(campo));
    };
    // No Caixa statement and no total: the total stays at whatever the previous search left.
    return abre(true, sqlNota, {}, {}, {}, {{QStringLiteral("i"), m_representante}, {QStringLiteral("n"), nf}}, erro);
}

TRelatorioImpresso TComissoesPagas::Relatorio(const QString& logotipo) const
{
    TRelatorioImpresso r;
    r.titulo = QStringLiteral("Relatório de Comissão Pagas");
    r.logotipo = logotipo;
    r.adicionaColuna(QStringLiteral("CODIGO"), QStringLiteral("Código"), 1, Qt::AlignRight);
    r.adicionaColuna(QStringLiteral("CLIENTE"), QStringLiteral("Cliente"), 4).cresce = true;
    r.adicionaColuna(QStringLiteral("DOCUMENTO"), QStringLiteral("NF"), 1, Qt::AlignRight);
    r.adicionaColuna(QStringLiteral("PARCELA"), QStringLiteral("Parc."), 0.7, Qt::AlignRight).cresce = true;
    r.adicionaColuna(QStringLiteral("VALOR_NF"), QStringLiteral("Valor"), 1.3, Qt::AlignRight).cresce = true;
    r.adicionaColuna(QStringLiteral("PORCENTAGEM"), QStringLiteral("%"), 0.8, Qt::AlignRight, kMascaraDuasCasas);
    r.adicionaColuna(QStringLiteral("VALOR_COMISSAO"), QStringLiteral("Comissão"), 1.3, Qt::AlignRight,
                     kMascaraDuasCasas);
    r.adicionaColuna(QStringLiteral("PAGAMENTO"), QStringLiteral("Dt. Pag."), 1.3);
    // A list with no DOCUMENTO field is taken to be the invoice search's.
    const bool daNota = lista.FieldIndex(QStringLiteral("DOCUMENTO")) < 0;
    double soma = 0;
    // A list that is not open gives no rows, yet the report still gets its columns and a zero
    // total line.
    for (int i = 0; lista.Active() && i < lista.RecordCount(); ++i) {
        QVariantMap linha;
        for (const TColunaRelatorio& c : r.colunas) {
            QString origem = c.campo;
            // For example, after an invoice search the VALOR_NF column reads ValorParcela and
            // PAGAMENTO reads DataPagamento, while CODIGO and CLIENTE have no mapping and no
            // field.
            for (const auto& [nome, daBusca] : kColunasNota)
                if (daNota && nome == c.campo)
                    origem = daBusca;
            // A column whose source field is missing gets a null value, so it prints blank.
            linha.insert(c.campo, lista.FieldIndex(origem) < 0 ? QVariant() : lista.Value(i, origem));
        }
        // The summary sums the printed rows rather than using total, so it is also filled after an
        // invoice search.
        soma += linha.value(QStringLiteral("VALOR_COMISSAO")).toDouble();
        r.adicionaLinha(linha);
    }
    r.resumo << QStringLiteral("Total Comissão ") + TextoValor(soma, kMascaraDinheiro);
    return r;
}
