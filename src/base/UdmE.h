#pragma once

#include "Database.h"

enum class TVerSistema { vsCaixa = 0, vsErpVortan = 1 };

// Second data module: the connection to the back office, the ERP or the old system.
class Tdme {
public:
    Tdme();

    Database ConExt;
    TVerSistema VerSistema = TVerSistema::vsErpVortan;

    // Reconnects ConExt for VerSistema on host 1, falling back to host 2.
    // On failure psMsg says why; it is never raised.
    bool TryConnectDB(QString& psMsg, int Indice);

private:
    void ConfiguraConexao(int Indice);
};

extern Tdme* dme;
