#pragma once

#include "UCalculaPrecoVerba.h"

#include <QList>
#include <QString>

class PricingLookups;
class PrecoItem;
class DataSet;

// "Por que este preço?": the sale-price calculation of one item taken apart.
struct LinhaExplicacao {
    QString rotulo;
    QString valor;  // as shown
};

// One rate the price carries; the rates of an explanation add up to its markup.
struct ParcelaMarkup {
    QString rotulo;
    double taxa = 0;
};

struct ExplicacaoPreco {
    QList<LinhaExplicacao> linhas;
    QList<ParcelaMarkup> parcelas;
    double markup = 0;
    double preco = 0;
    double verba = 0;  // allowance of the line at its typed price and quantity
    double st = 0;
};

// Runs the calculation again with its own TPrecoVenda over the order's context (no
// statement); `st` is the line's ICMS-ST, shown as given.
ExplicacaoPreco ExplicaPreco(PricingLookups& lookups, const CalculaPrecoVendaParams& p, double st);

// The calculation's inputs for a working item, as the allowance of the item was computed
// when it was written: its stored rates, the customer's context and the header options.
CalculaPrecoVendaParams ParametrosItemTemp(PrecoItem& preco, const DataSet& itens, int registro);
