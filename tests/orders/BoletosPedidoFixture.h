#pragma once

#include "BoletosPedido.h"
#include "TestDatabase.h"
#include "UdmE.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

// The ERP and the old system of representative 7. Old system: customer 100 (MERCADO) has
// NF 500 instalments 1 (carteira 2, 100 open) and 2 (carteira 3, 260 less 50 received -> 200)
// open; instalment 3 in carteira 1, instalment 4 paid, NF 501 representative 8's; customer 101
// (PADARIA) has one open slip of 70.
struct RetaguardaBoletos {
    RetaguardaBoletos();
    ~RetaguardaBoletos();

    // TryConnectDB's settings: the ERP and `legado` on the test server.
    void configura(const TestDatabase& legado);
    // The old system where nothing listens.
    void legadoFora();
    // The second connection is set for the ERP and its session is on the ERP database.
    bool naErp();

    TestDatabase erp{"erp"};
    TestDatabase legado{"legacy"};
    QTemporaryDir dir;
    std::unique_ptr<Tdme> modulo;
};

class BoletosPedidoTest : public ::testing::Test, protected RetaguardaBoletos {};
