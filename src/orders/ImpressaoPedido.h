#pragma once

#include "DataSet.h"
#include "Relatorio.h"

#include <QDate>
#include <QString>

// One order as printed: the report and who it is for.
struct PedidoImpresso {
    qint64 id = 0;
    QString razaoSocial;
    TRelatorioImpresso relatorio;
};

// The print page of the order screen: the representative's orders of a period and the
// print of one of them.
class ImpressaoPedido {
public:
    static const QString sqlLista;
    // Date, customer, CNPJ and term of the printed order.
    static const QString sqlCabecalho;
    // One line per product, its rows summed (a product may be ordered twice, from two lists).
    static const QString sqlItens;

    ImpressaoPedido(Database& db, int codigoRep);

    // DBGrid1: orders of every status emitted from di to df.
    Query pedidos;

    void ConsultaPedidosImpressao(const QDate& di, const QDate& df);
    // The print of order `id` (two statements); false when it is not one of the
    // representative's orders any more.
    bool ImprimePedido(qint64 id, PedidoImpresso& saida, const QString& logotipo = {});

private:
    Database& m_db;
    int m_codigoRep;
};

// The "-" of the print for a value that is not above zero, else the value with its mask.
QString TextoValorOuTraco(const QVariant& valor);

// "Pedido <id> - <razão social>.pdf" as a file name every system accepts: characters
// Windows refuses become "-", no dot or space at the end of the name, at most 120 characters.
QString NomePdfPedido(qint64 id, const QString& razaoSocial);
