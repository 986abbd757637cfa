#pragma once

#include "Database.h"

// Main data module: owns the connection to the order database.
class Tdm {
public:
    Tdm();

    Database MyConnection1;
    // Consecutive lost connections without a recovery in between.
    int ContConexao = 0;

    static constexpr const char* kMsgConexaoFalhando =
        "Sua internet apresenta falhas de conexão.\r\nO sistema não pode trabalhar. \r\nVerifique a conexão com a internet!!!";

    void MyConnection1ConnectionLost(bool connected);
};

// Grouped statements select non-aggregated columns, so each session drops
// ONLY_FULL_GROUP_BY for itself; the server's global mode is left alone.
void MyConnection1AfterConnect(Database& db);

// The program's data modules, created at start-up.
extern Tdm* dm;
