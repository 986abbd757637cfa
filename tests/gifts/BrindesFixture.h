#pragma once

#include "Database.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

// An ERP database with a few gifts of representative 1 (ANA) in December 2026 (202612),
// the open period 20271:
//   11 CANETA   active gift: projected 6 + 4, used 4 (December), 8 in the portfolio
//               -> balance -2; also rep 2's projection, November's projection and use,
//               a cancelled December invoice
//   12 BONE     inactive gift, with a projection of 5
//   13 CANECA   active gift with nothing
//   14 ARROZ    not a gift (type 1)
//   15 SACOLA   active gift only in the portfolio (3) -> balance -3
//   16 AVENTAL  active gift of another family; stock tests only
// Rows 1 (pending) and 2 (processed) of ProjetaCompraBrindeRep are ANA's for 202612;
// row 3 is rep 2's, pending.
extern const char* const kFixtureBrindes;

class BrindesFixture : public ::testing::Test {
protected:
    BrindesFixture();
    ~BrindesFixture() override;

    TestDatabase erp{"erp"};
    Database db;
    Database outra;  // a second session on the same database
};
