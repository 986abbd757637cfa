#pragma once

#include "TabelaPreco.h"
#include "UCalculaPrecoVerba.h"
#include "Verificacao.h"

#include <QList>
#include <QString>

// Order status: saved and still editable, or transmitted to head office.
inline constexpr char kStatusGravado = 'G';
inline constexpr char kStatusEnviado = 'E';

// A page of the order screen a step asks to show.
enum class PaginaPedido { Atual, Dados, Itens };

// The order screen's state between events, widget-free: the screen copies its boxes in
// before an operation and shows what the operation left (boxes, `foco`) afterwards.
// Box fields carry their control's name and hold its text or check state.
struct EstadoPedido {
    TFilial FI = TFilial::tfMatriz;
    TTipoMovimento TipoMovimento = TTipoMovimento::tmSaida;
    TTipoSistema TipoSistema = TTipoSistema::tsForcaVendas;
    int IdFilial = 1;
    QString EstadoOrigem = QStringLiteral("SC");
    int CodigoTabela = 0;
    int CodigoTabelaCliente = 0;
    int ValidaClienteTabela = 0;
    int IdMunicipio = 0;
    double PorcClienteAcrescimoTabela = 0;
    bool CliZFM = false;
    int ConsFinal = 0;
    double PorcDescontoFrete = 0;
    int IdTransportadoraFob = 0;
    int idFreteContaCliente = 0;
    int idIsencaoCustoPromotor = 0;
    bool RetValidaPedidosFreteContaCliente = false;

    // The current product row and its pricing.
    TabelaPrecoRow linha;
    qint64 idRecTabela = 0;
    int Versao = 0;
    int ClassificacaoFiscal = 0;
    int ProdutoIsentaCustoPromotor = 0;
    int TravaPreco = 0;
    double CustoProduto = 0;
    bool UsaTTD = false;
    QString rComissao = QStringLiteral("c1");
    QString rLucro = QStringLiteral("l1");
    double PrecoProduto = 0;
    double ValorVerba = 0;
    double AlIcms = 0;
    double PercRedBCIcms = 0;
    double AlPis = 0;
    double AlCofins = 0;
    double AlIr = 0;
    double AlCsll = 0;
    double AlIcmsUfDest = 0;
    double AlFcb = 0;
    double alFreteCobrado = 0;
    double LucroMonetarioUnt = 0;
    double PorcPromotor = 0;
    double ValorSt = 0;
    qint64 idTempItens = 0;

    QString CodigoPrazo;
    double JurosPrazo = 0;
    int NivelPreco = 1;
    QString TipoCliente;
    double ValorMinimoEntregaDireta = 0;
    int TipoUltimoProduto = 0;
    double UltimoValorDigitado = 0;
    double VerbaPedido = 0;
    qint64 IdPedidoGravado = 0;
    qint64 IdPedidoEdicao = 0;
    int CodigoFilial = 0;
    QString PesquisaPrazo;

    // Header boxes.
    QString EdCodigo;
    QString EdEstado;
    double EdPorcDescBoleto = 0;
    double EdManterCusto = 0;  // as shown, two decimals
    double DbJuros = 0;
    bool cbBonificado = false;
    bool CBFreteContaCliente = false;
    bool CBEntregaDireta = false;
    bool CBIsentarCustoPromotorPedido = false;
    bool RbMatriz = true;
    int DBLTransportadora = 0;  // key of the chosen carrier
    QString DBLTransportadoraNome;  // its name, from the same combo row
    bool cbId = false;
    QString MemoObservacao;
    QString EdCodigoPedidoFornecedor;
    QString EdObsCustoDescarba;

    // Customer boxes and what the header shows.
    QString EdRazaoSocial;
    QString EdCnpj;
    QString EdCidade;
    QString EdEndereco;
    QString EdNumero;
    QString EdTributacao;
    QString EdEmailNFe;
    bool labelConsumidorFinal = false;
    QString CbFormaPagamento = QStringLiteral("Cheque");
    int DbPrazo = 0;             // key of the chosen term
    QString DbPrazoTexto;        // its description
    int DbTabeladePrecos = 0;    // key of the chosen price list
    bool DbTabeladePrecosHabilitado = true;
    bool GBEntregaDireta = false;
    QString EdValorMinimoPedido;
    // The freight options offered to the representative.
    bool GbCustoPromotor = false;
    bool GBFreteFob = false;
    QString EdManterCustoTexto;

    // Item boxes.
    QString EdCodigoProduto;
    QString EdProduto;
    QString EdUnidade;
    QString EdQuantidade;
    QString EdValor;
    QString EdPorc;
    QString Lttd = QStringLiteral("Produto");

    // Gift page boxes.
    QString EdBrindeCodigo;
    QString EdBrindeProduto;
    QString EdBrindeValor;
    QString EdBrindeQuantidade;
    QString EdSaldoEstoqueBrinde;
    QString FamiliaBrinde;
    bool cbBonificadoHabilitado = true;
    // Exchange page boxes; the reason is the chosen position (0-2), -1 for none.
    QString EdTrocaCodigo;
    QString EdTrocaProduto;
    int CbTrocaMotivo = 0;
    QString EdTrocaQuantidade;

    // Total boxes of the items page, as shown ("0.00").
    QString EdValorProdutos;
    QString EdDesconto = QStringLiteral("0,00");
    QString EdVerba;
    QString DBComissao;
    QString EdPromotor;
    QString EdJuros;
    QString EdDescontoBoleto;
    QString EdImpostos;
    QString EdTotalST;
    QString EdTotalIPI;
    QString EdValorTotal;
    QString EdPeso;
    QString EdVolume;
    QString EdValorFreteFob;
    QString EdPercFreteFob;

    // The control an operation asks to focus; the screen takes it and clears it.
    QString foco;
    // The page an operation asks to show, for the outcome of the step.
    PaginaPedido pagina = PaginaPedido::Atual;

    qint64 cliente() const { return EdCodigo.trimmed().toLongLong(); }
    qint64 produto() const { return EdCodigoProduto.trimmed().toLongLong(); }
};

// A total box of the items page: its control's name, its text in the state, and whether it
// is one of the sums of the items (the others are the discount, weight, volume and freight).
struct CaixaTotal {
    const char* nome;
    QString EstadoPedido::*texto;
    bool soma;
};
// In the order the page shows them.
const QList<CaixaTotal>& CaixasTotais();

// A box's text as a number in the Brazilian format; 0 when empty or not a number.
double NumeroCaixa(const QString& texto);

// Items, gifts and exchanges are typed for a loaded customer only.
TVerificacao ValidaClienteDigitado(const EstadoPedido& e);

// Shows a refused check's message and asks for its control's focus; true when it passed.
bool passa(const TVerificacao& v, EstadoPedido& e);
// Shows a refusal whose place is on another page, and asks for that page.
void Recusa(EstadoPedido& e, const QString& mensagem, PaginaPedido pagina);

// What a step of the order left: done, or refused with the message it showed (empty when it
// showed none); the box to focus and the page to show either way.
struct Desfecho {
    bool feito = true;
    QString mensagem;
    QString foco;
    PaginaPedido pagina = PaginaPedido::Atual;
};

// The header's options as every price of the order takes them: freight paid by the customer,
// bonus order, promoter cost exemption.
void OpcoesCabecalho(const EstadoPedido& e, OpcoesPreco& p);
// Keeps what a price calculation found (price, rates, allowance) in the order's state.
void GuardaPreco(EstadoPedido& e, const CalculaPrecoVendaResult& r);
