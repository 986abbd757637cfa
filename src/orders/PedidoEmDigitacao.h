#pragma once

#include "BrindesTrocas.h"
#include "CabecalhoPedido.h"
#include "ContextoPedido.h"
#include "EntradaItem.h"
#include "GravacaoPedido.h"
#include "ItensTemp.h"
#include "Pedido.h"
#include "PrecoItem.h"
#include "TotaisPedido.h"

#include <functional>
#include <memory>

struct Sessao;

// The order being typed: the screen's state, the header, the working tables and the
// operations on them, driven alike by the order screen, `vortan-cli pedido` and the tests.
// What is priced from the customer and the list is built again when either changes.
// Steps read the state's boxes and return their outcome; they never call into a screen.
class PedidoEmDigitacao {
public:
    struct Opcoes {
        // Working rows held in memory: nothing is written (a run with SELECT rights alone).
        bool emMemoria = false;
        // One statement per pricing question instead of the context loaded once per order.
        bool contextoDireto = false;
    };
    PedidoEmDigitacao(Database& db, const Sessao& sessao);
    PedidoEmDigitacao(Database& db, const Sessao& sessao, Opcoes opcoes);
    ~PedidoEmDigitacao();

    EstadoPedido& estado() { return m_e; }
    const Sessao& sessao() const { return m_s; }
    CabecalhoPedido& cabecalho() { return m_cabecalho; }
    ItensTemp& itens() { return m_itens; }

    // True when the pricing context (and what prices from it) was built again for the state's
    // customer and list; false when it was already theirs.
    bool prepara();
    ContextoPedido& contexto();
    PrecoItem& preco();
    EntradaItem& entrada();
    TotaisPedido& totais();
    GravacaoPedido& gravacao();
    BrindesTrocas& brindesTrocas();

    // Opening the screen: the terms and the representative's lists, at level 1.
    void Abre();
    // Header page.
    Desfecho SaiCodigoCliente();
    Desfecho ClicaEntregaDireta(bool marcado);
    Desfecho ClicaFreteContaCliente(bool marcado);
    Desfecho TrocaPagina(bool paginaItens);

    // Items page: entering it, then the code, quantity and commission boxes of each item.
    void EntraItens();
    Desfecho EntraCodigoProduto();
    Desfecho CarregaProduto();
    Desfecho MudaNivel(int nivel);
    Desfecho SaiQuantidade();
    Desfecho EntraPorc();
    // `recalcula`: the Delete key also spreads the discount and the allowance again.
    Desfecho ExcluiItem(qint64 id, bool recalcula);
    Desfecho MarcaItem(int registro);
    // Leaving the discount box, or "At. Verbas" (`completo`).
    Desfecho RecalculaTotais(bool completo);
    // "Gravar Pedido"; `ocupado` runs once the order is confirmed.
    Desfecho Grava(const std::function<void()>& ocupado = {});

    // Gifts and exchanges pages: entering each reads its working rows.
    void EntraBrindes();
    void EntraTrocas();
    Desfecho CarregaBrinde();
    Desfecho GravaBrinde();
    Desfecho ExcluiBrinde(qint64 id);
    Desfecho CarregaProdutoTroca();
    Desfecho InsereTroca();
    Desfecho ExcluiTroca(qint64 id);

private:
    Desfecho passo(const std::function<bool()>& fn);

    Database& m_db;
    const Sessao& m_s;
    Opcoes m_opcoes;
    EstadoPedido m_e;
    CabecalhoPedido m_cabecalho;
    ItensTemp m_itens;
    // Built for this customer and list.
    int m_tabela = 0;
    qint64 m_cliente = 0;
    std::unique_ptr<ContextoPedido> m_contexto;
    std::unique_ptr<PrecoItem> m_preco;
    std::unique_ptr<TotaisPedido> m_totais;
    std::unique_ptr<EntradaItem> m_entrada;
    std::unique_ptr<BrindesTrocas> m_brindes;
    std::unique_ptr<GravacaoPedido> m_gravacao;
};
