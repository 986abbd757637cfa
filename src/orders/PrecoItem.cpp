#include "PrecoItem.h"

#include "Database.h"
#include "Formato.h"
#include "Messages.h"
#include "Session.h"

#include <cmath>

PrecoItem::PrecoItem(EstadoPedido& estado, const Sessao& sessao, ContextoPedido& contexto)
    : m_e(estado), m_s(sessao), m_ctx(contexto), m_preco(contexto.lookups()), m_st(contexto.lookups())
{
}

bool PrecoItem::CarregaProduto(qint64 codigo, bool nomeApenas)
{
    if (codigo <= 0) {
        m_e.foco = QStringLiteral("EdCodigoProduto");
        return false;
    }
    const QList<TabelaPrecoRow> rows = m_ctx.linhasProduto(m_e.CodigoTabela, codigo);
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
    if (nomeApenas)
        return true;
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
    const int nivel = qBound(1, m_e.NivelPreco, 4);
    m_e.rComissao = QStringLiteral("c%1").arg(nivel);
    m_e.rLucro = QStringLiteral("l%1").arg(nivel);

    CalculaPrecoVendaParams p;
    OpcoesCabecalho(m_e, p);
    const TFilial filial = m_e.RbMatriz ? TFilial::tfMatriz : TFilial::tfNenhum;
    p.ValorLiquidoDigitado = NumeroCaixa(m_e.EdValor);
    p.Quantidade = NumeroCaixa(m_e.EdQuantidade);

    m_e.AlIcms = row.icms;
    m_e.AlPis = row.pis;
    m_e.AlCofins = row.cofins;
    m_e.AlIr = row.ir;
    m_e.AlCsll = row.csll;
    m_e.Versao = row.versao;
    p.PorcJuros = m_e.DbJuros;
    m_e.AlIcms = RetAlIcms(filial, m_e.EdEstado);
    m_e.idRecTabela = row.cod;
    const qint64 cliente = m_e.cliente();
    m_e.PorcClienteAcrescimoTabela = m_ctx.porcAcrescimo(cliente);

    m_e.UsaTTD = row.UsaTTD == 1 && EstadoComBeneficioTTD(estado);
    m_e.CustoProduto = m_e.UsaTTD ? row.CustoTTD01 : row.custo;
    m_e.Lttd = m_e.UsaTTD ? QStringLiteral("Produto: Beneficio TTD") : QStringLiteral("Produto");
    m_e.PorcPromotor = row.ProdutoIsentaCustoPromotor == 1 ? 0 : m_s.PorcPromotor;
    m_e.ClassificacaoFiscal = row.classificacaoFiscalNumero();

    p.IdProduto = produto;
    p.IdCliente = cliente;
    p.idVersaoTabela = row.versao;
    p.ClassficacaoFiscal = m_e.ClassificacaoFiscal;
    p.rCusto = m_e.CustoProduto;
    p.rComissao = row.c[nivel - 1];
    p.rLucro = row.l[nivel - 1];
    p.rCustoFixo = row.custofixo;
    p.rAlIcms = m_e.AlIcms;
    p.rAlPis = row.pis;
    p.rAlCofins = row.cofins;
    p.rAlIpi = row.ipi;
    p.rIR = row.ir;
    p.rCsll = row.csll;
    p.rAlFrete = row.frete;
    p.PDescontoFrete = RetPorcDescontoFrete(cliente);
    p.pCPromotor = m_e.PorcPromotor;
    p.rPorcComissaoSubordinada = m_s.PorcComissaoSubordinada;
    p.PorcClienteAcrescimoTabela = m_e.PorcClienteAcrescimoTabela;
    p.Tributacao = m_ctx.tributacao(cliente);
    p.ClienteCodicaoEspecialTributacao = m_ctx.condicaoEspecial(cliente);
    p.Filial = filial;
    p.TipoMovimento = TTipoMovimento::tmSaida;
    p.IDCfo = 0;
    p.LiberaCalculoVerba = RetLiberaCalculoVerba(produto, tabela);
    p.ValorST = m_e.ValorSt;
    p.PorcDescontoBoleto = m_e.EdPorcDescBoleto;
    p.BuscaAjusteConsumidorFinal = TBuscaAjusteConsumidorFinal::tbacfSim;
    p.TipoSistema = TTipoSistema::tsForcaVendas;
    p.Projeto = TProjeto2019::tp2019Nao;
    p.IsencaCalculoVerba = TIsencaCalculoVerba::ticvNao;
    p.UsaTTD = m_e.UsaTTD;
    m_ultimos = p;

    const CalculaPrecoVendaResult r = m_preco.CalculaPrecoVenda(p);
    GuardaPreco(m_e, r);

    m_e.EdValor = FormatFloat(QStringLiteral("0.00"), m_e.PrecoProduto);
    m_e.EdPorc = FormatFloat(QStringLiteral("0.00"), row.c[nivel - 1]);
    if (mantemPreco && row.tipo == m_e.TipoUltimoProduto && m_e.TipoUltimoProduto != 0)
        m_e.EdValor = FormatFloat(QStringLiteral("0.00"), m_e.UltimoValorDigitado);
    return true;
}

void PrecoItem::MudaNivel(int nivel)
{
    m_e.NivelPreco = nivel;
    m_e.TipoUltimoProduto = 0;
    CarregaPrecoProduto(m_e.CodigoTabela, m_e.produto(), false, m_e.EdEstado.toUpper());
}

double PrecoItem::RetAlIcms(TFilial filial, const QString& estado)
{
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
    p.TipoSistema = TTipoSistema::tsForcaVendas;
    p.EstadoOrigem = origem;
    p.EstadoDestino = destino;
    p.CodigoProduto = produto;
    p.CodigoCliente = cliente;
    p.Filial = m_e.FI;
    p.vlProdutos = valor;
    p.TipoMovimento = m_e.TipoMovimento;
    const CalculoStUnicaResult r = m_st.CalculoStUnica(p);
    return r.Resultado ? r.ValorSt : 0;
}

TLiberaCalculoVerbaProduto PrecoItem::RetLiberaCalculoVerba(qint64 produto, int tabela)
{
    return m_ctx.liberaCalculoVerba(tabela, produto) == 1 ? TLiberaCalculoVerbaProduto::tlcvpSim
                                                          : TLiberaCalculoVerbaProduto::tlcvpNao;
}

double PrecoItem::RetPorcDescontoFrete(qint64 cliente)
{
    return ::RetPorcDescontoFrete(m_ctx, m_e.CBEntregaDireta, cliente);
}
