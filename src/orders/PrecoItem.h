#pragma once

#include "ContextoPedido.h"
#include "Pedido.h"
#include "UnitCalculoST.h"

class DataSet;
struct Sessao;

// A working item as the price-list row it was priced from: its stored cost and rates at
// level 1, in the list's `versao`. The promoter cost is stored with the item, not in the row.
TabelaPrecoRow LinhaItemTemp(const DataSet& itens, int registro, int versao);

// Prices the product being typed on the items page for the chosen level, from the order's
// context, and leaves the result in the screen state (boxes, rates, allowance).
class PrecoItem {
public:
    PrecoItem(EstadoPedido& estado, const Sessao& sessao, ContextoPedido& contexto);

    // Id of the head office's state row, the origin of the interstate rate.
    static constexpr qint64 kIdEstadoOrigem = 42;

    // Shows the product of the list; with `nomeApenas` false also prices it. False when
    // the list has no single row of it.
    bool CarregaProduto(qint64 codigo, bool nomeApenas);
    // False, pricing nothing, without a single active row (with a message when a code was given).
    bool CarregaPrecoProduto(int tabela, qint64 produto, bool mantemPreco, const QString& estado);
    // Level 1-4 chosen: the current product is priced again at the calculated price.
    void MudaNivel(int nivel);

    // Interstate ICMS rate from the head office; shows its message and aborts silently otherwise.
    double RetAlIcms(TFilial filial, const QString& estado);
    double RetMvaProduto(qint64 produto, const QString& estado);
    double RetValorStItem(const QString& origem, const QString& destino, qint64 cliente, qint64 produto, double valor);
    TLiberaCalculoVerbaProduto RetLiberaCalculoVerba(qint64 produto, int tabela);
    double RetPorcDescontoFrete(qint64 cliente);

    // The order's side of a price of `produto`: the header's options, the customer's context
    // and the interstate rate (from `filialIcms`, aborting silently without one).
    OpcoesPreco OpcoesPedido(TFilial filialIcms, qint64 produto, int tabela);

    // The inputs of the last calculation, for explaining a price.
    const CalculaPrecoVendaParams& ultimosParametros() const { return m_ultimos; }
    ContextoPedido& contexto() { return m_ctx; }

    static constexpr const char* kMsgNaoEncontrado = "Código não foi encontrado na tabela de preço!";

private:
    EstadoPedido& m_e;
    const Sessao& m_s;
    ContextoPedido& m_ctx;
    TPrecoVenda m_preco;
    TCalculoSt m_st;
    CalculaPrecoVendaParams m_ultimos;
};
