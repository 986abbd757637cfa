#pragma once

#include "ItensTemp.h"
#include "Pedido.h"
#include "PrecoItem.h"

#include <QList>

struct Sessao;

// Sums of the working items (the columns of the totals query), read from the rows in memory.
struct SomaPedido {
    double quantidade = 0;
    double valor = 0;
    double verba = 0;
    double custo = 0;
    double icms = 0;
    double pis = 0;
    double cofins = 0;
    double ir = 0;
    double csll = 0;
    double frete = 0;
    double VLSubTributaria = 0;
    double vlipi = 0;
    double desconto = 0;
    double p_desc_boleto = 0;
    double promotor = 0;
    double comissao = 0;
    double lucro = 0;
    double porc_lucro = 0;
    double juros = 0;
    double impostos = 0;
};
SomaPedido SomaLinhas(const DataSet& itens);
// The total boxes of the items page from the sums, as SomaItens shows them.
void MostraSoma(EstadoPedido& e, const SomaPedido& s);

// The saved order's commission and its percentage of the net value; 0 % without a net value.
struct ComissaoPedido {
    double comissao = 0;
    double porcentagem = 0;
};
ComissaoPedido CalculaComissaoPedido(const EstadoPedido& e);

TVerificacao ValidaPedidoMinimo(const EstadoPedido& e, const Sessao& s, double total);
// A discount below zero or above the products' value would give negative totals and commission.
// Without products a discount spreads as nothing, so only its sign is checked then.
TVerificacao ValidaDesconto(const EstadoPedido& e);
// A warning only: the minimum applies to the sum of the customer's orders.
QString ValidaEntregaDireta(const EstadoPedido& e, double liquido);

// Totals of the order being typed, the order discount spread over the items and every
// item's allowance at its net price. Rates and customer flags come from the order's context.
class TotaisPedido {
public:
    TotaisPedido(EstadoPedido& estado, const Sessao& sessao, PrecoItem& preco, ItensTemp& itens, Database& db);

    // The boxes from the working rows in memory; no statement.
    void SomaItens();
    // Item discounts, PIS/COFINS base, ST and IPI for the discount of `EdDesconto` (empty
    // counts 0); one UPDATE. `EdDesconto` becomes the sum of the rounded item discounts.
    void AplicaDescontoItens();
    // Every item's allowance at its net price; one UPDATE, then the items are read again.
    void RecalculaVerbaItens();
    // Leaving the discount box, or after an item was deleted. A discount ValidaDesconto refuses
    // is shown, replaced by the one the items carry, and false is returned.
    bool RecalculaPedido();
    // "At. Verbas": the weight first, as the freight needs it.
    void AtualizaTotais();
    void CalPesoVolume();
    void CalculaFreteFob();
    ContextoPedido& contexto() { return m_preco.contexto(); }

private:
    struct Linha {
        qint64 id = 0;
        qint64 codigo = 0;
        double quantidade = 0;
        double valor = 0;
        double desconto = 0;
        double basePisCofins = 0;
        double st = 0;
        double vlIpi = 0;
        double verba = 0;
    };
    QList<Linha> linhas() const;
    void gravaDescontos(const QList<Linha>& ls);
    double verbaItem(int registro, const Linha& l);

    EstadoPedido& m_e;
    const Sessao& m_s;
    PrecoItem& m_preco;
    ItensTemp& m_itens;
    Database& m_db;
    TPrecoVenda m_calculo;
    // Discounts written since the items were last read, for the allowance that follows.
    QList<Linha> m_pendentes;
};
