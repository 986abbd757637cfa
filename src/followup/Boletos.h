#pragma once

#include "DataSet.h"

#include <QDate>
#include <QString>

class Tdme;

// The representative's customers' slips that are past due and still open, from the system
// the second connection's selector names.
class TBoletos {
public:
    static const QString sqlListaErp;
    static const QString sqlTotalErp;
    static const QString sqlListaCaixa;
    static const QString sqlTotalCaixa;

    TBoletos();

    Query boletos;
    double total = 0;  // "Boletos Vencidos"

    // List and total of the slips due before `hoje`. On a failed connection the list is
    // kept, the total is 0 and `erro` says why; statement errors throw DbError.
    bool ConsultaBoletos(Tdme& modulo, int codigoRep, const QDate& hoje, QString& erro);
};
