#pragma once

#include "DataSet.h"
#include "Relatorio.h"

#include <QString>

class Tdme;

// Head office's stock of each active gift, from the ERP or the old system, as the second
// connection's selector says.
class EstoqueBrindes {
public:
    // Warehouses 1 and 12 of branch 1 summed, less what is committed to invoices being
    // prepared (once per gift).
    static const QString sqlErp;
    static const QString sqlCaixa;

    EstoqueBrindes();

    Query estoque;

    // Reconnects the second connection and loads the list. On a failed connection the
    // list is kept and `erro` says why; statement errors throw DbError.
    bool ConsultaEstoqueBrindes(Tdme& modulo, QString& erro);

    // The printed list of the loaded rows.
    TRelatorioImpresso Relatorio(const QString& logotipo) const;
};
