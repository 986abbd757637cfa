#pragma once

#include "CabecalhoPedido.h"
#include "ItensTemp.h"
#include "Pedido.h"
#include "TotaisPedido.h"

#include <functional>

struct Sessao;

// Saving the order being typed: the checks, the discount and allowance, then the header,
// items, exchanges and gifts in one transaction that also empties the working tables.
class GravacaoPedido {
public:
    GravacaoPedido(EstadoPedido& estado, const Sessao& sessao, CabecalhoPedido& cabecalho, ItensTemp& itens,
                   TotaisPedido& totais, Database& db);

    // "Gravar Pedido": `ocupado` runs once the order is confirmed (button off, busy cursor);
    // the caller restores both whatever the outcome. True when the order was saved.
    bool Grava(const std::function<void()>& ocupado = {});
    // One transaction; on any failure nothing is kept and the working rows stay as they were.
    bool GravaPedido();

    // Runs between the statements of GravaPedido (fault tests cut the link here).
    std::function<void(int passo)> AntesDoPasso;

    static constexpr const char* kMsgGravado = "Pedido gravado com sucesso!";
    static constexpr const char* kMsgSemItens = "Pedido não pode ser gravado pois não possui itens digitados!";
    static constexpr const char* kMsgFalha = "Falha ao gravar pedido, tente novamente!";

private:
    qint64 grava_Cab_pedido();
    void Grava_itens_pedido(qint64 id);
    void GravaTroca(qint64 id);
    void GravaBrindes(qint64 id);
    bool ValidaTotalPedido(qint64 id);
    void LimpaPedidoDigitado();
    // After the commit: the screen starts a new order.
    void LimpaTela();
    void passo(int n);

    EstadoPedido& m_e;
    const Sessao& m_s;
    CabecalhoPedido& m_cab;
    ItensTemp& m_itens;
    TotaisPedido& m_totais;
    Database& m_db;
};
