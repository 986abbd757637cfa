/*
 * Prices the item being typed. It finds the product's single row in the chosen list through the
 * order context, builds the calculation parameters from the state's boxes, the header options and
 * the customer's context, runs the sale-price calculation, and writes the price, rates and
 * formatted boxes back into the state. CarregaProduto looks the code up and hands over to
 * CarregaPrecoProduto, which MudaNivel also reruns after a level change. The Ret helpers answer
 * single pricing questions from the context or the tax calculators.
 */
#include "PrecoItem.h"

#include "DataSet.h"
#include "Database.h"
#include "Formato.h"
#include "Messages.h"
#include "Session.h"

#include <cmath>

TabelaPrecoRow LinhaItemTemp(const DataSet& itens, int registro, int versao)
{
    // Each rate is read from the working row as a number; the rebuilt row carries only the level-1
    // commission and profit, and its cost also serves as the TTD cost.
    auto d = [&](const char* campo) { return itens.Value(registro, QString::fromLatin1(campo)).toDouble(); };
    TabelaPrecoRow row;
    row.codigo_produto = itens.Value(registro, QStringLiteral("CODIGO")).toLongLong();
    row.versao = versao;
    row.classificacao_fiscal = itens.Value(registro, QStringLiteral("Classificao_Fiscal")).toString();
    row.UsaTTD = itens.Value(registro, QStringLiteral("UsaTTD")).toInt();
    row.custo = row.CustoTTD01 = d("CUSTO");
    row.c[0] = d("P_COMISSAO");
    row.l[0] = d("P_LUCRO");
    row.custofixo = d("CUSTO_FIXO");
    row.icms = d("ICMS");
    row.pis = d("PIS");
    row.cofins = d("COFINS");
    row.ipi = d("IPI");
    row.ir = d("IR");
    row.csll = d("CSLL");
    row.frete = d("FRETE");
    row.libera_calculo_verba = itens.Value(registro, QStringLiteral("LIBERTA_CALCULO_VERBA")).toInt();
    return row;
}

PrecoItem::PrecoItem(EstadoPedido& estado, const Sessao& sessao, ContextoPedido& contexto)
    : m_e(estado), m_s(sessao), m_ctx(contexto), m_preco(contexto.lookups()), m_st(contexto.lookups())
{
}

bool PrecoItem::CarregaProduto(qint64 codigo, bool nomeApenas)
{
    // A zero or negative code is refused with the focus on the code box and no message.
    if (codigo <= 0) {
        m_e.foco = QStringLiteral("EdCodigoProduto");
        return false;
    }
    const QList<TabelaPrecoRow> rows = m_ctx.linhasProduto(m_e.CodigoTabela, codigo);
    // Zero rows and duplicate rows are both refused, since either leaves the product ambiguous.
    if (rows.size() != 1) {
        Mensagem(QString::fromUtf8(kMsgNaoEncontrado));
        // No other product's name beside a code that was refused; the code is typed again.
        m_e.EdProduto.clear();
        m_e.EdUnidade.clear();
        m_e.foco = QStringLiteral("EdCodigoProduto");
        return false;
    }
    m_e.linha = rows.first();
    m_e.EdProduto = m_e.linha.produto;
    m_e.EdUnidade = m_e.linha.un;
    // Only the name and unit are shown; the price boxes are left as they were.
    if (nomeApenas)
        return true;
    // Focus moves to the quantity box before pricing and stays there if pricing refuses.
    m_e.foco = QStringLiteral("EdQuantidade");
    return CarregaPrecoProduto(m_e.CodigoTabela, codigo, true, m_e.EdEstado.toUpper());
}

bool PrecoItem::CarregaPrecoProduto(int tabela, qint64 produto, bool mantemPreco, const QString& estado)
{
    // An inactive row is found by the product lookup but is not for sale: refused here
    // instead of pricing whatever row was loaded before.
    const QList<TabelaPrecoRow> rows = produto > 0 ? m_ctx.linhasAtivas(tabela, produto) : QList<TabelaPrecoRow>{};
    if (rows.size() != 1) {
        if (produto > 0)
            Mensagem(QString::fromUtf8(kMsgNaoEncontrado));
        return false;
    }
    const TabelaPrecoRow& row = rows.first();
    m_e.linha = row;
    m_e.ProdutoIsentaCustoPromotor = row.ProdutoIsentaCustoPromotor;
    m_e.TravaPreco = row.TravaPreco;
    // The level is clamped: a NivelPreco of 0 prices at level 1 and 6 at level 4, while 3 reads
    // the rates "c3" and "l3" and the commission box shows c[2].
    const int nivel = qBound(1, m_e.NivelPreco, 4);
    m_e.rComissao = QStringLiteral("c%1").arg(nivel);
    m_e.rLucro = QStringLiteral("l%1").arg(nivel);

    const TFilial filial = m_e.RbMatriz ? TFilial::tfMatriz : TFilial::tfNenhum;
    m_e.AlPis = row.pis;
    m_e.AlCofins = row.cofins;
    m_e.AlIr = row.ir;
    m_e.AlCsll = row.csll;
    m_e.Versao = row.versao;
    // This rate is later overwritten by the one the parameters carry.
    m_e.AlIcms = row.icms;
    m_e.idRecTabela = row.cod;
    OpcoesPreco o = OpcoesPedido(filial, produto, tabela);
    // The state passed in by the caller replaces the one OpcoesPedido took from the state box.
    o.EstadoPedido = estado;
    CalculaPrecoVendaParams p = ParametrosNivel(row, nivel, o);
    // Empty or non-numeric boxes count as 0.
    p.ValorLiquidoDigitado = NumeroCaixa(m_e.EdValor);
    p.Quantidade = NumeroCaixa(m_e.EdQuantidade);
    p.ValorST = m_e.ValorSt;
    p.PorcDescontoBoleto = m_e.EdPorcDescBoleto;
    m_e.AlIcms = p.rAlIcms;
    m_e.PorcClienteAcrescimoTabela = p.PorcClienteAcrescimoTabela;
    m_e.UsaTTD = p.UsaTTD;
    m_e.CustoProduto = p.rCusto;
    m_e.Lttd = m_e.UsaTTD ? QStringLiteral("Produto: Beneficio TTD") : QStringLiteral("Produto");
    m_e.PorcPromotor = p.pCPromotor;
    m_e.ClassificacaoFiscal = p.ClassficacaoFiscal;
    // Kept so that ultimosParametros can explain this price.
    m_ultimos = p;

    const CalculaPrecoVendaResult r = m_preco.CalculaPrecoVenda(p);
    // GuardaPreco must run first, because the value box below is formatted from the PrecoProduto
    // it stores.
    GuardaPreco(m_e, r);

    m_e.EdValor = FormatFloat(kMascaraDuasCasas, m_e.PrecoProduto);
    m_e.EdPorc = FormatFloat(kMascaraDuasCasas, row.c[nivel - 1]);
    // A product of the same nonzero type as the last item keeps the value typed last instead of
    // the calculated price; for example, a type 2 product after another type 2 shows
    // UltimoValorDigitado.
    if (mantemPreco && row.tipo == m_e.TipoUltimoProduto && m_e.TipoUltimoProduto != 0)
        m_e.EdValor = FormatFloat(kMascaraDuasCasas, m_e.UltimoValorDigitado);
    return true;
}

void PrecoItem::MudaNivel(int nivel)
{
    m_e.NivelPreco = nivel;
    // Clearing the last type means the level's calculated price is shown even for a product of the
    // same type as the last one.
    m_e.TipoUltimoProduto = 0;
    CarregaPrecoProduto(m_e.CodigoTabela, m_e.produto(), false, m_e.EdEstado.toUpper());
}

double PrecoItem::RetAlIcms(TFilial filial, const QString& estado)
{
    // Any branch other than head office aborts, as does a state without exactly one rate row.
    if (filial != TFilial::tfMatriz)
        AvisoAbortaOperacao(QStringLiteral("Erro função RetAlIcms"));
    const QList<double> rows = m_ctx.lookups().aliquotaIcmsOrigem(kIdEstadoOrigem, estado.toUpper());
    if (rows.size() != 1)
        AvisoAbortaOperacao(QString::fromUtf8("Erro Função RetAlIcms, Aliquota ICms não encontrado"));
    return rows.first();
}

double PrecoItem::RetMvaProduto(qint64 produto, const QString& estado) { return m_ctx.mvaProduto(produto, estado); }

double PrecoItem::RetValorStItem(const QString& origem, const QString& destino, qint64 cliente, qint64 produto,
                                 double valor)
{
    CalculoStUnicaParams p;
    // The calculation always runs as the sales force system, with the order's branch and movement
    // type.
    p.TipoSistema = TTipoSistema::tsForcaVendas;
    p.EstadoOrigem = origem;
    p.EstadoDestino = destino;
    p.CodigoProduto = produto;
    p.CodigoCliente = cliente;
    p.Filial = m_e.FI;
    p.vlProdutos = valor;
    p.TipoMovimento = m_e.TipoMovimento;
    const CalculoStUnicaResult r = m_st.CalculoStUnica(p);
    // A calculation that reports no result adds no ST.
    return r.Resultado ? r.ValorSt : 0;
}

OpcoesPreco PrecoItem::OpcoesPedido(TFilial filialIcms, qint64 produto, int tabela)
{
    OpcoesPreco o;
    // The header options are taken first and then overridden field by field; Filial follows the
    // head office button whatever filialIcms is, since filialIcms feeds only the ICMS rate.
    OpcoesCabecalho(m_e, o);
    o.Filial = m_e.RbMatriz ? TFilial::tfMatriz : TFilial::tfNenhum;
    o.PorcJuros = m_e.DbJuros;
    o.AlIcms = RetAlIcms(filialIcms, m_e.EdEstado);
    const qint64 cliente = m_e.cliente();
    o.IdCliente = cliente;
    o.EstadoPedido = m_e.EdEstado.toUpper();
    o.PorcClienteAcrescimoTabela = m_ctx.porcAcrescimo(cliente);
    o.PDescontoFrete = RetPorcDescontoFrete(cliente);
    o.PorcPromotor = m_s.PorcPromotor;
    o.PorcComissaoSubordinada = m_s.PorcComissaoSubordinada;
    o.Tributacao = m_ctx.tributacao(cliente);
    o.ClienteCodicaoEspecialTributacao = m_ctx.condicaoEspecial(cliente);
    o.LiberaCalculoVerba = RetLiberaCalculoVerba(produto, tabela);
    return o;
}

TLiberaCalculoVerbaProduto PrecoItem::RetLiberaCalculoVerba(qint64 produto, int tabela)
{
    // Only a stored 1 frees the allowance calculation; any other value blocks it.
    return m_ctx.liberaCalculoVerba(tabela, produto) == 1 ? TLiberaCalculoVerbaProduto::tlcvpSim
                                                          : TLiberaCalculoVerbaProduto::tlcvpNao;
}

double PrecoItem::RetPorcDescontoFrete(qint64 cliente)
{
    // The discount depends on whether direct delivery is checked.
    return ::RetPorcDescontoFrete(m_ctx, m_e.CBEntregaDireta, cliente);
}
