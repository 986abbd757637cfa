#pragma once

#include <QList>
#include <QVariant>

class Database;

// The copies of editing and duplicating one row at a time, as the screen once read and
// wrote them (one statement per saved row), with a working row for every saved row and the
// copy saved as "G" with its tax and freight columns. The set-based copies must leave
// exactly these rows; tests compare them column by column and the benchmark times both.
namespace referencia {
void CarregaItensEdicao(Database& db, qint64 pedido, double juros);
void CarregaTrocasEdicao(Database& db, qint64 pedido, int rep);
void CarregaBrindesEdicao(Database& db, qint64 pedido, int rep);
// The new order's id.
qint64 DuplicaPedido(Database& db, qint64 pedido);
}  // namespace referencia

// Every row of a statement, each as its list of values.
QList<QVariantList> linhasDe(Database& db, const QString& sql, const QVariantMap& params = {});
