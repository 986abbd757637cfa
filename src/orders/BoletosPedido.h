#pragma once

#include "DataSet.h"

#include <QString>
#include <QStringList>

class Tdme;

// The order screen's open boletos of one customer. The slips live in the old system's
// database, so the second connection visits it and goes back to the ERP, which the
// allowance balance reads.
class BoletosPedido {
public:
    static const QStringList sqlBoletos;
    static constexpr const char* kMsgCodigoInvalido = "Código inválido, verifique!";

    BoletosPedido();

    // DBGrid5.
    Query boletos;
    // EdTotalBoleto: the sum of VALOR.
    double total = 0;

    // The open boletos of customer `codigo` (the typed text) for the representative. False with
    // the message in `erro` for a code that is not a whole number or a failed connection;
    // statement errors throw DbError. ConExt is left on the ERP in every case.
    bool ConsultaBoletos(Tdme& modulo, const QString& codigo, int codigoRep, QString& erro);
};
