#include "UdmE.h"

#include "Settings.h"
#include "Udm.h"

#include <QFileInfo>

Tdme* dme = nullptr;

namespace {
// The back office on `host`; with the marker present, on its internal address and the
// internal port that goes with it.
ConnectionProfile perfil(const Settings::BackOffice& b, const QString& marker, const QString& host)
{
    ConnectionProfile p = b.base;
    if (!marker.isEmpty() && QFileInfo::exists(marker)) {
        p.host = b.internalHost;
        p.port = b.internalPort;
    } else {
        p.host = host;
    }
    return p;
}
}  // namespace

Tdme::Tdme() : ConExt(QStringLiteral("ConExt"))
{
    // Until a screen calls TryConnectDB, a query on ConExt connects to the ERP with these settings.
    const Settings::BackOffice erp = Settings::erpProfile();
    ConExt.setProfile(perfil(erp, Settings::globalMarkerPath(), erp.externalHost));
    // The back office's grouped statements rely on the same relaxed mode as the main connection.
    ConExt.afterConnect = MyConnection1AfterConnect;
}

void Tdme::ConfiguraConexao(int Indice)
{
    const Settings::BackOffice b =
        VerSistema == TVerSistema::vsErpVortan ? Settings::erpProfile() : Settings::legacyProfile();
    ConExt.setProfile(perfil(b, Settings::localMarkerPath(), Indice == 1 ? b.firstHost : b.secondHost));
    m_conectado = VerSistema;
}

bool Tdme::GaranteSistema(TVerSistema sistema, QString& psMsg)
{
    VerSistema = sistema;
    psMsg.clear();
    return m_conectado == sistema || TryConnectDB(psMsg, 1);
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
