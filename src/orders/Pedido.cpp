/*
 * Helpers for the order screen's state. They cover the table of total boxes with the EstadoPedido
 * member each one shows, reading a number from box text, the customer-code check, how a failed
 * check is reported, and copying header options into price options and a price result back into
 * the state.
 */
#include "Pedido.h"

#include "Formato.h"
#include "Messages.h"

const QList<CaixaTotal>& CaixasTotais()
{
    // This table is built once, on the first call. Each entry pairs a box name with an
    // EstadoPedido member; the third value is false only for EdDesconto, EdPeso, EdVolume,
    // EdValorFreteFob and EdPercFreteFob.
    static const QList<CaixaTotal> caixas{{"EdValorProdutos", &EstadoPedido::EdValorProdutos, true},
                                          {"EdDesconto", &EstadoPedido::EdDesconto, false},
                                          {"EdVerba", &EstadoPedido::EdVerba, true},
                                          {"DBComissao", &EstadoPedido::DBComissao, true},
                                          {"EdPromotor", &EstadoPedido::EdPromotor, true},
                                          {"EdJuros", &EstadoPedido::EdJuros, true},
                                          {"EdDescontoBoleto", &EstadoPedido::EdDescontoBoleto, true},
                                          {"EdImpostos", &EstadoPedido::EdImpostos, true},
                                          {"EdTotalST", &EstadoPedido::EdTotalST, true},
                                          {"EdTotalIPI", &EstadoPedido::EdTotalIPI, true},
                                          {"EdValorTotal", &EstadoPedido::EdValorTotal, true},
                                          {"EdPeso", &EstadoPedido::EdPeso, false},
                                          {"EdVolume", &EstadoPedido::EdVolume, false},
                                          {"EdValorFreteFob", &EstadoPedido::EdValorFreteFob, false},
                                          {"EdPercFreteFob", &EstadoPedido::EdPercFreteFob, false}};
    return caixas;
}

double NumeroCaixa(const QString& texto)
{
    try {
        // Blank or whitespace-only text gives 0, as does text that StrToFloat rejects with
        // invalid_argument. Other exceptions propagate.
        return texto.trimmed().isEmpty() ? 0 : StrToFloat(texto.trimmed());
    } catch (const std::invalid_argument&) {
        return 0;
    }
}

TVerificacao ValidaClienteDigitado(const EstadoPedido& e)
{
    if (e.EdCodigo.trimmed().isEmpty())
        return {QString::fromUtf8("Código cliente não foi digitado, verifique!"), {}};
    return {};
}

bool passa(const TVerificacao& v, EstadoPedido& e)
{
    if (v.ok())
        return true;
    // A failed check shows its message and moves the focus to the control the check named.
    Mensagem(v.mensagem);
    e.foco = v.controle;
    return false;
}

void Recusa(EstadoPedido& e, const QString& mensagem, PaginaPedido pagina)
{
    Mensagem(mensagem);
    e.pagina = pagina;
}

void OpcoesCabecalho(const EstadoPedido& e, OpcoesPreco& p)
{
    p.TipoFrete = e.CBFreteContaCliente ? TTipoFreteContaCliente::tfccSim : TTipoFreteContaCliente::tfccNao;
    // The kept cost percentage applies only when freight is on the customer; otherwise it is 0.
    p.ManterPorcFrete = e.CBFreteContaCliente ? e.EdManterCusto : 0;
    p.PedidoBonif = e.cbBonificado ? TPedBonificadoOuBrindes::tpbobSim : TPedBonificadoOuBrindes::tpbobNao;
    p.IsentaCustoPromotor =
        e.CBIsentarCustoPromotorPedido ? TIsentaCustoPromotor::ticpSim : TIsentaCustoPromotor::ticpNao;
}

void GuardaPreco(EstadoPedido& e, const CalculaPrecoVendaResult& r)
{
    e.PrecoProduto = r.Resultado;
    e.AlIcms = r.rAlIcms;
    e.AlIcmsUfDest = r.AlIcmsUFDest;
    e.AlFcb = r.AlFcp;
    e.PercRedBCIcms = r.PercRedBCIcms;
    e.PorcClienteAcrescimoTabela = r.PorcClienteAcrescimoTabela;
    e.ValorVerba = r.ValorVerba;
    e.LucroMonetarioUnt = r.LucroMonetarioUnt;
    e.alFreteCobrado = r.AlFreteCobrado;
}
