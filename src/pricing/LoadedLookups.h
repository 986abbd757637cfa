#pragma once

#include "PricingLookups.h"

#include <QHash>
#include <QPair>
#include <QVariant>

class Database;

// The lookups of a batch of calculations (an order, a price list), loaded in three
// statements: the tax tables, the customers and the products. Afterwards every answer
// comes from memory. A customer or product outside the batch is loaded on first use.
// Texts are matched as the server's case-insensitive collation matches them.
class LoadedLookups final : public PricingLookups {
public:
    // Customer 0 ("no customer") is always part of the batch.
    LoadedLookups(Database& db, const QList<qint64>& clientes, const QList<qint64>& produtos);

    // One statement each for those not loaded yet.
    void carregaClientes(const QList<qint64>& clientes);
    void carregaProdutos(const QList<qint64>& produtos);

    QList<ClienteConsumidorRow> consumidorFinal(qint64 idCliente) override;
    QList<AliquotaUfRow> difal(qint64 idCliente) override;
    QList<AliquotaUfRow> fcp(qint64 idCliente) override;
    QString estadoCliente(qint64 idCliente) override;
    QList<CondicaoEspecialRow> condicaoEspecial(qint64 idCliente) override;
    double custoFixoFilialRJ() override;
    double freteTransferenciaFilialRJ(const QString& estado) override;
    QList<ClienteAtacadoRow> clienteAtacado(qint64 idCliente) override;

    QList<double> aliquotaInternaDestino(const QString& uf) override;
    QList<double> aliquotaInterestadual(const QString& origem, const QString& destino) override;
    QList<double> aliquotaIcmsOrigem(qint64 idOrigem, const QString& uf) override;
    QList<int> clienteMT(qint64 idCliente) override;
    QList<MvaRow> mva(qint64 produto, const QString& uf) override;
    QList<int> tributacaoCliente(qint64 idCliente) override;
    QList<double> reducaoIncentivo(qint64 produto, const QString& estado, const QDate& hoje) override;
    bool clienteConsumidorFinal(qint64 idCliente) override;
    bool beneficio43sp(qint64 produto, const QString& uf) override;
    double ipiProduto(qint64 produto) override;

private:
    struct ClienteRow {
        QString cnpj;
        QString Estado;
        int tributacao = 0;
        int ConsumidorFinal = 0;
    };
    struct Cliente {
        QList<ClienteRow> linhas;
        QList<AliquotaUfRow> difal;
        QList<AliquotaUfRow> fcp;
        QList<CondicaoEspecialRow> condicaoEspecial;
        QList<int> mt;
        QList<ClienteAtacadoRow> atacado;
    };
    // `uf` and `estado` are stored as compared: upper case, without trailing blanks.
    struct StRow {
        QString uf;
        MvaRow mva;
    };
    struct IncentivoRow {
        QString estado;
        QVariant validade;
        double reducao = 0;
    };
    struct Produto {
        QList<StRow> st;
        QList<IncentivoRow> incentivos;
        double ipi = 0;
    };

    void carregaTabelas();
    const Cliente& cliente(qint64 id);
    const Produto& produto(qint64 id);
    const QList<double>& aliquotas(const QString& origem, const QString& destino);

    Database& m_db;
    QHash<qint64, Cliente> m_clientes;
    QHash<qint64, Produto> m_produtos;
    // Ids of the Estados rows per state code (a code of several rows joins several times).
    QHash<QString, QList<qint64>> m_estadoIds;
    QHash<QPair<qint64, qint64>, QList<double>> m_icms;
    QHash<QString, QList<double>> m_aliquotas;
    QList<QPair<QString, double>> m_freteRJ;
    double m_custoFixoRJ = 0;
};
