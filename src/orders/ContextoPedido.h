#pragma once

#include "DirectLookups.h"
#include "LoadedLookups.h"
#include "TabelaPreco.h"
#include "UCalculaPrecoVerba.h"

#include <QHash>
#include <QSqlRecord>

#include <memory>

class Database;

// What pricing an order's items reads besides the calculations' own lookups. Two
// implementations give identical answers: ContextoDireto runs one statement per question,
// ContextoCarregado loads the customer, the list and the tax tables once per order.
class ContextoPedido {
public:
    virtual ~ContextoPedido() = default;

    virtual PricingLookups& lookups() = 0;
    // Rows of the product in the list, active or not.
    virtual QList<TabelaPrecoRow> linhasProduto(int tabela, qint64 produto) = 0;
    // Its active rows.
    virtual QList<TabelaPrecoRow> linhasAtivas(int tabela, qint64 produto) = 0;
    virtual QList<TabelaPrecoRow> linhaPorCod(qint64 cod) = 0;
    // The product at position `sequencia` of the list; 0 when none.
    virtual qint64 produtoNaSequencia(int tabela, int sequencia) = 0;
    // The levels' percentages of the product, read again before a row is written.
    virtual void niveisProduto(int tabela, qint64 produto) = 0;
    virtual int liberaCalculoVerba(int tabela, qint64 produto) = 0;
    virtual double mvaProduto(qint64 produto, const QString& uf) = 0;

    virtual double porcAcrescimo(qint64 cliente) = 0;
    virtual double porcDescontoFrete(qint64 cliente) = 0;
    virtual TTributacao tributacao(qint64 cliente) = 0;
    virtual TCliCondEspecialTributacao condicaoEspecial(qint64 cliente) = 0;
};

class ContextoDireto final : public ContextoPedido {
public:
    explicit ContextoDireto(Database& db) : m_db(db), m_lookups(db) {}

    PricingLookups& lookups() override { return m_lookups; }
    QList<TabelaPrecoRow> linhasProduto(int tabela, qint64 produto) override;
    QList<TabelaPrecoRow> linhasAtivas(int tabela, qint64 produto) override;
    QList<TabelaPrecoRow> linhaPorCod(qint64 cod) override;
    qint64 produtoNaSequencia(int tabela, int sequencia) override;
    void niveisProduto(int tabela, qint64 produto) override;
    int liberaCalculoVerba(int tabela, qint64 produto) override;
    double mvaProduto(qint64 produto, const QString& uf) override;
    double porcAcrescimo(qint64 cliente) override;
    double porcDescontoFrete(qint64 cliente) override;
    TTributacao tributacao(qint64 cliente) override;
    TCliCondEspecialTributacao condicaoEspecial(qint64 cliente) override;

private:
    Database& m_db;
    DirectLookups m_lookups;
};

// Loaded in five statements: the list's rows, the customer's row and the three of
// LoadedLookups. Another customer or list needs a new context.
class ContextoCarregado final : public ContextoPedido {
public:
    ContextoCarregado(Database& db, int tabela, qint64 cliente);

    int tabela() const { return m_tabela; }
    qint64 cliente() const { return m_cliente; }

    PricingLookups& lookups() override { return *m_lookups; }
    QList<TabelaPrecoRow> linhasProduto(int tabela, qint64 produto) override;
    QList<TabelaPrecoRow> linhasAtivas(int tabela, qint64 produto) override;
    QList<TabelaPrecoRow> linhaPorCod(qint64 cod) override;
    qint64 produtoNaSequencia(int tabela, int sequencia) override;
    void niveisProduto(int, qint64) override {}
    int liberaCalculoVerba(int tabela, qint64 produto) override;
    double mvaProduto(qint64 produto, const QString& uf) override;
    double porcAcrescimo(qint64 cliente) override;
    double porcDescontoFrete(qint64 cliente) override;
    TTributacao tributacao(qint64 cliente) override;
    TCliCondEspecialTributacao condicaoEspecial(qint64 cliente) override;

private:
    // The loaded customer's row; an empty record for another one (as no row would be).
    QSqlRecord registro(qint64 cliente) const;
    void exigeTabela(int tabela) const;

    int m_tabela;
    qint64 m_cliente;
    QList<TabelaPrecoRow> m_linhas;  // every row of the list, inactive ones too
    QSqlRecord m_registro;
    bool m_clienteExiste = false;
    std::unique_ptr<LoadedLookups> m_lookups;
};

// The values of a customer's row the pricing reads, shared by both contexts.
double PorcAcrescimoRegistro(const QSqlRecord& r);
TTributacao TributacaoRegistro(const QSqlRecord& r, bool existe);

// The customer's freight discount when direct delivery is ticked, else 0; 0 on any error.
double RetPorcDescontoFrete(ContextoPedido& contexto, bool entregaDireta, qint64 cliente);
