#pragma once

#include "BrindesTrocas.h"
#include "CabecalhoPedido.h"
#include "ContextoPedido.h"
#include "DataSet.h"
#include "EdicaoPedido.h"
#include "EntradaItem.h"
#include "GravacaoPedido.h"
#include "TotaisPedido.h"
#include "UnitBase.h"
#include "UnitConsultaCliente.h"
#include "UnitConsultaProduto.h"

#include <QPointer>

#include <memory>

namespace Ui {
class TFormPedido;
}
class PaginaDadosPedido;
class PaginaItensPedido;
class PaginaBrindesPedido;
class PaginaTrocasPedido;
class QKeyEvent;
class QLineEdit;
struct Sessao;

// The order screen: header and item entry on the representative's working tables. The
// order list, totals, gifts, exchanges, boletos and printing pages come later and are empty.
class TFormPedido : public TFormBase, public TDestinoConsultaCliente, public TDestinoConsultaProduto {
    Q_OBJECT
public:
    TFormPedido(Database& db, const Sessao& sessao, QWidget* parent = nullptr);
    ~TFormPedido() override;

    EstadoPedido& estado() { return m_e; }
    ItensTemp& itensTemp() { return m_itens; }

    TAlvoConsultaCliente alvoConsultaCliente(const QString& origem) override;
    TAlvoConsultaProduto alvoConsultaProduto(const QString& origem) override;

    void AtualizaBonificadoPorBrindes();
    // The allowance balance on the order list page (the back office's part on its connection).
    void CalculaTotaisPedidos();
    // Open work of later pages: the order list, background refresh and timers.
    void Timer1Timer() {}
    void Timer2Timer() {}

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
    // The order's pricing context, loaded again when the customer or the list changes.
    void preparaContexto();
    void aplicaFoco();

    // Editing, deleting and duplicating saved orders (UnitPedidoEdicao.cpp).
    EdicaoPedido& edicao();

    std::unique_ptr<Ui::TFormPedido> ui;
    PaginaDadosPedido* m_dados;
    PaginaItensPedido* m_pagItens;
    PaginaBrindesPedido* m_pagBrindes;
    PaginaTrocasPedido* m_pagTrocas;
    Database& m_db;
    const Sessao& m_s;
    EstadoPedido m_e;
    CabecalhoPedido m_cabecalho;
    ItensTemp m_itens;
    DataSource m_fonteItens{&m_itens.itens()};
    std::unique_ptr<ContextoCarregado> m_contexto;
    std::unique_ptr<PrecoItem> m_preco;
    std::unique_ptr<EntradaItem> m_entrada;
    std::unique_ptr<TotaisPedido> m_totais;
    std::unique_ptr<GravacaoPedido> m_gravacao;
    std::unique_ptr<BrindesTrocas> m_brindes;
    std::unique_ptr<EdicaoPedido> m_edicao;
    DataSource m_fonteBrindes;
    DataSource m_fonteTrocas;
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
};
