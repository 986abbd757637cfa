/*
 * Computes the representative's allowance balances from one aggregate over the local orders and
 * one over the back-office allowance tables, and combines them in calcula.
 */
#include "SaldoVerba.h"

#include "Database.h"

#include <QSqlQuery>

namespace {
// Saved orders ('G') and transmitted ones ('E', not exempt), each with its gifts.
const QString kSqlPedidos = QStringLiteral(
    "SELECT IFNULL(SUM(CASE WHEN a.status = 'G' THEN a.liquido END), 0) AS total, "
    "IFNULL(SUM(CASE WHEN a.status = 'G' THEN a.verba END), 0) AS verbaPedido, "
    "IFNULL(SUM(CASE WHEN a.status = 'E' AND a.isentacalverba <> 1 THEN a.verba END), 0) AS verbaEnviada, "
    "(SELECT IFNULL(SUM(b.quantidade * b.valor), 0) FROM pedido p INNER JOIN brinde b ON b.id_pedido = p.id "
    "WHERE p.id_representante = :i AND p.status = 'G') AS brindesPedido, "
    "(SELECT IFNULL(SUM(b.quantidade * b.valor), 0) FROM pedido p INNER JOIN brinde b ON b.id_pedido = p.id "
    "WHERE p.id_representante = :i AND p.status = 'E' AND p.isentacalverba <> 1) AS brindesEnviados "
    "FROM pedido a WHERE a.id_representante = :i");
const QString kSqlServidor = QStringLiteral(
    "SELECT (SELECT IFNULL(SUM(valor), 0) FROM Verba a WHERE a.fk_PessoaRepresentante_id = :i AND a.Ativo = 1) + "
    "(SELECT IFNULL(SUM(vlverba), 0) FROM PreFaturamento a WHERE a.fk_PessoaRepresentante_id = :i) AS saldo");

SaldoVerba calcula(Database& pedidos, Database& retaguarda, int rep)
{
    SaldoVerba s;
    QSqlQuery q = pedidos.query(kSqlPedidos, {{"i", rep}});
    double enviados = 0;
    if (q.next()) {
        s.EdTotalPedidos = q.value(0).toDouble();
        // Columns follow the select: 0 is the total, 1 the saved allowance, 2 the sent allowance,
        // and 3 and 4 the gifts; a saved allowance of 500 with gifts of 120 shows 380.
        s.EdVerbaPedido = q.value(1).toDouble() - q.value(3).toDouble();
        enviados = q.value(2).toDouble() - q.value(4).toDouble();
    }
    QSqlQuery r = retaguarda.query(kSqlServidor, {{"i", rep}});
    // Without a server row, only the transmitted orders count; a server balance of 1000 plus sent
    // allowance of 300 less gifts of 50 gives 1250.
    s.EdVerbaServidor = (r.next() ? r.value(0).toDouble() : 0) + enviados;
    return s;
}
}  // namespace

SaldoVerba CalculaTotaisPedidos(Database& pedidos, Database& retaguarda, int codigoRep)
{
    try {
        return calcula(pedidos, retaguarda, codigoRep);
    } catch (const DbError&) {
        // The retry repeats both statements from the start.
        return calcula(pedidos, retaguarda, codigoRep);
    }
}
