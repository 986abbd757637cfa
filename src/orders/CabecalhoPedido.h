#pragma once

#include "Database.h"
#include "Pedido.h"
#include "TabelaPreco.h"

#include <QHash>
#include <QList>

struct Sessao;

struct Prazo {
    int codigo = 0;
    QString descricao;
    double juros = 0;
    int parcelas = 0;
};

struct Transportadora {
    int id = 0;
    QString Nome;
};

// The order header: customer, price list, payment term and type, delivery and freight
// options, with their checks. Messages are shown here; focus requests go to the state.
class CabecalhoPedido {
public:
    CabecalhoPedido(EstadoPedido& estado, const Sessao& sessao, Database& db);

    // The term list (active terms) and the representative's price lists and carriers.
    const QList<Prazo>& prazos() const { return m_prazos; }
    const QList<TabelaRelRep>& tabelas() const { return m_tabelas; }
    const QList<Transportadora>& transportadoras() const { return m_transportadoras; }

    // Leaving EdCodigo with a code: ZFM, the customer (tried twice), options, lists, the fixed list.
    void SaiCodigoCliente();
    bool CarregaCliente(const QString& codigo);
    void VerificaClienteZFM(const QString& codigo);
    bool AtribuiTabelaAoCliente(int id);
    int RetValidaClienteTabela(int id);
    void CarregaTabelasPrecos();
    // The lists as CarregaTabelasPrecos read them elsewhere; `codigoUnico` is the only list's
    // code, 0 when there are more or none. False when they are the ones already kept.
    bool RecebeTabelasPrecos(const QList<TabelaRelRep>& tabelas, int codigoUnico);
    void ClicaTabela(int codigoTabela);
    bool ValidaEstadoTabela();
    // The checks of a page change, in order; false when the header page must be shown.
    bool TrocaPagina(bool paginaItens);
    void LimpaDadosCliente();

    void ConfiguraOpcoesFrete();
    void CarregaTransportadoras();
    void ExibeEntregaDireta(bool exibe);
    // Reopens the active terms and forgets the typed search.
    void AbrirPrazos();
    // A key typed in the term box: the search text grows (Backspace shrinks it), one statement.
    void DigitaPrazo(QChar tecla, bool backspace);
    // The highlighted term becomes the order's.
    void EscolhePrazo(int codigo);
    // Ticking a delivery option; false when the other one excludes it (then unticked).
    bool ClicaEntregaDireta(bool marcado);
    bool ClicaFreteContaCliente(bool marcado);

    bool ValidaFormaPagamento();
    bool ValidaParcelasPagamento(int prazo, double valor);
    bool ValidaPedidosFreteContaCliente(qint64 cliente, int frete);
    double RetPorcDescontoFrete(qint64 cliente);

    static constexpr const char* kMsgCodigoInvalido = "Código inválido, veririque!";

private:
    void abrePrazos(const QString& sql, const SqlParams& params = {});
    QString ufTabela(int tabela);

    EstadoPedido& m_e;
    const Sessao& m_s;
    Database& m_db;
    QList<Prazo> m_prazos;
    QList<TabelaRelRep> m_tabelas;
    QList<Transportadora> m_transportadoras;
    // States already read: of the loaded customer (by code) and of each price list.
    QHash<QString, QString> m_ufCliente;
    QHash<int, QString> m_ufTabelas;
};
