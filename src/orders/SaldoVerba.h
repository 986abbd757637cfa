#pragma once

class Database;

// The representative's allowance balance shown with the order list: saved orders' total,
// their allowance net of their gifts, and the server's balance (back-office allowance and
// pre-billed extras plus the transmitted orders' allowance net of their gifts).
struct SaldoVerba {
    double EdTotalPedidos = 0;
    double EdVerbaPedido = 0;
    double EdVerbaServidor = 0;
};

// One statement on each connection; on an error the whole computation runs once more and
// a second error reaches the caller.
SaldoVerba CalculaTotaisPedidos(Database& pedidos, Database& retaguarda, int codigoRep);
