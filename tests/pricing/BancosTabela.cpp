/*
 * Builds the order database and, only when back-office files are given, a back-office database
 * once per suite. It then opens fresh connections to them before each test with the same
 * after-connect hook.
 */
#include "BancosTabela.h"

#include "Udm.h"

std::unique_ptr<TestDatabase> BancosTabela::s_order;
std::unique_ptr<TestDatabase> BancosTabela::s_erp;

void BancosTabela::criaBancos(const QStringList& pedidos, const QStringList& erp, const QString& sqlPedidos)
{
    s_order = std::make_unique<TestDatabase>(QStringLiteral("order"));
    for (const QString& f : pedidos)
        s_order->runFile(sourcePath(f));
    if (!sqlPedidos.isEmpty())
        s_order->run(sqlPedidos);
    // With no back-office files s_erp is left as it is, so apagaBancos must have cleared it for
    // SetUp to skip `ext`.
    if (erp.isEmpty())
        return;
    s_erp = std::make_unique<TestDatabase>(QStringLiteral("erp"));
    for (const QString& f : erp)
        s_erp->runFile(sourcePath(f));
}

void BancosTabela::apagaBancos()
{
    s_order.reset();
    s_erp.reset();
}

void BancosTabela::SetUp()
{
    // s_order is dereferenced here, so criaBancos must have run in the suite setup.
    db.setProfile(s_order->profile());
    db.afterConnect = MyConnection1AfterConnect;
    db.open();
    if (!s_erp)
        return;
    ext.setProfile(s_erp->profile());
    ext.afterConnect = MyConnection1AfterConnect;
    ext.open();
}
