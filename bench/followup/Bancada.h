#pragma once

#include "LatencyProxy.h"
#include "TestDatabase.h"
#include "UdmE.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

class Database;

// Both back-office profiles of TryConnectDB pointed at the demo databases, directly or
// through a link that adds `latencia` ms each way; `modulo` reaches them as the screens do.
class BancadaRetaguarda {
public:
    BancadaRetaguarda(const TestDatabase& erp, const TestDatabase& legado, int latencia);

    // Prints the statements on `ConExt` (and on `principal` when given), the connects and
    // the time `corpo` takes, as figure lines named after `acao`.
    void mede(const char* acao, const std::function<void()>& corpo, Database* principal = nullptr);

    // Built once the settings are written: it reads them as it is made.
    Tdme& modulo() { return *m_modulo; }

    const int latencia;
    QTemporaryDir dir;

private:
    std::unique_ptr<LatencyProxy> m_proxyErp, m_proxyLegado;
    std::unique_ptr<Tdme> m_modulo;
};
