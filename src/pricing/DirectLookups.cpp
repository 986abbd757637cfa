/*
 * Answers each pricing lookup with one SQL statement on the held Database, binding every argument
 * as a named parameter and turning the rows into plain values. List results keep every matching
 * row in the order the query returns them, so an empty list means no row matched. The single-value
 * results that read their row with next() give 0 or false when no row comes back. Two small
 * helpers collect either one column as doubles or Aliquota and UF pairs from a query.
 */
#include "DirectLookups.h"

#include "Database.h"

#include <QSqlQuery>

namespace {
// Takes the query by value and reads the named column of each remaining row as a double.
QList<double> doubles(QSqlQuery q, const char* column)
{
    QList<double> out;
    while (q.next())
        out.append(q.value(column).toDouble());
    return out;
}

QList<AliquotaUfRow> aliquotaUf(QSqlQuery q)
{
    QList<AliquotaUfRow> out;
    // Each row becomes an Aliquota and UF pair.
    while (q.next())
        out.append({q.value("Aliquota").toDouble(), q.value("UF").toString()});
    return out;
}
}  // namespace

QList<ClienteConsumidorRow> DirectLookups::consumidorFinal(qint64 idCliente)
{
    QSqlQuery q = m_db.query(
        QStringLiteral("select a.id as Codigo, a.cnpj, a.ConsumidorFinal, a.Estado from cliente a where id = :i"),
        {{"i", idCliente}});
    QList<ClienteConsumidorRow> out;
    while (q.next())
        out.append({q.value("cnpj").toString(), q.value("ConsumidorFinal").toInt(), q.value("Estado").toString()});
    return out;
}

QList<AliquotaUfRow> DirectLookups::difal(qint64 idCliente)
{
    // The customer's municipality leads to its state, and the IcmsEstados rows are the ones whose
    // origin and destination are both that state.
    return aliquotaUf(m_db.query(
        QStringLiteral("SELECT d.Aliquota, c.UF FROM cliente a INNER JOIN municipio b ON b.ID = a.id_municipio "
                       "INNER JOIN Estados c ON c.ID = b.fk_estado_id INNER JOIN IcmsEstados d ON "
                       "d.fk_Estados_ID_Destino = c.ID AND d.fk_Estados_ID_Origem = c.id WHERE a.ID = :i"),
        {{"i", idCliente}}));
}

QList<AliquotaUfRow> DirectLookups::fcp(qint64 idCliente)
{
    // Here the municipality is matched on its codigo column, and GROUP BY a.id keeps one row per
    // customer.
    return aliquotaUf(m_db.query(
        QStringLiteral("SELECT d.Aliquota, c.UF FROM cliente a INNER JOIN municipio b ON b.codigo = a.id_municipio "
                       "INNER JOIN Estados c ON c.id = b.fk_estado_id INNER JOIN AliquotaFCP d ON d.fk_Estado_id = "
                       "c.id WHERE a.id = :i GROUP BY a.id"),
        {{"i", idCliente}}));
}

QString DirectLookups::estadoCliente(qint64 idCliente)
{
    return m_db.scalar(QStringLiteral("select estado from cliente where id = :i"), {{"i", idCliente}}).toString();
}

QList<CondicaoEspecialRow> DirectLookups::condicaoEspecial(qint64 idCliente)
{
    QSqlQuery q = m_db.query(QStringLiteral("select * from ClienteCETributacao a where a.CodigoCliente = :i"),
                             {{"i", idCliente}});
    QList<CondicaoEspecialRow> out;
    while (q.next())
        out.append({q.value("AlIcms").toDouble(), q.value("AlPis").toDouble(), q.value("AlCofins").toDouble(),
                    q.value("AlIpi").toDouble()});
    return out;
}

double DirectLookups::custoFixoFilialRJ()
{
    // Reads only the row with id 1; the result is 0 when that row is missing.
    QSqlQuery q = m_db.query(QStringLiteral("select * from CustoFixoFilialRJ where id = :i"), {{"i", 1}});
    return q.next() ? q.value("CustoFixo").toDouble() : 0;
}

double DirectLookups::freteTransferenciaFilialRJ(const QString& estado)
{
    // The column is upper-cased before the comparison; the argument is used as given.
    return m_db
        .scalar(QStringLiteral("select AlFrete from FreteTransferenciaFilialRJ where upper(Estado) = :i"),
                {{"i", estado}})
        .toDouble();
}

QList<ClienteAtacadoRow> DirectLookups::clienteAtacado(qint64 idCliente)
{
    QSqlQuery q =
        m_db.query(QStringLiteral("SELECT * FROM viewClientesAtacado a WHERE a.Codigo = :i"), {{"i", idCliente}});
    QList<ClienteAtacadoRow> out;
    while (q.next())
        out.append({q.value("CustoFixo").toDouble(), q.value("pedidominimo").toDouble(),
                    q.value("margemfrete").toDouble(), q.value("MargemComissao").toDouble(),
                    q.value("MargemPromotor").toDouble(), q.value("DescontoBoleto").toDouble()});
    return out;
}

QList<double> DirectLookups::aliquotaInternaDestino(const QString& uf)
{
    // The same UF is bound as both origin and destination, so this reads the state's internal
    // rate.
    return doubles(m_db.query(QStringLiteral("SELECT a.Aliquota FROM IcmsEstados a INNER JOIN Estados b ON b.ID = "
                                             "a.fk_Estados_id_origem INNER JOIN Estados c ON c.ID = "
                                             "a.fk_Estados_id_destino WHERE b.Uf = :o AND c.Uf = :d"),
                              {{"o", uf}, {"d", uf}}),
                   "Aliquota");
}

QList<double> DirectLookups::aliquotaInterestadual(const QString& origem, const QString& destino)
{
    // Of the selected columns, only Aliquota is kept.
    return doubles(m_db.query(QStringLiteral("select a.id, b.Uf AS ufOrigem, c.Uf AS ufDestino, a.Aliquota from "
                                             "IcmsEstados a inner join Estados b on b.ID = a.fk_Estados_ID_Origem "
                                             "inner join Estados c on c.ID = a.fk_Estados_ID_Destino where b.Uf = "
                                             ":o AND c.Uf = :d"),
                              {{"o", origem}, {"d", destino}}),
                   "Aliquota");
}

QList<double> DirectLookups::aliquotaIcmsOrigem(qint64 idOrigem, const QString& uf)
{
    // The origin is matched by id and the destination by UF, with both sides of the UF comparison
    // upper-cased.
    return doubles(m_db.query(QStringLiteral("SELECT b.Aliquota FROM Estados a INNER JOIN IcmsEstados b ON "
                                             "b.fk_Estados_id_destino = a.id AND b.fk_Estados_id_origem = :d WHERE "
                                             "upper(a.UF) = :uf"),
                              {{"d", idOrigem}, {"uf", uf.toUpper()}}),
                   "Aliquota");
}

QList<int> DirectLookups::clienteMT(qint64 idCliente)
{
    QSqlQuery q = m_db.query(QStringLiteral("SELECT * FROM SubstituicaoTributariaClienteMT a WHERE a.fk_cliente_id = :i"),
                             {{"i", idCliente}});
    QList<int> out;
    // One economic activity type per matching row.
    while (q.next())
        out.append(q.value("fk_tipoAtividadeEconomica").toInt());
    return out;
}

QList<MvaRow> DirectLookups::mva(qint64 produto, const QString& uf)
{
    // The wholesale MVA of MT is selected too: the MT rule reads it.
    QSqlQuery q = m_db.query(QStringLiteral("SELECT a.codigo, a.mva as iva, a.IVAAtacadistaMT, a.beneficio43sp, a.UF "
                                            "FROM substituicao_tributaria2 a LEFT JOIN Estados b ON b.UF = a.UF "
                                            "WHERE a.CODIGO = :i AND a.UF = :uf "),
                             {{"i", produto}, {"uf", uf}});
    QList<MvaRow> out;
    while (q.next())
        out.append({q.value("iva").toDouble(), q.value("IVAAtacadistaMT").toDouble(), q.value("beneficio43sp").toInt()});
    return out;
}

QList<int> DirectLookups::tributacaoCliente(qint64 idCliente)
{
    QSqlQuery q = m_db.query(QStringLiteral("SELECT a.id, a.tributacao FROM cliente a WHERE id = :i"), {{"i", idCliente}});
    QList<int> out;
    // This returns a list rather than a single value, so a missing customer gives an empty list.
    while (q.next())
        out.append(q.value("tributacao").toInt());
    return out;
}

QList<double> DirectLookups::reducaoIncentivo(qint64 produto, const QString& estado, const QDate& hoje)
{
    // Only incentives valid beyond today count: ValidadeIncentivo must be later than hoje, so an
    // incentive that ends today is left out.
    return doubles(m_db.query(QStringLiteral("select * from IncentivoAlIcmsStDestinatario where fk_produto_id = :i "
                                             "and Estado = :e and ValidadeIncentivo > :d "),
                              {{"i", produto}, {"e", estado}, {"d", hoje}}),
                   "ReducaoAliquota");
}

bool DirectLookups::clienteConsumidorFinal(qint64 idCliente)
{
    // True only when ConsumidorFinal reads as the integer 1; any other value gives false.
    return m_db.scalar(QStringLiteral("SELECT ConsumidorFinal FROM cliente a WHERE a.ID = :i"), {{"i", idCliente}})
               .toInt()
        == 1;
}

bool DirectLookups::beneficio43sp(qint64 produto, const QString& uf)
{
    QSqlQuery q = m_db.query(QStringLiteral("SELECT * FROM substituicao_tributaria2 a WHERE codigo = :i AND uf = :e "),
                             {{"i", produto}, {"e", uf}});
    // Only the first matching row is checked; when there is no row, the result is false.
    return q.next() && q.value("Beneficio43sp").toInt() == 1;
}

double DirectLookups::ipiProduto(qint64 produto)
{
    // LIMIT 0,1 keeps the first matching row of tabela; when there is none, the IPI is 0.
    QSqlQuery q = m_db.query(
        QStringLiteral("SELECT a.codigo_produto, a.ipi FROM tabela a WHERE a.codigo_produto = :i LIMIT 0,1"),
        {{"i", produto}});
    return q.next() ? q.value("ipi").toDouble() : 0;
}
