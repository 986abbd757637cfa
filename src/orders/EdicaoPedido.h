#pragma once

#include "CabecalhoPedido.h"
#include "ItensTemp.h"
#include "Pedido.h"

#include <functional>

struct Sessao;

// A saved order's header as the order list shows it: what editing loads into the screen.
struct PedidoListado {
    qint64 id = 0;
    QString Status;
    qint64 Codigo = 0;
    int tabela = 0;  // the price list of its items
    int ID_Prazo = 0;
    QString Email_nfe;
    QString Observacao;
    QString C_Pedido_Fornecedor;
    double Desconto = 0;
    QString Pagamento;   // "Boleto" (saved type 2) or "Cheque"
    QString Bonificado;  // "Sim" or "Não"
    int i_doc = 0;
    QString Filial;      // "Matriz", "FilialSP" or "FilialRJ"
    int EntregaDireta = 0;
    int FreteContaCliente = 0;
    int IsentaCustoPromotorPedido = 0;
    int IdTransportadoraFob = 0;
    QString obsCustoDescarga;
};

// Only saved orders ("G") may be edited or deleted; transmitted ones belong to head office.
TVerificacao ValidaStatusEdicao(const QString& status);
TVerificacao ValidaStatusExclusao(const QString& status);

// Editing, deleting and duplicating a saved order of the representative, on the main
// connection. Each change is one transaction whose first statement holds the order only
// while it is still "G", so an order transmitted meanwhile is refused and left as it was.
class EdicaoPedido {
public:
    EdicaoPedido(EstadoPedido& estado, const Sessao& sessao, CabecalhoPedido& cabecalho, ItensTemp& itens,
                 Database& db);

    // The order's list row; false when it is not one of the representative's orders.
    bool LePedido(qint64 id, PedidoListado& p);

    // Moves the order into the working tables and deletes it; the header comes into the
    // state. True when it did; a refusal or failure has shown its message and left the
    // state as it was.
    bool EditaPedido(qint64 id);
    // False when the customer or the order's list cannot be loaded (the message is shown).
    bool CarregaCabecalhoEdicao(const PedidoListado& p);
    // Inside the edit transaction: one statement each, returning the rows copied.
    int CarregaItensEdicao();
    int CarregaTrocasEdicao();
    int CarregaBrindesEdicao();

    // "Excluir": the status, the question, then ExcluiPedido. `ocupado` runs once confirmed.
    bool Exclui(qint64 id, const QString& status, const std::function<void()>& ocupado = {});
    // One transaction led by the guarded header delete, tried once more after an error.
    bool ExcluiPedido(qint64 id);

    // "Duplicar Pedido": a saved ("G") copy of the header and items; the new id, 0 on failure.
    qint64 DuplicaPedido(qint64 id);
    // Inside DuplicaPedido's transaction; a failure leaves its reason for the message shown
    // after the rollback.
    qint64 DuplicaCabecalhoPedido(qint64 id);
    bool DuplicaItensPedido(qint64 id, qint64 novo);

    // Runs before each transaction (passo 0) and at steps inside it (1 first statement,
    // 2 emptying, 3 copies, 4 deletes, 5 commit); tests change the order from another
    // connection or cut the link here.
    std::function<void(int passo)> AntesDoPasso;

    static constexpr const char* kMsgNaoEditavel = "Pedido não pode ser editado quando já foi transmitido!";
    static constexpr const char* kMsgEditado = "Pedido editado com sucesso!";
    static constexpr const char* kMsgErroEditar = "Erro ao editar pedido, tente novamente!";
    static constexpr const char* kMsgEditarTransmitido = "Pedido já foi transmitido, impossível editar!";
    static constexpr const char* kMsgFalhaEditar = "Falha ao editar pedido!";
    static constexpr const char* kMsgExcluirTransmitido = "Pedido já foi transmitido, impossível excluir!";
    static constexpr const char* kMsgConfirmaExclusao = "Deseja excluir este pedido?";
    static constexpr const char* kMsgFalhaExcluir = "Falha ao excluir pedido!";

private:
    enum class Resultado { Feito, Recusado, Falhou };
    Resultado transacaoEdicao(qint64 id, bool novaTentativa);
    // The order's header (guarded), exchanges, gifts and items; the headers deleted.
    int excluiLinhas(qint64 id);
    bool existe(qint64 id);
    void passo(int n);

    EstadoPedido& m_e;
    const Sessao& m_s;
    CabecalhoPedido& m_cab;
    ItensTemp& m_itens;
    Database& m_db;
    QString m_erro;
};
