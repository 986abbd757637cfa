#pragma once

#include "DataSet.h"

#include <QString>

class Tdme;

// The representative's orders taken over by head office and not invoiced yet, with their
// credit situation, from the system the second connection's selector names.
class TPedidosCarteira {
public:
    static const QString sqlListaErp;
    static const QString sqlTotalErp;
    static const QString sqlListaCaixa;
    static const QString sqlTotalCaixa;

    TPedidosCarteira();

    Query pedidos;
    Query total;  // one row `total`, none without orders

    // On a failed connection both lists are kept and `erro` says why; statement errors
    // throw DbError.
    bool ConsultaPedidosCarteira(Tdme& modulo, int codigoRep, QString& erro);

    // Held orders ('T') in red, released ones ('S') in green; others keep the grid's colours.
    static CellColours Cores(const QString& consultaCredito);
};
