#pragma once

#include <QtGlobal>

class Database;

// Freight an order costs when the customer pays it (FOB): the price agreed between the
// carrier and the customer, or the carrier's table for the customer's municipality.
// Profile `Conexao` 1, the order database, runs on the main connection.
// Failures are shown as messages, never raised.
bool CalFretePedido(int IdTransportadora, qint64 IdCliente, int IdMunicipio, double ValorPedido, double Peso,
                    int Conexao, double& Frete);
// The same on a given connection to the order database.
bool CalFretePedido(Database& conexao, int IdTransportadora, qint64 IdCliente, int IdMunicipio, double ValorPedido,
                    double Peso, int Conexao, double& Frete);

// Calculation type and model of a carrier; with Conexao 0 the back office's column names.
bool RetTipoCalculo(Database& conexao, int IdTransportadora, int Conexao, int& TipoCalculo, int& Modelo);

// Cut toward zero to n + 1 decimals, then rounded to n decimals with halves to the even digit.
double Arredonda(int n, double x);

inline constexpr const char* kMsgTabelaTransportadora =
    "Tabela Transportadora não localizada para este município, impossível Calcular Frete Pedido.\r\nSolicite ao "
    "setor de logistica. ";
