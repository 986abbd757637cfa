#pragma once

#include "CabecalhoPedido.h"
#include "ContextoPedido.h"
#include "DataSet.h"
#include "EntradaItem.h"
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

    // Open work of later pages: the order list, background refresh and timers.
    void AtualizaBonificadoPorBrindes() {}
    void Timer1Timer() {}
    void Timer2Timer() {}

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
    // The order's pricing context, loaded again when the customer or the list changes.
    void preparaContexto();
    void aplicaFoco();

    std::unique_ptr<Ui::TFormPedido> ui;
    PaginaDadosPedido* m_dados;
    PaginaItensPedido* m_pagItens;
    Database& m_db;
    const Sessao& m_s;
    EstadoPedido m_e;
    CabecalhoPedido m_cabecalho;
    ItensTemp m_itens;
    DataSource m_fonteItens{&m_itens.itens()};
    std::unique_ptr<ContextoCarregado> m_contexto;
    std::unique_ptr<PrecoItem> m_preco;
    std::unique_ptr<EntradaItem> m_entrada;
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
