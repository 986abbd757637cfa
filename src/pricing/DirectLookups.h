/*
 * Declares DirectLookups, which answers every PricingLookups query by running SQL on a Database it
 * borrows. The class keeps no state beyond that reference, so each call reads the tables afresh
 * and nothing is cached between calls.
 */
#pragma once

#include "PricingLookups.h"

// A forward declaration is enough, because only a reference is stored.
class Database;

// One statement per lookup, on the given connection.
class DirectLookups final : public PricingLookups {
public:
    // The Database is held by reference, so it must outlive this object.
    explicit DirectLookups(Database& db) : m_db(db) {}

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
    Database& m_db;
};
