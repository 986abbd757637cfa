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

    // The system ConExt is set for: the ERP until a screen connects it to the old system.
    TVerSistema Conectado() const { return m_conectado; }
    // Leaves VerSistema and ConExt on `sistema`, reconnecting only when ConExt is set for the
    // other one, so that a screen never runs its statements on the other system's database.
    // On failure psMsg says why (as TryConnectDB).
    bool GaranteSistema(TVerSistema sistema, QString& psMsg);

private:
    void ConfiguraConexao(int Indice);

    TVerSistema m_conectado = TVerSistema::vsErpVortan;
};

extern Tdme* dme;
