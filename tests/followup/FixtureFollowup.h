#pragma once

#include "Database.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "UdmE.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Back offices of representative 1 (ANA; 2 is BRUNO), customer 100 (MERCADO) his, 101 not.
// ERP, March 2024 billing: NF 10 sale 1000, 11 bonus 200 (not counted), 12 cancelled,
// 13 return of 10 (-300), 14 BRUNO's -> list 10, 11, 13; total 700.
// ERP commissions of ANA due 2024-02-10, one per invoice of January 2024, Id = n, NF = 19 + n,
// ValorComissao = 10 n: 1 already paid, 2 on a return document, 3 cancelled invoice,
// 4 invoice returned once, 5 returned twice, 6 received, 7 received twice, 8 open;
// 9 = NF 25's second instalment, received, due 2024-03-10; 10 BRUNO's (released, received);
// 11 and 12 paid (12 carried over from the old system).
// Payment batch 1 (2024-02-15) pays NF 20 and NF 40 (paid 2024-01-01).
// Old system: 2022-05 NF 500 sale 100, 2023-06 NF 501 entry 30, 2023-07 NF 502 'N' 50,
// 2023-08 NF 503 cancelled -> total 70; NF 500 has an item and an instalment.
class FollowupTest : public ::testing::Test {
protected:
    FollowupTest();
    ~FollowupTest() override;

    // TryConnectDB's settings: both sources on the test server, or where nothing listens.
    void configura(const QString& host);
    // Liberada of commission `id`.
    int liberada(int id);

    TestDatabase erp{"erp"};
    TestDatabase legado{"legacy"};
    TestDatabase pedidos{"order"};
    Database principal;
    Tdme modulo;
    MessageRecorder msgs;
    QTemporaryDir dir;
};
