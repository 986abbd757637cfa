#pragma once

#include "TestDatabase.h"
#include "UdmE.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// An ERP and an old-system database of representative 1 (ANA) around 2026-12-13:
//   slips     open, due 10/12 (50,50) and 20/11 (1.000,25); due on the day (30); paid; rep 2's;
//             old: open in portfolio 2 (70), in cash portfolio 1, paid
//   portfolio pre-invoice 1 released (99), 2 held by user 7 (customer 101 has an observation),
//             3 not analysed (in the total only), 4 rep 2's; old: order 900 locked (two release
//             log rows), 901 free with its own code 'N'
//   items     group 8: invoices 1 (10) and 2 (3, on 13/12) sold, 3 a return (-2), 4 cancelled,
//             5 rep 2's, 6 on 30/11; group 9: invoice 1 (5)
//   allowance 30/11 100, 01/12 50, 13/12 -20, 20/12 30 (scheduled), 05/01/2027 5, inactive 999,
//             rep 2's 7
//   invoices  commission invoice 1 pending, 2 published, 3 cancelled, 4 rep 2's pending
extern const char* const kFixtureErp;
extern const char* const kFixtureLegado;

class PosVendaTest : public ::testing::Test {
protected:
    PosVendaTest();

    // TryConnectDB's settings: both sources on the test server, or where nothing listens.
    void configura(const QString& host);

    TestDatabase erp{"erp"};
    TestDatabase legado{"legacy"};
    QTemporaryDir dir;
    Tdme modulo;
};
