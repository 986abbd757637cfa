#pragma once

#include "CabecalhoPedido.h"
#include "ItensTemp.h"
#include "Pedido.h"
#include "TotaisPedido.h"

#include <functional>

struct Sessao;
class BrindesTrocas;

// What saving would write, from working rows held in memory: the header's values, then the
// rows of itens_pedido (by column name, in the order the save writes them), brinde and troca.
struct PedidoEmMemoria {
    SqlParams cabecalho;
    QList<QVariantMap> itens;
    QList<QVariantMap> brindes;
    QList<QVariantMap> trocas;
};
// The itens_pedido columns the save writes, in order, after id_pedido.
const QStringList& ColunasItensPedido();

// Saving the order being typed: the checks, the discount and allowance, then the header,
// items, exchanges and gifts in one transaction that also empties the working tables.
class GravacaoPedido {
public:
    GravacaoPedido(EstadoPedido& estado, const Sessao& sessao, CabecalhoPedido& cabecalho, ItensTemp& itens,
                   TotaisPedido& totais, Database& db);

    // "Gravar Pedido": `ocupado` runs once the order is confirmed (button off, busy cursor);
    // the caller restores both whatever the outcome. True when the order was saved.
    // On working rows held in memory the same flow runs without the checks that only guard
    // the write (minimum, carrier, payment, confirmation, installments) and, instead of
    // GravaPedido, leaves what it would write in `emMemoria()`; nothing is written.
    bool Grava(const std::function<void()>& ocupado = {});
    // The gifts and exchanges read by a save in memory.
    void usaBrindesTrocas(BrindesTrocas& bt) { m_brindesTrocas = &bt; }
    const PedidoEmMemoria& emMemoria() const { return m_emMemoria; }
    // One transaction; on any failure nothing is kept and the working rows stay as they were.
    // A COMMIT whose answer was lost counts as saved when the order is found afterwards.
    bool GravaPedido();

    // Runs between the statements of GravaPedido (fault tests cut the link here).
    std::function<void(int passo)> AntesDoPasso;

    static constexpr const char* kMsgGravado = "Pedido gravado com sucesso!";
    static constexpr const char* kMsgSemItens = "Pedido não pode ser gravado pois não possui itens digitados!";
    static constexpr const char* kMsgFalha = "Falha ao gravar pedido, tente novamente!";

private:
    // The header's values as grava_Cab_pedido binds them (the totals summed again first).
    SqlParams ValoresCabecalho();
    void GravaPedidoEmMemoria();
    // Freight on the customer needs a carrier; false (shown, carriers reloaded) without one.
    bool TransportadoraEscolhida();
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
    BrindesTrocas* m_brindesTrocas = nullptr;
    PedidoEmMemoria m_emMemoria;
};
