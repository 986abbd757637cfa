#pragma once

#include "UCalculaPrecoVerba.h"

#include <QString>

class PricingLookups;

struct CalculoStUnicaParams {
    TTipoSistema TipoSistema = TTipoSistema::tsForcaVendas;
    QString EstadoOrigem;
    QString EstadoDestino;
    qint64 CodigoProduto = 0;
    qint64 CodigoCliente = 0;
    TFilial Filial = TFilial::tfMatriz;
    double vlProdutos = 0;
    TTipoMovimento TipoMovimento = TTipoMovimento::tmSaida;
    int IdCfop = 0;
};

struct CalculoStUnicaResult {
    // True when the calculation completed (also without ST); false when a rate or MVA is missing.
    bool Resultado = false;
    double vlProdutos = 0;
    double OBaseIcmsSt = 0;
    double VlIvaSt = 0;
    double ValorSt = 0;
    double alIcmsDestinatario = 0;
    int IdCfop = 0;
    // 10 or 70 when the product has ST; 0 when the routine did not set it.
    int CST = 0;
    QString Cfop;
};

// ICMS tax substitution of one product sold to one customer (variant tsForcaVendas).
// A missing interstate rate or MT registration shows its message and throws SilentAbort.
class TCalculoSt {
public:
    explicit TCalculoSt(PricingLookups& lookups);

    CalculoStUnicaResult CalculoStUnica(const CalculoStUnicaParams& params);

    static QString MsgAliquotaInterna(const QString& estadoDestino);
    static QString MsgAliquotaInterestadual(const QString& origem, const QString& destino);
    static constexpr const char* kMsgClienteMT =
        "Cliente do Estado do MT não cadastrado na Tela Substituição Tributaria Clientes MT";

private:
    bool RetAliquotaInternaDestino();
    bool RetMVA();
    bool ClienteSimples();
    bool RetAliquotaInterestadual();
    bool AjustaMVA();
    double RetReducaoAliquotaIncentivo();
    bool ClienteConsumidorFinal();
    bool TemBeneficio43sp();
    bool ReduzMVASimples();
    bool CalculaValorSt();
    double RetValorIpi();
    bool DefineCfopCst();
    bool RetCfop();
    bool DefineCfopRevenda();

    PricingLookups& m_lookups;
    // The calculation in progress.
    const CalculoStUnicaParams* m_p = nullptr;
    CalculoStUnicaResult* m_r = nullptr;
    bool m_simples = true;
    double m_interestadual = 0;
};
