#include "UdmE.h"

#include "Settings.h"
#include "Udm.h"

#include <QFileInfo>

Tdme* dme = nullptr;

namespace {
bool markerPresent(const QString& path) { return !path.isEmpty() && QFileInfo::exists(path); }
}  // namespace

Tdme::Tdme() : ConExt(QStringLiteral("ConExt"))
{
    // Until a screen calls TryConnectDB, a query on ConExt connects to the ERP with these settings.
    const Settings::BackOffice erp = Settings::erpProfile();
    ConnectionProfile p = erp.base;
    if (markerPresent(Settings::globalMarkerPath())) {
        p.host = erp.internalHost;
        p.port = erp.internalPort;
    } else {
        p.host = erp.externalHost;
    }
    ConExt.setProfile(p);
    // The back office's grouped statements rely on the same relaxed mode as the main connection.
    ConExt.afterConnect = MyConnection1AfterConnect;
}

void Tdme::ConfiguraConexao(int Indice)
{
    const bool marker = markerPresent(Settings::localMarkerPath());
    const bool erp = VerSistema == TVerSistema::vsErpVortan;
    const Settings::BackOffice b = erp ? Settings::erpProfile() : Settings::legacyProfile();
    ConnectionProfile p = b.base;
    if (marker) {
        p.host = b.internalHost;
        p.port = b.internalPort;
    } else {
        p.host = Indice == 1 ? b.firstHost : b.secondHost;
    }
    ConExt.setProfile(p);
}

bool Tdme::TryConnectDB(QString& psMsg, int Indice)
{
    psMsg.clear();
    try {
        ConExt.close();
        ConfiguraConexao(Indice);
        ConExt.open();
        return true;
    } catch (const DbError& e) {
        if (Indice == 1)
            return TryConnectDB(psMsg, 2);
        psMsg = QStringLiteral("Erro função TryConnectDB: ") + e.text();
        return false;
    }
}
