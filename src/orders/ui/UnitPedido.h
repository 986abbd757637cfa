#pragma once

#include "BoletosPedido.h"
#include "DataSet.h"
#include "EdicaoPedido.h"
#include "ImpressaoPedido.h"
#include "ListaPedidos.h"
#include "PedidoEmDigitacao.h"
#include "TransmissaoPedidos.h"
#include "UGeralUi.h"
#include "UnitBase.h"
#include "UnitConsultaCliente.h"
#include "UnitConsultaProduto.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace Ui {
class TFormPedido;
}
class PaginaDadosPedido;
class PaginaItensPedido;
class PaginaBrindesPedido;
class PaginaTrocasPedido;
class PaginaImpressaoPedido;
class PaginaBoletosPedido;
class AtualizacaoFundo;
struct ItensFundo;
struct TabelasFundo;
class PaginaListaPedidos;
class QKeyEvent;
class QTimer;
class QLineEdit;
struct Sessao;

// The order screen: the order list, header and item entry on the representative's working
// tables, gifts, exchanges, the open boletos of a customer and the print of saved orders.
class TFormPedido : public TFormBase, public TDestinoConsultaCliente, public TDestinoConsultaProduto {
    Q_OBJECT
public:
    TFormPedido(Database& db, const Sessao& sessao, QWidget* parent = nullptr);
    ~TFormPedido() override;

    EstadoPedido& estado() { return m_e; }
    PedidoEmDigitacao& pedido() { return m_pedido; }
    ItensTemp& itensTemp() { return m_itens; }

    TAlvoConsultaCliente alvoConsultaCliente(const QString& origem) override;
    TAlvoConsultaProduto alvoConsultaProduto(const QString& origem) override;

    void AtualizaBonificadoPorBrindes();
    // Re-reads the order list, then the allowance balance on its page (the back office's part
    // on its connection).
    void CalculaTotaisPedidos();
    // Refill of an empty price-list combo and keep-alive, both on the background connection
    // (UnitPedidoFundo.cpp).
    void Timer1Timer();
    void Timer2Timer();
    AtualizacaoFundo& atualizacaoFundo() { return *m_fundo; }
    // The order list read again, the selected order kept when it is still listed.
    void AbrePedidos();
    // Id and status of the order list's current row; 0 and empty when there is none.
    qint64 pedidoSelecionado() const;
    QString statusSelecionado() const;

    // The order list's "Editar", "Excluir" and "Duplicar Pedido" on the selected order
    // (UnitPedidoEdicao.cpp): the whole flow with its questions and messages.
    void EditaPedido(qint64 id, const QString& status);
    void ExcluiPedido(qint64 id, const QString& status);
    void DuplicaPedido(qint64 id, const QString& status);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Header page (UnitPedido.cpp).
    void FormActivate();
    void AplicaPermissoesRepresentante();
    void mostraDesconto();
    void BloqueiaCabecalho();
    bool podeFechar();
    void mostraDados();
    void paginaMudou(int indice);
    void entraDados();
    void saiDados();
    void entraCodigo();
    void saiCodigo();
    void consultaCliente();
    void avisoClienteTravado();
    void preencheListas();
    void mostraCabecalho();
    void lerCabecalho();

    // Gifts and exchanges pages (UnitPedidoBrindes.cpp).
    void ligaBrindesTrocas();
    bool eventFilterBrindesTrocas(QObject* watched, QKeyEvent* key);
    void entraBrindes();
    void entraTrocas();
    // Runs `fn` on the pages' boxes read into the state, then shows what it left.
    void brindesTrocas(const std::function<void()>& fn);
    void lerBrindesTrocas();
    void mostraBrindesTrocas();
    void consultaProdutoPara(const QString& origem, bool comTabela);

    // Print page (UnitPedidoImpressao.cpp).
    void ligaImpressao();
    // Each time the screen is activated: the period is today.
    void ativaImpressao();
    void ConsultaPedidosImpressao();
    void ImprimePedido();
    // "Salvar PDF": the print of the selected order, saved where the user says.
    void salvarPdfPedido();
    // The print of the print list's current order; false after telling why there is none.
    bool pedidoImpressoSelecionado(PedidoImpresso& saida);

    // Open boletos page (UnitPedidoBoletos.cpp).
    void ligaBoletos();
    bool eventFilterBoletos(QObject* watched, QKeyEvent* key);
    void consultaClienteBoleto();
    void consultaBoletos();

    // Items page (UnitPedidoItens.cpp).
    void ligaItens();
    // Keys of the items page's boxes; true when consumed.
    bool eventFilterItens(QObject* watched, QKeyEvent* key);
    void entraItens();
    void entraCodigoProduto();
    void entraQuantidade();
    void saiQuantidade();
    void entraPorc();
    void mudaNivel(int nivel);
    void consultaProduto(bool comTabela);
    void excluiItem(bool teclaDelete);
    void marcaItem();
    // F2 on the price or on a grid row.
    void porQuePreco(bool daGrade);
    void mostraItem();
    void lerItem();
    void mostraTotais();
    // Leaving the discount box, or "At. Verbas".
    void recalculaTotais(bool completo);
    void gravaPedido();
    // The order's pricing context, loaded again when the customer or the list changes; the
    // gift and exchange grids follow it.
    void preparaContexto();
    void aplicaFoco();
    // What a step left: the page it asks for, then its box's focus.
    void mostra(const Desfecho& d);

    // Background refresh and timers (UnitPedidoFundo.cpp).
    void ligaFundo();
    void atualizaItensFundo();
    void recebeItens(const ItensFundo& r);
    void recebeTabelas(const TabelasFundo& r);
    // Order list page (UnitPedidoLista.cpp).
    void ligaLista();
    // CalculaTotaisPedidos, once more on an error.
    void totaisDaLista();
    // Editing, deleting and duplicating saved orders (UnitPedidoEdicao.cpp).
    EdicaoPedido& edicao();

    std::unique_ptr<Ui::TFormPedido> ui;
    PaginaDadosPedido* m_dados;
    PaginaItensPedido* m_pagItens;
    PaginaBrindesPedido* m_pagBrindes;
    PaginaTrocasPedido* m_pagTrocas;
    PaginaImpressaoPedido* m_pagImpressao;
    PaginaBoletosPedido* m_pagBoletos;
    PaginaListaPedidos* m_pagLista;
    Database& m_db;
    const Sessao& m_s;
    PedidoEmDigitacao m_pedido;
    EstadoPedido& m_e;
    CabecalhoPedido& m_cabecalho;
    ItensTemp& m_itens;
    DataSource m_fonteItens{&m_itens.itens()};
    ListaPedidos m_lista;
    DataSource m_fonteLista;
    TransmissaoPedidos m_transmissao;
    // The busy cursor while a transmission runs.
    std::optional<CursorOcupado> m_cursorTransmissao;
    std::unique_ptr<EdicaoPedido> m_edicao;
    DataSource m_fonteBrindes;
    DataSource m_fonteTrocas;
    ImpressaoPedido m_impressao;
    DataSource m_fonteImpressao{&m_impressao.pedidos};
    BoletosPedido m_boletos;
    DataSource m_fonteBoletos{&m_boletos.boletos};
    MemDataSet m_tabelas;
    DataSource m_fonteTabelas{&m_tabelas};
    MemDataSet m_prazos;
    DataSource m_fontePrazos{&m_prazos};
    MemDataSet m_transportadoras;
    DataSource m_fonteTransportadoras{&m_transportadoras};
    // The lookups this screen registered with; they may go before it at the end of the run.
    QPointer<TFormConsultaCliente> m_consultaCliente;
    QPointer<TFormConsultaProduto> m_consultaProduto;
    int m_paginaAnterior = 0;
    bool m_mudandoPagina = false;
    bool m_avisoMostrado = false;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    // Set when the main connection was found closed: the keep-alive stays off.
    bool m_timer2Desligado = false;
    // Last, so its thread stops before the rest goes.
    std::unique_ptr<AtualizacaoFundo> m_fundo;
};
