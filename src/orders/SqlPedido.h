#pragma once

#include "DataSet.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// The order's statements that several operations share, written once: emptying the
// representative's working tables and the columns of pedido and itens_pedido.
namespace SqlPedido {

// One representative's working rows (:i), each table in one statement.
extern const QString kLimpaItens;
extern const QString kLimpaBrindes;
extern const QString kLimpaTrocas;

// A column of pedido: what the save binds into it, and what a copy of a saved order takes
// (the saved order's own value, `a.<coluna>`, unless said otherwise).
struct ColunaPedido {
    const char* coluna;
    const char* gravado;  // nullptr: the save leaves it to the table's default
    const char* copia = nullptr;
};
const QList<ColunaPedido>& ColunasPedido();
// The header of a new order from the bound values (:cliente, :total, ...).
QString InsereCabecalho();
// A saved ("G") copy of order :id of representative :i.
QString DuplicaCabecalho();

// A column of itens_pedido and the working item it is saved from: the expression the save's
// INSERT ... SELECT reads, and the same value from a working row held in memory.
struct ColunaItem {
    const char* coluna;
    const char* origem;
    std::function<QVariant(const DataSet&, int)> valor;
};
// In the order the save writes them, after id_pedido.
const QList<ColunaItem>& ColunasItens();
// The working items of representative :i as items of order :id, by product.
QString GravaItens();
// One row of itens_pedido (by column name) from working row `registro`, as GravaItens writes it.
QVariantMap ItemDaLinha(const DataSet& itens, int registro);

}  // namespace SqlPedido
