#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <QtGlobal>

// Rows the sale-price and ICMS-ST calculations read. Lists keep every row the statement
// returns, because the calculations decide on "exactly one row".
struct ClienteConsumidorRow {
    QString cnpj;
    int ConsumidorFinal = 0;
    QString Estado;
};

struct AliquotaUfRow {
    double Aliquota = 0;
    QString UF;
};

struct CondicaoEspecialRow {
    double AlIcms = 0;
    double AlPis = 0;
    double AlCofins = 0;
    double AlIpi = 0;
};

struct ClienteAtacadoRow {
    double CustoFixo = 0;
    double pedidominimo = 0;
    double margemfrete = 0;
    double MargemComissao = 0;
    double MargemPromotor = 0;
    double DescontoBoleto = 0;
};

struct MvaRow {
    double iva = 0;
    double IVAAtacadistaMT = 0;
    int beneficio43sp = 0;
};

// The lookups of TPrecoVenda and TCalculoSt. Two implementations give identical answers:
// DirectLookups runs one statement per call; LoadedLookups loads what a batch needs in a
// few statements and answers from memory.
class PricingLookups {
public:
    virtual ~PricingLookups() = default;

    // Sale price
    virtual QList<ClienteConsumidorRow> consumidorFinal(qint64 idCliente) = 0;
    virtual QList<AliquotaUfRow> difal(qint64 idCliente) = 0;
    virtual QList<AliquotaUfRow> fcp(qint64 idCliente) = 0;
    // Empty when the customer does not exist.
    virtual QString estadoCliente(qint64 idCliente) = 0;
    virtual QList<CondicaoEspecialRow> condicaoEspecial(qint64 idCliente) = 0;
    // 0 without a row.
    virtual double custoFixoFilialRJ() = 0;
    // 0 without a row; `estado` upper-cased by the caller.
    virtual double freteTransferenciaFilialRJ(const QString& estado) = 0;
    virtual QList<ClienteAtacadoRow> clienteAtacado(qint64 idCliente) = 0;

    // ICMS-ST
    virtual QList<double> aliquotaInternaDestino(const QString& uf) = 0;
    virtual QList<double> aliquotaInterestadual(const QString& origem, const QString& destino) = 0;
    // Interstate rates from the state row `idOrigem` to the state `uf` (the order screen's ICMS rate).
    virtual QList<double> aliquotaIcmsOrigem(qint64 idOrigem, const QString& uf) = 0;
    // fk_tipoAtividadeEconomica of every registration row of an MT customer.
    virtual QList<int> clienteMT(qint64 idCliente) = 0;
    virtual QList<MvaRow> mva(qint64 produto, const QString& uf) = 0;
    // `tributacao` of every row of the customer.
    virtual QList<int> tributacaoCliente(qint64 idCliente) = 0;
    virtual QList<double> reducaoIncentivo(qint64 produto, const QString& estado, const QDate& hoje) = 0;
    // False without a row.
    virtual bool clienteConsumidorFinal(qint64 idCliente) = 0;
    virtual bool beneficio43sp(qint64 produto, const QString& uf) = 0;
    // IPI rate of the product in the first price-list row found; 0 without a row.
    virtual double ipiProduto(qint64 produto) = 0;
};
