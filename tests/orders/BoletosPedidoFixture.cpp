/*
 * Seeds representative 7's slips and customers in the old system and points the settings at the
 * ERP and that database. It then creates a data module whose second connection uses the ERP
 * profile. configura rewrites the ini for any old-system database. legadoFora points both
 * old-system hosts at an address where nothing listens. naErp checks that the second connection
 * has come back to the ERP.
 */
#include "BoletosPedidoFixture.h"

#include "Settings.h"

#include <QSettings>

RetaguardaBoletos::RetaguardaBoletos()
{
    legado.run(QStringLiteral(
        "INSERT INTO cliente (id, codigo, nome, razao_social, codigo_representante) VALUES "
        "(100, 100, 'MERCADO', 'MERCADO LTDA', 7), (101, 101, 'PADARIA', 'PADARIA LTDA', 7);"
        "INSERT INTO boleto (DATA, venc, codcli, codrep, NF, PARCELA, VALOR, liquido, valor_recebido, TIPO_BAIXA, "
        "carteira) VALUES "
        "('2025-12-10', '2026-01-10', 100, 7, 500, 1, 100, 100, 0, 'A', '2'),"
        "('2025-12-10', '2026-02-10', 100, 7, 500, 2, 260, 250, 50, 'A', '3'),"
        "('2025-12-10', '2026-03-10', 100, 7, 500, 3, 100, 100, 0, 'A', '1'),"
        "('2025-12-10', '2026-04-10', 100, 7, 500, 4, 100, 100, 100, 'P', '2'),"
        "('2025-12-10', '2026-01-10', 100, 8, 501, 1, 90, 90, 0, 'A', '2'),"
        "('2025-12-10', '2026-01-10', 101, 7, 502, 1, 70, 70, 0, 'A', '2');"));
    configura(legado);
    modulo = std::make_unique<Tdme>();
    modulo->ConExt.setProfile(erp.profile());
}

RetaguardaBoletos::~RetaguardaBoletos() = default;

void RetaguardaBoletos::configura(const TestDatabase& l)
{
    loadBackOfficeSettings(dir.filePath(QStringLiteral("vortan.ini")), erp, l, erp.profile().host);
}

void RetaguardaBoletos::legadoFora()
{
    const QString arquivo = dir.filePath(QStringLiteral("vortan.ini"));
    {
        QSettings s(arquivo, QSettings::IniFormat);
        // Both hosts are replaced, so neither the first nor the second try can reach the old
        // system.
        s.setValue(QStringLiteral("legacy/first_host"), unreachableProfile(legado.profile()).host);
        s.setValue(QStringLiteral("legacy/second_host"), unreachableProfile(legado.profile()).host);
        s.sync();
    }
    Settings::load(arquivo);
}

bool RetaguardaBoletos::naErp()
{
    // The module must report the ERP both as its system and as its connection, and the session
    // must actually be on the ERP database.
    return modulo->VerSistema == TVerSistema::vsErpVortan && modulo->Conectado() == TVerSistema::vsErpVortan &&
           modulo->ConExt.scalar(QStringLiteral("SELECT DATABASE()")).toString() == erp.name();
}
