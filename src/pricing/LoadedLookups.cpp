/*
 * Answers the pricing lookups from memory. The constructor runs one UNION ALL statement for the
 * state, ICMS, RJ-freight and RJ fixed-cost tables, one for the batch's customers and one for its
 * products. Each row carries a letter in its first column, and that letter picks the structure the
 * row fills. Later calls reach customers and products through cliente() and produto(), which load
 * an unknown id with a one-id statement of the same shape. State codes are normalised by chave
 * before they are stored or compared. The rate lists for each origin|destination pair are cached
 * after their first build.
 */
#include "LoadedLookups.h"

#include "Database.h"

#include <QDateTime>
#include <QSqlQuery>

namespace {
// How the server's utf8mb4_general_ci compares short codes: case ignored, trailing blanks ignored.
QString chave(const QString& s)
{
    // Only trailing blanks are cut and leading ones are kept: "rj  " becomes "RJ", while " rj"
    // stays " RJ".
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n).toUpper();
}

// ":p0, :p1, ..." for an IN list, with its values.
QString lista(const QString& prefixo, const QList<qint64>& ids, SqlParams& params)
{
    // With prefix "c" and ids {7, 9} this returns ":c0, :c1" and binds c0=7 and c1=9. The same
    // text is put into every %1 of a statement, so each name is bound once and reused. Callers
    // return early on an empty id list, so the IN list is never empty.
    QStringList nomes;
    nomes.reserve(ids.size());
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const QString nome = prefixo + QString::number(i);
        nomes.append(u':' + nome);
        params.insert(nome, ids[i]);
    }
    return nomes.join(QStringLiteral(", "));
}

// A null validity counts as expired. A date-time is compared with today's midnight, so any time
// later today counts as still valid. A plain date must be strictly after today, so a date equal to
// today returns false.
bool depoisDe(const QVariant& validade, const QDate& hoje)
{
    if (validade.isNull())
        return false;
    if (validade.typeId() == QMetaType::QDateTime)
        return validade.toDateTime() > QDateTime(hoje, QTime(0, 0));
    return validade.toDate() > hoje;
}
}  // namespace

// The tables are loaded first. Customer 0 is appended so that the "no customer" answers of a price
// list come from memory. carregaClientes drops it if the caller's list already holds it.
LoadedLookups::LoadedLookups(Database& db, const QList<qint64>& clientes, const QList<qint64>& produtos) : m_db(db)
{
    carregaTabelas();
    QList<qint64> comZero = clientes;
    comZero.append(0);
    carregaClientes(comZero);
    carregaProdutos(produtos);
}

void LoadedLookups::carregaTabelas()
{
    // Every branch fills the same five positional columns (k, n1, n2, s1, v1) and leaves the ones
    // it does not use NULL, so one loop can read all four tables.
    QSqlQuery q = m_db.query(QStringLiteral(
        "SELECT 'E' AS k, a.id AS n1, NULL AS n2, CONVERT(a.UF USING utf8mb4) AS s1, NULL AS v1 FROM Estados a "
        "UNION ALL SELECT 'I', a.fk_Estados_ID_Origem, a.fk_Estados_ID_Destino, NULL, a.Aliquota FROM IcmsEstados a "
        "UNION ALL SELECT 'F', NULL, NULL, CONVERT(a.Estado USING utf8mb4), a.AlFrete FROM FreteTransferenciaFilialRJ a "
        "UNION ALL SELECT 'C', NULL, NULL, NULL, a.CustoFixo FROM CustoFixoFilialRJ a WHERE a.id = 1"));
    // Only the first 'C' row is kept, and the statement already limits it to id 1. Without that
    // row m_custoFixoRJ stays 0.
    bool custoFixoLido = false;
    while (q.next()) {
        const QString k = q.value(0).toString();
        if (k == u'E') {
            // A state code present in several Estados rows collects all their ids. Later every id
            // joins, as the server's join would.
            if (!q.value(1).isNull())
                m_estadoIds[chave(q.value(3).toString())].append(q.value(1).toLongLong());
        } else if (k == u'I') {
            if (!q.value(1).isNull() && !q.value(2).isNull())
                m_icms[{q.value(1).toLongLong(), q.value(2).toLongLong()}].append(q.value(4).toDouble());
        } else if (k == u'F') {
            m_freteRJ.append({chave(q.value(3).toString()), q.value(4).toDouble()});
        } else if (k == u'C' && !custoFixoLido) {
            m_custoFixoRJ = q.value(4).toDouble();
            custoFixoLido = true;
        }
    }
}

void LoadedLookups::carregaClientes(const QList<qint64>& clientes)
{
    // Ids already cached and ids repeated in the argument are both dropped, so each customer is
    // queried at most once for the object's lifetime.
    QList<qint64> novos;
    for (qint64 id : clientes)
        if (!m_clientes.contains(id) && !novos.contains(id))
            novos.append(id);
    if (novos.isEmpty())
        return;
    SqlParams params;
    const QString in = lista(QStringLiteral("c"), novos, params);
    // The same rows the per-call statements read, one branch per statement.
    QSqlQuery q = m_db.query(
        QStringLiteral(
            "SELECT 'C' AS k, a.id AS id, CONVERT(a.cnpj USING utf8mb4) AS s1, CONVERT(a.Estado USING utf8mb4) AS s2, "
            "CONVERT(a.tributacao USING utf8mb4) AS s3, a.ConsumidorFinal AS n1, NULL AS n2, NULL AS n3, NULL AS n4, "
            "NULL AS n5, NULL AS n6 FROM cliente a WHERE a.id IN (%1) "
            "UNION ALL SELECT 'D', a.ID, CONVERT(c.UF USING utf8mb4), NULL, NULL, d.Aliquota, NULL, NULL, NULL, NULL, "
            "NULL FROM cliente a INNER JOIN municipio b ON b.ID = a.id_municipio INNER JOIN Estados c ON c.ID = "
            "b.fk_estado_id INNER JOIN IcmsEstados d ON d.fk_Estados_ID_Destino = c.ID AND d.fk_Estados_ID_Origem = "
            "c.id WHERE a.ID IN (%1) "
            "UNION ALL SELECT 'F', a.id, CONVERT(c.UF USING utf8mb4), NULL, NULL, d.Aliquota, NULL, NULL, NULL, NULL, "
            "NULL FROM cliente a INNER JOIN municipio b ON b.codigo = a.id_municipio INNER JOIN Estados c ON c.id = "
            "b.fk_estado_id INNER JOIN AliquotaFCP d ON d.fk_Estado_id = c.id WHERE a.id IN (%1) GROUP BY a.id "
            "UNION ALL SELECT 'E', a.CodigoCliente, NULL, NULL, NULL, a.AlIcms, a.AlPis, a.AlCofins, a.AlIpi, NULL, "
            "NULL FROM ClienteCETributacao a WHERE a.CodigoCliente IN (%1) "
            "UNION ALL SELECT 'M', a.fk_cliente_id, NULL, NULL, NULL, a.fk_tipoAtividadeEconomica, NULL, NULL, NULL, "
            "NULL, NULL FROM SubstituicaoTributariaClienteMT a WHERE a.fk_cliente_id IN (%1) "
            "UNION ALL SELECT 'A', a.Codigo, NULL, NULL, NULL, a.CustoFixo, a.pedidominimo, a.margemfrete, "
            "a.MargemComissao, a.MargemPromotor, a.DescontoBoleto FROM viewClientesAtacado a WHERE a.Codigo IN (%1)")
            .arg(in),
        params);
    // Every requested id gets an empty entry before any row is read. An id with no rows at all is
    // therefore cached as empty and never queried again.
    for (qint64 id : novos)
        m_clientes.insert(id, Cliente());
    while (q.next()) {
        const QString k = q.value(0).toString();
        // Rows are matched back to their customer through the second column, which each branch
        // fills with its own customer key.
        auto it = m_clientes.find(q.value(1).toLongLong());
        if (it == m_clientes.end())
            continue;
        Cliente& c = it.value();
        // Each letter reads its own columns: 'C' takes cnpj, state, tributacao and
        // ConsumidorFinal; 'D' and 'F' take UF and rate; 'E' takes four rates; 'A' takes six
        // margins. Every row is appended rather than replacing the last one, so a duplicate row
        // stays visible to the "exactly one row" checks of the calculations.
        if (k == u'C')
            c.linhas.append({q.value(2).toString(), q.value(3).toString(), q.value(4).toInt(), q.value(5).toInt()});
        else if (k == u'D')
            c.difal.append({q.value(5).toDouble(), q.value(2).toString()});
        else if (k == u'F')
            c.fcp.append({q.value(5).toDouble(), q.value(2).toString()});
        else if (k == u'E')
            c.condicaoEspecial.append(
                {q.value(5).toDouble(), q.value(6).toDouble(), q.value(7).toDouble(), q.value(8).toDouble()});
        else if (k == u'M')
            c.mt.append(q.value(5).toInt());
        else if (k == u'A')
            c.atacado.append({q.value(5).toDouble(), q.value(6).toDouble(), q.value(7).toDouble(),
                              q.value(8).toDouble(), q.value(9).toDouble(), q.value(10).toDouble()});
    }
}

void LoadedLookups::carregaProdutos(const QList<qint64>& produtos)
{
    // Same deduplication as for customers: loaded ids and repeats are skipped.
    QList<qint64> novos;
    for (qint64 id : produtos)
        if (!m_produtos.contains(id) && !novos.contains(id))
            novos.append(id);
    if (novos.isEmpty())
        return;
    SqlParams params;
    const QString in = lista(QStringLiteral("p"), novos, params);
    // The IPI comes from the product's first price-list row, the one with the lowest `cod`
    // (the order in which the server finds it through its key).
    QSqlQuery q = m_db.query(
        QStringLiteral(
            "SELECT 'S' AS k, a.CODIGO AS id, CONVERT(a.UF USING utf8mb4) AS s1, NULL AS d1, a.MVA AS n1, "
            "a.IVAAtacadistaMT AS n2, a.Beneficio43sp AS n3 FROM substituicao_tributaria2 a WHERE a.CODIGO IN (%1) "
            "UNION ALL SELECT 'N', a.fk_produto_id, CONVERT(a.Estado USING utf8mb4), a.ValidadeIncentivo, "
            "a.ReducaoAliquota, NULL, NULL FROM IncentivoAlIcmsStDestinatario a WHERE a.fk_produto_id IN (%1) "
            "UNION ALL SELECT 'P', a.codigo_produto, NULL, NULL, a.ipi, NULL, NULL FROM tabela a "
            "WHERE a.codigo_produto IN (%1) AND a.cod = (SELECT MIN(b.cod) FROM tabela b "
            "WHERE b.codigo_produto = a.codigo_produto)")
            .arg(in),
        params);
    // Products with no rows are cached as empty, and ipi then stays 0.
    for (qint64 id : novos)
        m_produtos.insert(id, Produto());
    while (q.next()) {
        const QString k = q.value(0).toString();
        auto it = m_produtos.find(q.value(1).toLongLong());
        if (it == m_produtos.end())
            continue;
        Produto& p = it.value();
        // For 'S' and 'N' rows the state is stored through chave. The 'N' validity is kept as a
        // QVariant so that depoisDe can tell a null, a date and a date-time apart.
        if (k == u'S')
            p.st.append(
                {chave(q.value(2).toString()), {q.value(4).toDouble(), q.value(5).toDouble(), q.value(6).toInt()}});
        else if (k == u'N')
            p.incentivos.append({chave(q.value(2).toString()), q.value(3), q.value(4).toDouble()});
        else if (k == u'P')
            p.ipi = q.value(4).toDouble();
    }
}

const LoadedLookups::Cliente& LoadedLookups::cliente(qint64 id)
{
    // After carregaClientes the id is always present, because an empty entry is inserted before
    // the rows are read. The second find fails only if the statement throws, and the exception
    // then propagates instead. The returned reference lives inside m_clientes and holds only until
    // the next insertion, so callers copy what they need at once.
    auto it = m_clientes.constFind(id);
    if (it == m_clientes.constEnd()) {
        carregaClientes({id});
        it = m_clientes.constFind(id);
    }
    return it.value();
}

const LoadedLookups::Produto& LoadedLookups::produto(qint64 id)
{
    // Same as cliente(): a missing product is loaded alone, and the second find succeeds because
    // carregaProdutos inserts the entry first.
    auto it = m_produtos.constFind(id);
    if (it == m_produtos.constEnd()) {
        carregaProdutos({id});
        it = m_produtos.constFind(id);
    }
    return it.value();
}

QList<ClienteConsumidorRow> LoadedLookups::consumidorFinal(qint64 idCliente)
{
    QList<ClienteConsumidorRow> out;
    // One output row per customer registration row, in load order. An unknown customer gives an
    // empty list.
    for (const ClienteRow& r : cliente(idCliente).linhas)
        out.append({r.cnpj, r.ConsumidorFinal, r.Estado});
    return out;
}

QList<AliquotaUfRow> LoadedLookups::difal(qint64 idCliente) { return cliente(idCliente).difal; }

QList<AliquotaUfRow> LoadedLookups::fcp(qint64 idCliente) { return cliente(idCliente).fcp; }

QString LoadedLookups::estadoCliente(qint64 idCliente)
{
    const Cliente& c = cliente(idCliente);
    // The first registration row's state; empty when the customer has no row.
    return c.linhas.isEmpty() ? QString() : c.linhas.first().Estado;
}

QList<CondicaoEspecialRow> LoadedLookups::condicaoEspecial(qint64 idCliente)
{
    return cliente(idCliente).condicaoEspecial;
}

double LoadedLookups::custoFixoFilialRJ() { return m_custoFixoRJ; }

double LoadedLookups::freteTransferenciaFilialRJ(const QString& estado)
{
    const QString k = chave(estado);
    // The first pair whose normalised state matches wins. Without a match the answer is 0, as the
    // interface promises.
    for (const auto& [uf, frete] : m_freteRJ)
        if (uf == k)
            return frete;
    return 0;
}

QList<ClienteAtacadoRow> LoadedLookups::clienteAtacado(qint64 idCliente) { return cliente(idCliente).atacado; }

// The result is built as a join: every Estados id of the origin is paired with every Estados id of
// the destination, and the ICMS rates of each pair are appended. Example: origin ids {1, 5} and
// destination id {3} append the rates of (1,3) and then of (5,3). An unknown code gives an empty
// list, and that empty list is cached as well.
const QList<double>& LoadedLookups::aliquotas(const QString& origem, const QString& destino)
{
    const QString o = chave(origem);
    const QString d = chave(destino);
    const QString k = o + u'|' + d;
    auto it = m_aliquotas.constFind(k);
    if (it != m_aliquotas.constEnd())
        return it.value();
    QList<double> rows;
    const QList<qint64> origens = m_estadoIds.value(o);
    const QList<qint64> destinos = m_estadoIds.value(d);
    for (qint64 io : origens)
        for (qint64 id : destinos)
            rows.append(m_icms.value({io, id}));
    // insert returns an iterator to the stored copy, so the returned reference points into
    // m_aliquotas, not at the local list.
    return m_aliquotas.insert(k, rows).value();
}

// The internal rate of a state is the pair whose origin and destination are that same state.
QList<double> LoadedLookups::aliquotaInternaDestino(const QString& uf) { return aliquotas(uf, uf); }

QList<double> LoadedLookups::aliquotaInterestadual(const QString& origem, const QString& destino)
{
    return aliquotas(origem, destino);
}

// idOrigem is used as given, not looked up by code, and this result is not cached.
QList<double> LoadedLookups::aliquotaIcmsOrigem(qint64 idOrigem, const QString& uf)
{
    QList<double> rows;
    for (qint64 destino : m_estadoIds.value(chave(uf)))
        rows.append(m_icms.value({idOrigem, destino}));
    return rows;
}

QList<int> LoadedLookups::clienteMT(qint64 idCliente) { return cliente(idCliente).mt; }

QList<MvaRow> LoadedLookups::mva(qint64 codigo, const QString& uf)
{
    const QString k = chave(uf);
    QList<MvaRow> out;
    for (const StRow& r : produto(codigo).st) {
        if (r.uf != k)
            continue;
        // LEFT JOIN Estados on the state code: one row per matching state row, at least one.
        const qsizetype vezes = qMax<qsizetype>(1, m_estadoIds.value(k).size());
        for (qsizetype i = 0; i < vezes; ++i)
            out.append(r.mva);
    }
    return out;
}

QList<int> LoadedLookups::tributacaoCliente(qint64 idCliente)
{
    QList<int> out;
    for (const ClienteRow& r : cliente(idCliente).linhas)
        out.append(r.tributacao);
    return out;
}

QList<double> LoadedLookups::reducaoIncentivo(qint64 codigo, const QString& estado, const QDate& hoje)
{
    const QString k = chave(estado);
    QList<double> out;
    // Only rows of the normalised state whose validity passes depoisDe are kept, in load order.
    for (const IncentivoRow& r : produto(codigo).incentivos)
        if (r.estado == k && depoisDe(r.validade, hoje))
            out.append(r.reducao);
    return out;
}

bool LoadedLookups::clienteConsumidorFinal(qint64 idCliente)
{
    const Cliente& c = cliente(idCliente);
    // False for an unknown customer. Otherwise only the first registration row's flag decides.
    return !c.linhas.isEmpty() && c.linhas.first().ConsumidorFinal == 1;
}

bool LoadedLookups::beneficio43sp(qint64 codigo, const QString& uf)
{
    const QString k = chave(uf);
    // The first ST row of the state decides. A product with no row for the state gives false.
    for (const StRow& r : produto(codigo).st)
        if (r.uf == k)
            return r.mva.beneficio43sp == 1;
    return false;
}

double LoadedLookups::ipiProduto(qint64 codigo) { return produto(codigo).ipi; }
