/*
 * Recomputes which of a representative's commission instalments are released, then reads the
 * totals and the list, in three variants. ConsultaComissoes reads every candidate's facts in one
 * statement, judges each row with VerificaLiberacao and releases the chosen ids in one update.
 * ConsultaComissoesPorParcela reaches the same decisions one instalment at a time, with one
 * statement per fact. ConsultaComissoesCliente applies a receivable-based rule for one customer.
 * Each pass clears avisos, runs inside a Transaction and commits only after the list is open.
 */
#include "ComissoesReceber.h"

#include "Database.h"

namespace {
const QString kPaga = QStringLiteral("Comissão já foi paga");
const QString kCancelada = QStringLiteral("NF Cancelada, comissão não será paga");

// The facts of the release test per instalment of the list, read in one statement.
const QString kFatos = QStringLiteral(
    "(SELECT COUNT(*) FROM ComissaoPagamentoItens p WHERE p.nf = a.NF AND p.Serie = a.Serie AND p.Parcela = a.Parcela "
    "AND p.fk_Pessoa_id = a.IdPessoa AND p.fk_Representante_id = a.CodigoRepresentante) AS Pagas, "
    "(SELECT f.NfCancelada FROM viewFaturamento f WHERE f.nf = a.NF AND f.Serie = a.Serie "
    "AND f.fk_PessoaCliente_id = a.IdPessoa AND f.fk_PessoaRepresentante_id = a.CodigoRepresentante LIMIT 1) AS Cancelada, "
    "(SELECT COUNT(*) FROM Faturamento f INNER JOIN Faturamento d ON d.RefNFDevolucao = f.nf WHERE f.nf = a.NF "
    "AND f.Serie = a.Serie AND f.fk_PessoaRepresentante_id = a.CodigoRepresentante "
    "AND f.fk_PessoaCliente_id = a.IdPessoa) AS Devolucoes, "
    "(SELECT t.EntradaSaida FROM Faturamento f INNER JOIN TipoDocumento t ON t.ID = f.fk_TipoDocumento_id "
    "WHERE f.nf = a.NF AND f.Serie = a.Serie AND f.fk_PessoaRepresentante_id = a.CodigoRepresentante "
    "AND f.fk_PessoaCliente_id = a.IdPessoa LIMIT 1) AS EntradaSaida, "
    "(SELECT COUNT(*) FROM viewContasAReceber r WHERE r.IdPessoa = a.IdPessoa AND r.nf = a.NF AND r.Serie = a.Serie "
    "AND r.Parcela = a.Parcela AND r.IdStatus = 2) AS Recebidas ");

// The receivable of a customer's instalment, keyed by the commission row and the customer.
const QString kReceber = QStringLiteral(
    "FROM viewContasAReceber r WHERE r.IdFilial = a.fk_Filial_id AND r.NF = a.NF AND r.Parcela = a.Parcela "
    "AND r.IdRepresentante = a.fk_Representante_id AND r.IdPessoa = :x");
// The LEFT JOIN keeps commission rows that have no invoice, so old-system rows matched through
// PessoaIdSisAntigo still appear.
const QString kDoCliente = QStringLiteral(
    "FROM Comissao a  LEFT JOIN Faturamento b ON a.fk_Faturamento_id = b.ID ");
// :x matches either the invoice's customer or the old-system customer id.
const QString kCondicaoCliente = QStringLiteral(
    "WHERE a.fk_Representante_id = :i AND ((b.fk_PessoaCliente_id = :x) OR (a.PessoaIdSisAntigo = :x)) ");

// Each id is rendered by db.literal and the results are joined with commas. An empty list gives
// NULL, so IN (NULL) matches no row and the statement stays valid.
QString listaIds(Database& db, const QList<int>& ids)
{
    if (ids.isEmpty())
        return QStringLiteral("NULL");
    QStringList s;
    for (int id : ids)
        s << db.literal(id);
    return s.join(QLatin1Char(','));
}
}  // namespace

// Clears the flag on all of the representative's commissions, including those due after the date.
const QString TComissoesReceber::sqlLimpa =
    QStringLiteral(" update Comissao set Liberada = 0  where fk_representante_id = :i");
const QString TComissoesReceber::sqlCandidatas = QStringLiteral(
    "SELECT * FROM ViewComissaoUnificada a WHERE CodigoRepresentante = :i AND a.Liberada = 0 AND a.Vencimento <= :d");
// Same candidate filter as sqlCandidatas, plus the id, the return-invoice flag and the five fact
// columns.
const QString TComissoesReceber::sqlFatos = QStringLiteral("SELECT a.id, a.NFDevolucao, ") + kFatos
    + QStringLiteral("FROM ViewComissaoUnificada a WHERE CodigoRepresentante = :i AND a.Liberada = 0 "
                     "AND a.Vencimento <= :d");
// %1 is filled by listaIds, and the representative filter still applies.
const QString TComissoesReceber::sqlLibera =
    QStringLiteral("update Comissao set liberada = 1 where fk_representante_id = :i AND id IN (%1)");
// The CASE has no ELSE, so unreleased rows add nothing; with none released the sum is NULL and
// reads as 0.
const QString TComissoesReceber::sqlTotais = QStringLiteral(
    "SELECT SUM(a.ValorComissao) AS Comissao, SUM(CASE WHEN a.liberada = 1 THEN a.ValorComissao END) AS Liberada "
    "FROM ViewComissaoUnificada a WHERE CodigoRepresentante = :i AND a.Vencimento <= :d");
const QString TComissoesReceber::sqlLista = QStringLiteral(
    "SELECT * FROM ViewComissaoUnificada a WHERE CodigoRepresentante = :i AND a.Vencimento <= :d order by a.nf");
const QString TComissoesReceber::sqlPaga = QStringLiteral(
    "SELECT * FROM ComissaoPagamentoItens a WHERE a.nf = :i AND a.Serie = :s AND a.Parcela = :p AND a.fk_Pessoa_id = :c "
    "AND a.fk_Representante_id = :r");
const QString TComissoesReceber::sqlCancelada = QStringLiteral(
    "SELECT a.id, a.nf, a.Serie, a.NfCancelada FROM viewFaturamento a  WHERE a.nf = :i  AND a.Serie = :s  "
    "AND a.fk_PessoaCliente_id = :c  AND a.fk_PessoaRepresentante_id = :r");
const QString TComissoesReceber::sqlDevolvida = QStringLiteral(
    "SELECT a.id, a.nf, a.Serie, a.fk_PessoaRepresentante_id, a.fk_PessoaCliente_id, b.RefNFDevolucao FROM "
    "Faturamento a INNER JOIN Faturamento b ON b.RefNFDevolucao = a.nf WHERE a.nf = :i AND a.Serie = :s AND "
    "a.fk_PessoaRepresentante_id = :r AND a.fk_PessoaCliente_id = :c");
const QString TComissoesReceber::sqlEntrada = QStringLiteral(
    "SELECT b.EntradaSaida FROM Faturamento a INNER JOIN TipoDocumento b ON b.ID = a.fk_TipoDocumento_id WHERE "
    "a.nf = :i AND a.Serie = :s AND a.fk_PessoaRepresentante_id = :r AND a.fk_PessoaCliente_id = :c");
const QString TComissoesReceber::sqlRecebida = QStringLiteral(
    "SELECT a.IdPessoa, a.nf, a.Serie, a.Parcela, a.IdStatus, a.STATUS FROM viewContasAReceber a where "
    "a.idPessoa = :c and a.nf = :i and a.serie = :s and a.parcela = :p and a.idstatus = 2 ");
const QString TComissoesReceber::sqlLiberaUma = QStringLiteral("update Comissao set liberada = 1 where id = :id");
const QString TComissoesReceber::sqlPrevisao = QStringLiteral(
    "SELECT SUM(a.ValorComissao)AS Comissao FROM ViewComissaoUnificada a WHERE CodigoRepresentante = :i "
    "AND a.Vencimento <= :d ");
// The trailing space of sqlPrevisao separates the appended condition.
const QString TComissoesReceber::sqlLiberada = sqlPrevisao + QStringLiteral("and liberada = 1");

// For each open commission (status 0 or 1) this reads the number and highest status of the
// customer's matching receivables, the returns citing the invoice, and the cancelled invoices with
// its number and series.
const QString TComissoesReceber::sqlFatosCliente = QStringLiteral("SELECT a.id, (SELECT COUNT(*) ") + kReceber
    + QStringLiteral(") AS Receber, (SELECT MAX(r.STATUS) ") + kReceber
    + QStringLiteral(") AS tipo_baixa, (SELECT COUNT(*) FROM Faturamento d WHERE d.RefNFDevolucao = a.NF "
                     "AND d.Serie = a.Serie) AS Devolucoes, (SELECT COUNT(*) FROM Faturamento f WHERE f.NF = a.NF "
                     "AND f.Serie = a.Serie AND f.NfCancelada = 1) AS Canceladas ")
    + kDoCliente + kCondicaoCliente + QStringLiteral("and a.status in(0,1)  ORDER BY a.Vencimento, a.NF ");
// One update sets 1 on the released ids and 0 on the customer's other ids. %2 limits it to the ids
// listed, so other customers' flags stay as they were.
const QString TComissoesReceber::sqlMarcaCliente = QStringLiteral(
    "update Comissao set Liberada = CASE WHEN Id IN (%1) THEN 1 ELSE 0 END where fk_representante_id = :i "
    "AND Id IN (%2)");
const QString TComissoesReceber::sqlTotaisCliente = QStringLiteral(
    "SELECT SUM(a.ValorComissao) AS COMISSAO, SUM(CASE WHEN a.liberada = 1 THEN a.ValorComissao END) AS LIBERADA ")
    + kDoCliente + kCondicaoCliente + QStringLiteral("AND a.Status <> 2 ");
const QString TComissoesReceber::sqlListaCliente = QStringLiteral(
    " SELECT a.id, a.NF AS DOCUMENTO, b.fk_PessoaCliente_id AS CODIGO, c.Nome AS CLIENTE, a.Parcela AS PARCELA,  "
    "a.ValorParcela AS VALOR_NF, a.Aliquota AS PORCENTAGEM,  a.ValorComissao AS VALOR_COMISSAO, a.Vencimento AS "
    "VENCIMENTO, a.Liberada AS lib_pag,  a.fk_Representante_id AS codrep, a.fk_Filial_id AS codigo_empresa  ")
    + kDoCliente + QStringLiteral(" LEFT JOIN Pessoa c ON b.fk_PessoaCliente_id = c.ID  ") + kCondicaoCliente
    + QStringLiteral(" and a.status in(0,1)  ORDER BY a.Vencimento, a.NF ");

// Order decides. Any paid row blocks release, and a return invoice is released even when
// cancelled. For example, pagas 0, devolucao false, cancelada false, devolucoes 2, entrada false
// and recebidas 1 releases: two returns do not decide, but a single received row does.
bool VerificaLiberacao(const FatosLiberacao& f)
{
    if (f.pagas > 0)
        return false;
    if (f.devolucao)
        return true;
    if (f.cancelada)
        return false;
    if (f.devolucoes == 1)
        return true;
    if (f.entrada)
        return true;
    return f.recebidas == 1;
}

TVerificacao ValidaCodigoCliente(const QString& codigo)
{
    bool ok = false;
    // ok rejects text that does not parse, and the > 0 test rejects zero and negatives. For
    // example, " 12 " passes, while "0", "-5" and "abc" fail with the message aimed at
    // EdCodigoCliente.
    if (codigo.trimmed().toLongLong(&ok) > 0 && ok)
        return {};
    return {QStringLiteral("Informe um código de cliente válido (número inteiro positivo)"),
            QStringLiteral("EdCodigoCliente")};
}

TComissoesReceber::TComissoesReceber(Database& db, int representante) : m_db(db), m_representante(representante)
{
    lista.AfterOpen = [](DataSet& ds) { FormataCamposReais(ds); };
}

void TComissoesReceber::ConsultaComissoes(const QDate& vencimentoFim)
{
    avisos.clear();
    const SqlParams p{{QStringLiteral("i"), m_representante}, {QStringLiteral("d"), vencimentoFim}};
    // commit is the last step, so a DbError thrown earlier leaves the transaction uncommitted.
    Transaction t(m_db);
    // Clearing first means only this pass's decisions stay set.
    m_db.execute(sqlLimpa, p);
    // The flags were just cleared, so its Liberada = 0 filter admits every instalment due by the
    // date.
    QSqlQuery q = m_db.query(sqlFatos, p);
    QList<int> liberadas;
    while (q.next()) {
        FatosLiberacao f;
        f.pagas = q.value(QStringLiteral("Pagas")).toInt();
        // A missing invoice or type gives NULL, which toInt reads as 0, so it counts as neither
        // cancelled nor an entry.
        f.devolucao = q.value(QStringLiteral("NFDevolucao")).toInt() == 1;
        f.cancelada = q.value(QStringLiteral("Cancelada")).toInt() == 1;
        f.devolucoes = q.value(QStringLiteral("Devolucoes")).toInt();
        f.entrada = q.value(QStringLiteral("EntradaSaida")).toInt() == 1;
        f.recebidas = q.value(QStringLiteral("Recebidas")).toInt();
        // The warning is added for every paid instalment, apart from the decision itself.
        if (f.pagas > 0)
            avisos << kPaga;
        if (VerificaLiberacao(f))
            liberadas << q.value(QStringLiteral("id")).toInt();
    }
    // With nothing released the update is skipped.
    if (!liberadas.isEmpty())
        m_db.execute(sqlLibera.arg(listaIds(m_db, liberadas)), p);
    QSqlQuery totais = m_db.query(sqlTotais, p);
    // An aggregate with no GROUP BY always returns exactly one row, so next() lands on it.
    totais.next();
    previsao = totais.value(0).toDouble();
    liberada = totais.value(1).toDouble();
    // Opened after the update, so the list shows the flags this pass set.
    lista.Abre(m_db, sqlLista, p);
    t.commit();
}

void TComissoesReceber::ConsultaComissoesPorParcela(const QDate& vencimentoFim)
{
    avisos.clear();
    const SqlParams p{{QStringLiteral("i"), m_representante}, {QStringLiteral("d"), vencimentoFim}};
    Transaction t(m_db);
    m_db.execute(sqlLimpa, p);
    lista.Abre(m_db, sqlCandidatas, p);
    // Walks the candidate rows held in lista itself, which is reopened with sqlLista at the end.
    for (int r = 0; r < lista.RecordCount(); ++r) {
        auto v = [&](const char* campo) { return lista.Value(r, QString::fromLatin1(campo)); };
        const SqlParams nota{{QStringLiteral("i"), v("NF")}, {QStringLiteral("s"), v("Serie")},
                             {QStringLiteral("p"), v("Parcela")}, {QStringLiteral("c"), v("IdPessoa")},
                             {QStringLiteral("r"), v("CodigoRepresentante")}};
        // each step ends the test as soon as it decides, as the release rule reads
        FatosLiberacao f;
        // Any paid row counts as 1, whatever the number of rows.
        f.pagas = m_db.query(sqlPaga, nota).next() ? 1 : 0;
        f.devolucao = v("NFDevolucao").toInt() == 1;
        bool liberar = false;
        if (f.pagas > 0) {
            avisos << kPaga;
        } else if (f.devolucao) {
            liberar = true;
        } else if (QSqlQuery c = m_db.query(sqlCancelada, nota); c.next() && c.value(QStringLiteral("NfCancelada")).toInt() == 1) {
            liberar = false;
        } else {
            // Counts the join's rows, matching the devolucoes == 1 test.
            QSqlQuery devolvida = m_db.query(sqlDevolvida, nota);
            int n = 0;
            while (devolvida.next())
                ++n;
            // sqlEntrada runs only when the return count is not exactly one.
            liberar = n == 1 || m_db.scalar(sqlEntrada, nota).toInt() == 1;
            if (!liberar) {
                // Reached only when neither a single return nor an entry document decided.
                QSqlQuery recebida = m_db.query(sqlRecebida, nota);
                int k = 0;
                while (recebida.next())
                    ++k;
                liberar = k == 1;
            }
        }
        if (liberar)
            m_db.execute(sqlLiberaUma, {{QStringLiteral("id"), v("id")}});
    }
    // The totals come from two scalar statements instead of sqlTotais.
    previsao = m_db.scalar(sqlPrevisao, p).toDouble();
    liberada = m_db.scalar(sqlLiberada, p).toDouble();
    lista.Abre(m_db, sqlLista, p);
    t.commit();
}

void TComissoesReceber::ConsultaComissoesCliente(const QString& codigo)
{
    avisos.clear();
    // A code that does not parse binds as 0.
    const SqlParams p{{QStringLiteral("i"), m_representante}, {QStringLiteral("x"), codigo.trimmed().toLongLong()}};
    Transaction t(m_db);
    QSqlQuery q = m_db.query(sqlFatosCliente, p);
    QList<int> todas, liberadas;
    while (q.next()) {
        const int id = q.value(QStringLiteral("id")).toInt();
        // Every id is collected, including the ones skipped below, so the update resets those to
        // 0.
        todas << id;
        // VerificaBoleto: exactly one receivable, received, or returned and not cancelled
        if (q.value(QStringLiteral("Receber")).toInt() != 1)
            continue;
        // tipo_baixa is the highest STATUS among the receivables; a single receivable is required
        // to get here, so this is that receivable's status.
        if (q.value(QStringLiteral("tipo_baixa")).toString() == QLatin1String("Recebido")) {
            liberadas << id;
        } else if (q.value(QStringLiteral("Devolucoes")).toInt() > 0) {
            // A returned invoice that is also cancelled only warns and stays unreleased.
            if (q.value(QStringLiteral("Canceladas")).toInt() > 0)
                avisos << kCancelada;
            else
                liberadas << id;
        }
    }
    // When the customer has no open commission, no flag is touched.
    if (!todas.isEmpty())
        m_db.execute(sqlMarcaCliente.arg(listaIds(m_db, liberadas), listaIds(m_db, todas)), p);
    // One aggregate row, as in ConsultaComissoes.
    QSqlQuery totais = m_db.query(sqlTotaisCliente, p);
    totais.next();
    previsao = totais.value(0).toDouble();
    liberada = totais.value(1).toDouble();
    lista.Abre(m_db, sqlListaCliente, p);
    t.commit();
}
