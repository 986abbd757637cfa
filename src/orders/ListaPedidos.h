#pragma once

#include "DataSet.h"

#include <QString>

class Database;

// The order list page: the representative's saved and transmitted orders that have items,
// with their gift, exchange, transmission and allowance-exemption marks.
class ListaPedidos {
public:
    static const QString kSqlLista;
    static const QString kSqlBrindes;
    static const QString kSqlTrocas;

    ListaPedidos(Database& db, int codigoRep);

    // The list (tbTotalVenda) with the grid's masks and titles.
    Query& pedidos() { return m_pedidos; }
    // Reads the list again: one statement.
    void Abre();

    // Blue text for an order exempt from the allowance, green on light green for a
    // transmitted one, red for the "B" and "T" marks; later rules win.
    static CellColours Cores(const DataSet& ds, int registro, int campo);

    // Clicking a cell: for a "B" the order's gifts, for a "T" its exchanges, one line each;
    // empty for any other cell, and when the read fails (a click shows nothing then).
    QString TextoClique(int registro, int campo);

    // Id and status of a record; 0 and empty when there is none.
    qint64 id(int registro) const;
    QString status(int registro) const;
    // The record of an order, -1 when it is not listed.
    int registroDe(qint64 id) const;

private:
    Database& m_db;
    int m_rep;
    Query m_pedidos;
};
