/*
 * Drives each step of the order being typed through the header, the item tables and the pricing
 * objects, which are rebuilt lazily whenever the state's customer or price list changes. Every
 * accessor that reaches a pricing object calls prepara first, so a step always works on objects
 * built for the current customer and list. Each screen event wraps its work in passo, which
 * captures the last message shown and returns it with the requested focus and page as a Desfecho.
 * Header steps go straight to the header; item, gift and exchange steps go to the objects prepara
 * built.
 */
#include "PedidoEmDigitacao.h"

#include "Messages.h"
#include "Session.h"

namespace {
// For as long as it lives, passes every message on and keeps the last one shown: a refused
// step reports what it told the user.
class UltimaMensagem final : public MessageSink {
public:
    // Installs itself as the message sink on construction and puts the previous sink back on
    // destruction, so nested instances unwind in order; copying is deleted because two copies
    // would restore the same sink twice.
    UltimaMensagem() : m_anterior(messageSink()) { setMessageSink(this); }
    ~UltimaMensagem() override { setMessageSink(m_anterior); }
    UltimaMensagem(const UltimaMensagem&) = delete;
    UltimaMensagem& operator=(const UltimaMensagem&) = delete;

    const QString& texto() const { return m_texto; }

    // Only shown messages are recorded; questions pass straight through unrecorded.
    void show(const QString& caption, const QString& text, MsgIcon icon) override
    {
        m_texto = text;
        m_anterior->show(caption, text, icon);
    }
    bool ask(const QString& caption, const QString& text, MsgDefault defaultButton) override
    {
        return m_anterior->ask(caption, text, defaultButton);
    }

private:
    MessageSink* m_anterior;
    QString m_texto;
};
}  // namespace

PedidoEmDigitacao::PedidoEmDigitacao(Database& db, const Sessao& sessao) : PedidoEmDigitacao(db, sessao, Opcoes{}) {}

// m_e is declared before m_cabecalho, so the header receives a reference to an already constructed
// state; the item tables keep their rows in memory when emMemoria is set.
PedidoEmDigitacao::PedidoEmDigitacao(Database& db, const Sessao& sessao, Opcoes opcoes)
    : m_db(db), m_s(sessao), m_opcoes(opcoes), m_cabecalho(m_e, sessao, db),
      m_itens(db, sessao.codigoRep, opcoes.emMemoria)
{
}

PedidoEmDigitacao::~PedidoEmDigitacao() = default;

bool PedidoEmDigitacao::prepara()
{
    const qint64 cliente = m_e.cliente();
    // Nothing is rebuilt when a context exists and either it answers directly, in which case it is
    // kept for every customer and list, or it was built for the same list and customer; changing
    // CodigoTabela from 3 to 5, for example, rebuilds everything.
    if (m_contexto && (m_opcoes.contextoDireto || (m_tabela == m_e.CodigoTabela && m_cliente == cliente)))
        return false;
    // What prices from the old context goes before it.
    m_gravacao.reset();
    m_brindes.reset();
    m_entrada.reset();
    m_totais.reset();
    m_preco.reset();
    m_contexto.reset();
    if (m_opcoes.contextoDireto)
        m_contexto = std::make_unique<ContextoDireto>(m_db);
    else
        m_contexto = std::make_unique<ContextoCarregado>(m_db, m_e.CodigoTabela, cliente);
    // The list and customer are recorded even for a direct context, which never compares them.
    m_tabela = m_e.CodigoTabela;
    m_cliente = cliente;
    // Built in dependency order: pricing from the context, totals from pricing, entry from totals,
    // saving from the header, items and totals, and finally gifts and exchanges; the resets above
    // run in the reverse order, so no object outlives what it references.
    m_preco = std::make_unique<PrecoItem>(m_e, m_s, *m_contexto);
    m_totais = std::make_unique<TotaisPedido>(m_e, m_s, *m_preco, m_itens, m_db);
    m_entrada = std::make_unique<EntradaItem>(m_e, m_s, *m_preco, m_itens, *m_totais, m_db);
    m_brindes = std::make_unique<BrindesTrocas>(m_e, m_s, *m_preco, m_db, m_itens.tabelas());
    m_gravacao = std::make_unique<GravacaoPedido>(m_e, m_s, m_cabecalho, m_itens, *m_totais, m_db);
    m_gravacao->usaBrindesTrocas(*m_brindes);
    return true;
}

ContextoPedido& PedidoEmDigitacao::contexto()
{
    // The result of prepara is ignored: the caller only needs an object valid for the current
    // customer and list.
    prepara();
    return *m_contexto;
}

PrecoItem& PedidoEmDigitacao::preco()
{
    prepara();
    return *m_preco;
}

EntradaItem& PedidoEmDigitacao::entrada()
{
    prepara();
    return *m_entrada;
}

TotaisPedido& PedidoEmDigitacao::totais()
{
    prepara();
    return *m_totais;
}

GravacaoPedido& PedidoEmDigitacao::gravacao()
{
    prepara();
    return *m_gravacao;
}

BrindesTrocas& PedidoEmDigitacao::brindesTrocas()
{
    prepara();
    return *m_brindes;
}

Desfecho PedidoEmDigitacao::passo(const std::function<bool()>& fn)
{
    // The page is reset before each step, so a page requested by an earlier step is not reported
    // again.
    m_e.pagina = PaginaPedido::Atual;
    UltimaMensagem dita;
    const bool feito = fn();
    // The message is reported only for a refused step; focus and page are reported either way, and
    // the state's foco is left for the screen to take and clear.
    return {feito, feito ? QString() : dita.texto(), m_e.foco, m_e.pagina};
}

void PedidoEmDigitacao::Abre()
{
    m_cabecalho.AbrirPrazos();
    m_e.NivelPreco = 1;
    m_cabecalho.CarregaTabelasPrecos();
}

Desfecho PedidoEmDigitacao::SaiCodigoCliente()
{
    return passo([this] {
        m_cabecalho.SaiCodigoCliente();
        // The step counts as done only when the code box still holds text after the header has
        // handled it.
        return !m_e.EdCodigo.isEmpty();
    });
}

Desfecho PedidoEmDigitacao::ClicaEntregaDireta(bool marcado)
{
    return passo([this, marcado] { return m_cabecalho.ClicaEntregaDireta(marcado); });
}

Desfecho PedidoEmDigitacao::ClicaFreteContaCliente(bool marcado)
{
    return passo([this, marcado] { return m_cabecalho.ClicaFreteContaCliente(marcado); });
}

Desfecho PedidoEmDigitacao::TrocaPagina(bool paginaItens)
{
    return passo([this, paginaItens] { return m_cabecalho.TrocaPagina(paginaItens); });
}

void PedidoEmDigitacao::EntraItens()
{
    m_e.Lttd = QStringLiteral("Produto");
    // Going through contexto() may rebuild the pricing objects for a customer or list changed on
    // the header page before the markup is read.
    m_e.PorcClienteAcrescimoTabela = contexto().porcAcrescimo(m_e.cliente());
    m_e.UltimoValorDigitado = 0;
}

Desfecho PedidoEmDigitacao::EntraCodigoProduto()
{
    return passo([this] {
        m_e.Lttd = QStringLiteral("Produto");
        if (!m_e.RbMatriz)
            Recusa(m_e, QString::fromUtf8("Filial não foi selecionada, verifique!"), PaginaPedido::Dados);
        // A missing price list refuses the code on the data page, with the focus on the list's
        // combo.
        if (m_e.DbTabeladePrecos == 0) {
            m_e.foco = QStringLiteral("DbTabeladePrecos");
            Recusa(m_e, QString::fromUtf8("Selecione a Tabela de Preço"), PaginaPedido::Dados);
            return false;
        }
        // Once the freight-account check has passed, it is not asked again.
        return m_e.RetValidaPedidosFreteContaCliente ||
               m_cabecalho.ValidaPedidosFreteContaCliente(m_e.cliente(), m_e.CBFreteContaCliente ? 1 : 0);
    });
}

Desfecho PedidoEmDigitacao::CarregaProduto()
{
    return passo([this] {
        // An empty code is refused without a message, so the outcome's message is empty.
        if (m_e.EdCodigoProduto.trimmed().isEmpty())
            return false;
        return preco().CarregaProduto(m_e.produto(), false);
    });
}

Desfecho PedidoEmDigitacao::MudaNivel(int nivel)
{
    return passo([this, nivel] {
        preco().MudaNivel(nivel);
        return true;
    });
}

Desfecho PedidoEmDigitacao::SaiQuantidade()
{
    return passo([this] { return entrada().ValidaQuantidade(); });
}

Desfecho PedidoEmDigitacao::EntraPorc()
{
    return passo([this] { return entrada().EntraEdPorc(); });
}

Desfecho PedidoEmDigitacao::ExcluiItem(qint64 id, bool recalcula)
{
    return passo([this, id, recalcula] {
        // Totals are spread again only after the item was actually removed.
        if (!entrada().ExcluiItem(id))
            return false;
        if (recalcula)
            totais().RecalculaPedido();
        return true;
    });
}

Desfecho PedidoEmDigitacao::MarcaItem(int registro)
{
    // A negative record, such as when no row is selected, is refused without reaching the entry.
    return passo([this, registro] { return registro >= 0 && entrada().MarcaItemBonificado(registro); });
}

Desfecho PedidoEmDigitacao::RecalculaTotais(bool completo)
{
    return passo([this, completo] {
        // Leaving the discount box reports the recalculation's result; the full update always
        // counts as done.
        if (!completo)
            return totais().RecalculaPedido();
        totais().AtualizaTotais();
        return true;
    });
}

Desfecho PedidoEmDigitacao::Grava(const std::function<void()>& ocupado)
{
    // Capturing ocupado by reference holds because passo runs the step before it returns.
    return passo([this, &ocupado] { return gravacao().Grava(ocupado); });
}

void PedidoEmDigitacao::EntraBrindes() { brindesTrocas().AtualizaBonificadoPorBrindes(); }

void PedidoEmDigitacao::EntraTrocas() { brindesTrocas().CarregaTempTroca(); }

Desfecho PedidoEmDigitacao::CarregaBrinde()
{
    return passo([this] { return brindesTrocas().CarregaBrinde(); });
}

Desfecho PedidoEmDigitacao::GravaBrinde()
{
    return passo([this] { return brindesTrocas().GravaBrinde(); });
}

Desfecho PedidoEmDigitacao::ExcluiBrinde(qint64 id)
{
    return passo([this, id] { return brindesTrocas().ExcluiBrindeDigitado(id); });
}

Desfecho PedidoEmDigitacao::CarregaProdutoTroca()
{
    return passo([this] { return brindesTrocas().CarregaProdutoTroca(); });
}

Desfecho PedidoEmDigitacao::InsereTroca()
{
    return passo([this] { return brindesTrocas().InsereTroca(); });
}

Desfecho PedidoEmDigitacao::ExcluiTroca(qint64 id)
{
    return passo([this, id] { return brindesTrocas().ExcluiTroca(id); });
}
