#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <QtGlobal>

#include <optional>

class PricingLookups;
struct TabelaPrecoRow;

enum class TTipoFreteContaCliente { tfccSim, tfccNao };
enum class TPedBonificadoOuBrindes { tpbobSim, tpbobNao };
enum class TIsentaCustoPromotor { ticpSim, ticpNao };
enum class TTributacao { ttSimples, ttNormal, ttPendente };
enum class TFilial { tfNenhum, tfMatriz, tfFilialSP, tfFilialCanoas, tfFilialRJ, tfAdmBens };
enum class TCliCondEspecialTributacao { tccetSim, tccetNao };
enum class TTipoMovimento { tmEntrada, tmSaida };
enum class TConsumidorFinal { tcfSim, tcfNao };
enum class TBuscaAjusteConsumidorFinal { tbacfSim, tbacfNao };
enum class TLiberaCalculoVerbaProduto { tlcvpSim, tlcvpNao };
enum class TTipoSistema { tsInterno, tsForcaVendas, tsMobile, tsNovo };
enum class TProjeto2019 { tp2019Sim, tp2019Nao };
enum class TIsencaCalculoVerba { ticvSim, ticvNao };

// Inputs of CalculaPrecoVenda, one field per parameter. The var and out parameters are
// here too: what the routine does not write is returned as received. The enumeration
// defaults are the values the screens pass when nothing special applies.
struct CalculaPrecoVendaParams {
    qint64 IdProduto = 0;
    qint64 IdCliente = 0;
    int idVersaoTabela = 0;
    int ClassficacaoFiscal = 0;
    double rCusto = 0;
    double rComissao = 0;
    double rLucro = 0;
    double rCustoFixo = 0;
    double rAlIcms = 0;
    double AlIcmsUFDest = 0;
    double AlFcp = 0;
    double PercRedBCIcms = 0;
    double rAlPis = 0;
    double rAlCofins = 0;
    double rAlIpi = 0;
    double rIR = 0;
    double rCsll = 0;
    double rAlFrete = 0;
    TTipoFreteContaCliente TipoFrete = TTipoFreteContaCliente::tfccNao;
    double ManterPorcFrete = 0;
    double PDescontoFrete = 0;
    double pCPromotor = 0;
    double rPorcComissaoSubordinada = 0;
    double PorcClienteAcrescimoTabela = 0;
    TPedBonificadoOuBrindes PedidoBonif = TPedBonificadoOuBrindes::tpbobNao;
    TIsentaCustoPromotor IsentaCustoPromotor = TIsentaCustoPromotor::ticpNao;
    TTributacao Tributacao = TTributacao::ttNormal;
    TFilial Filial = TFilial::tfMatriz;
    TCliCondEspecialTributacao ClienteCodicaoEspecialTributacao = TCliCondEspecialTributacao::tccetNao;
    TTipoMovimento TipoMovimento = TTipoMovimento::tmSaida;
    TLiberaCalculoVerbaProduto LiberaCalculoVerba = TLiberaCalculoVerbaProduto::tlcvpNao;
    int IDCfo = 0;
    double ValorVerba = 0;
    double rLucroReal = 0;
    double LucroMonetarioUnt = 0;
    double AlFreteCobrado = 0;
    double ValorLiquidoDigitado = 0;
    double ValorST = 0;
    double Quantidade = 0;
    double PorcDescontoBoleto = 0;
    double PorcJuros = 0;
    TBuscaAjusteConsumidorFinal BuscaAjusteConsumidorFinal = TBuscaAjusteConsumidorFinal::tbacfNao;
    TTipoSistema TipoSistema = TTipoSistema::tsForcaVendas;
    TProjeto2019 Projeto = TProjeto2019::tp2019Nao;
    TIsencaCalculoVerba IsencaCalculoVerba = TIsencaCalculoVerba::ticvNao;
    bool UsaTTD = false;
    bool CalculaLucroReal = false;
    double LucroAtualizado = 0;
    QString EstadoDestinoTabelaPreco;
};

// What a caller adds to a price-list row: the customer, the order's or the screen's options
// and the representative's rates. The defaults are a price list without a customer.
struct OpcoesPreco {
    qint64 IdCliente = 0;
    // An order's customer state: the TTD cost applies only in the TTD states and the row's
    // allowance switch is used. None on the price-list screens: TTD whenever the row says so,
    // the allowance not computed.
    std::optional<QString> EstadoPedido;
    // An order prices with the interstate rate of the customer's state, not the row's `icms`.
    std::optional<double> AlIcms;
    // An order's own answer to RetLiberaCalculoVerba, in place of the row's switch.
    std::optional<TLiberaCalculoVerbaProduto> LiberaCalculoVerba;
    // The representative's promoter cost; a product the row exempts carries none.
    double PorcPromotor = 0;
    double PorcComissaoSubordinada = 0;
    TTipoFreteContaCliente TipoFrete = TTipoFreteContaCliente::tfccNao;
    double ManterPorcFrete = 0;
    double PDescontoFrete = 0;
    double PorcClienteAcrescimoTabela = 0;
    TPedBonificadoOuBrindes PedidoBonif = TPedBonificadoOuBrindes::tpbobNao;
    TIsentaCustoPromotor IsentaCustoPromotor = TIsentaCustoPromotor::ticpNao;
    TTributacao Tributacao = TTributacao::ttNormal;
    TCliCondEspecialTributacao ClienteCodicaoEspecialTributacao = TCliCondEspecialTributacao::tccetNao;
    TFilial Filial = TFilial::tfMatriz;
    double PorcJuros = 0;
    QString EstadoDestinoTabelaPreco;
};

// The calculation's inputs for level `nivel` (1-4) of a price-list row under the caller's
// options: every rate comes from the row unless an option replaces it. An order adds its
// typed value, quantity, ST and boleto discount; a price list its own switches.
CalculaPrecoVendaParams ParametrosNivel(const TabelaPrecoRow& row, int nivel, const OpcoesPreco& opcoes = {});

// The price and the var/out parameters after the calculation.
struct CalculaPrecoVendaResult {
    double Resultado = 0;
    double rAlIcms = 0;
    double AlIcmsUFDest = 0;
    double AlFcp = 0;
    double PercRedBCIcms = 0;
    double PorcClienteAcrescimoTabela = 0;
    double ValorVerba = 0;
    double rLucroReal = 0;
    double LucroMonetarioUnt = 0;
    double AlFreteCobrado = 0;
};

// Sale price by gross-up of the cost (markup over the selling price), with the
// customer's tax situation, branch rules and the allowance of an order line.
// Only the variant tsForcaVendas with tp2019Nao is built; other variants throw
// std::invalid_argument. Failures that end the user's action show their message and
// throw SilentAbort; database errors propagate as DbError.
class TPrecoVenda {
public:
    explicit TPrecoVenda(PricingLookups& lookups);

    // Intermediate results of the last calculation.
    double Markup = 0;
    double CustoMarkup = 0;
    double Custo = 0;
    double Comissao = 0;
    double Lucro = 0;
    double vlLucroReal = 0;
    double CustoFixo = 0;
    double AlIcms = 0;
    double IncentivoIcmsTTD = 0;
    double CalIncentivoIcmsFilialRJ = 0;
    double AlPis = 0;
    double AlCofins = 0;
    double AlPisExBIcms = 0;
    double AlCofinsExBIcms = 0;
    double AlIr = 0;
    double AlCsll = 0;
    double AlFrete = 0;
    double AlIpi = 0;
    double PCustoPromotor = 0;
    double AlSimlesFilialSP = 0;
    double PrecoVenda = 0;
    double LucroReal = 0;
    double AlSubvencao = 0;
    double PorcComissaoSubordinada = 0;
    double Verba = 0;
    double VerbaIcms = 0;
    double VerbaIcmsUFDest = 0;
    double VerbaIncentivoRJ = 0;
    double verbaPis = 0;
    double verbaCofins = 0;
    double verbaComissao = 0;
    double verbaIPI = 0;
    double verbaFrete = 0;
    double verbaPorcPromotor = 0;
    double verbaPorcComissaoSubordinada = 0;
    double verbaCustoFixo = 0;
    double verbaLucro = 0;
    double verbaDescontoboleto = 0;
    double verbaJuros = 0;
    TConsumidorFinal ConsumidorFinal = TConsumidorFinal::tcfNao;

    // Every real field by name, in declaration order (ConsumidorFinal is the only other field).
    QList<QPair<QString, double>> Campos() const;

    void ZerarCampos();
    CalculaPrecoVendaResult CalculaPrecoVenda(const CalculaPrecoVendaParams& params);

    static double BasePisCofins(double Unitario, double quantidade, double AlIcms, double PercRedBCIcms,
                                double AlPis);
    // 0 for the branches without a code (tfNenhum, tfAdmBens).
    static int RetIdFilial(TFilial filial);
    // tfNenhum for codes other than 1-4.
    static TFilial RetFilialId(int id);

    TConsumidorFinal AjusteICMSConsumidorFinalSC(TProjeto2019 Projeto, TTipoSistema TipoSistema, qint64 IdCliente,
                                                 double alIcms, double& Ajuste);
    double RetDifal(TProjeto2019 Projeto, TTipoSistema oTipoSistema, qint64 idCliente, double AlIcms);
    double RetAlFcp(TProjeto2019 Projeto, TTipoSistema oTipoSistema, qint64 idCliente, int ClassificacaoFiscal);
    double CustoFixoFilialRJ(TTipoSistema TipoSistema);
    double RetFreteTransferenciaFilialRJ(TTipoSistema TipoSistema, const QString& Estado);
    // Wholesale margins of a customer; no screen calls it. False (after its message) on a database error.
    bool CalClienteAtacado(qint64 idCliente, double& CustoFixo, double& PedidoMinimo, double& AlFrete,
                           double& AlComissao, double& AlPromotor);

    static constexpr const char* kMsgDifal = "Erro função RetDiferencialAliquota";
    static constexpr const char* kMsgFreteRJ = "Frete Transferencia FilialRJ não carregado, impossível prosseguir!";
    static constexpr const char* kMsgMarkup =
        "Erro função CalculaPrecoVenda: a soma dos percentuais chega a 100% ou mais, impossível calcular o preço!";
    static constexpr const char* kMsgIrCsll =
        "Erro função CalculaPrecoVenda: IR + CSLL chegam a 100% ou mais, impossível calcular o lucro!";

private:
    QString EstadoCliente(qint64 idCliente);
    void CondicaoEspecialTributacao(qint64 idCliente);
    double RetLucroReal(const CalculaPrecoVendaParams& p);
    // `r` holds this calculation's DIFAL and FCP.
    double RetValorVerba(const CalculaPrecoVendaParams& p, const CalculaPrecoVendaResult& r);
    void ZerarResultados();

    PricingLookups& m_lookups;
};

// Shows a pricing failure and ends the user's action.
[[noreturn]] void AvisoAbortaOperacao(const QString& text);
// Only the variant this program runs is built.
void ExigeVarianteForcaVendas(TTipoSistema tipoSistema, TProjeto2019 projeto = TProjeto2019::tp2019Nao);
