#include "Comandos.h"
#include "EntradaSaida.h"

#include "BrindesTrocas.h"
#include "CabecalhoPedido.h"
#include "ContextoPedido.h"
#include "Database.h"
#include "EntradaItem.h"
#include "Formato.h"
#include "GravacaoPedido.h"
#include "ItensTemp.h"
#include "PrecoItem.h"
#include "SilentAbort.h"
#include "TotaisPedido.h"
#include "Udm.h"

#include <QJsonArray>
#include <QSet>

#include <functional>
#include <optional>

using namespace cli;

namespace {
struct Item {
    qint64 Codigo = 0;
    double Quantidade = 0;
    std::optional<double> Valor;
    double valorLido = 0;
    int Nivel = 0;  // 0: the order's level
};

struct Brinde {
    qint64 Codigo = 0;
    double Quantidade = 0;
};

struct Troca {
    qint64 Codigo = 0;
    int Motivo = 0;
    double Quantidade = 0;
};

struct Entrada {
    qint64 codigoRep = 0;
    qint64 Cliente = 0;
    int Tabela = 0;
    int Nivel = 1;
    int Prazo = 0;
    bool Bonificado = false;
    bool IsentarCustoPromotor = false;
    bool EntregaDireta = false;
    bool FreteContaCliente = false;
    int Transportadora = 0;
    std::optional<double> Desconto;
    QList<Item> Itens;
    QList<Brinde> Brindes;
    QList<Troca> Trocas;
};

void exigeNivel(const char* nome, int nivel)
{
    if (nivel < 1 || nivel > 4)
        throw EntradaInvalida(QStringLiteral("%1 must be a level 1 to 4").arg(QLatin1String(nome)));
}

// A list of objects, each read with the keys `campos` binds; `lido` sees each object read.
template <class T>
QList<T> lista(QJsonObject& objeto, const char* nome, const std::function<void(Campos&, T&)>& campos,
               const std::function<void(T&, const QJsonObject&)>& lido = {})
{
    QList<T> out;
    const QJsonValue v = objeto.take(QLatin1String(nome));
    if (v.isUndefined())
        return out;
    if (!v.isArray())
        throw EntradaInvalida(QStringLiteral("%1 must be a list of objects").arg(QLatin1String(nome)));
    for (const QJsonValue& o : v.toArray()) {
        if (!o.isObject())
            throw EntradaInvalida(QStringLiteral("%1 must be a list of objects").arg(QLatin1String(nome)));
        T t;
        Campos c;
        campos(c, t);
        try {
            c.aplica(o.toObject());
        } catch (const EntradaInvalida& e) {
            throw EntradaInvalida(QStringLiteral("%1: %2").arg(QLatin1String(nome), QString::fromStdString(e.what())));
        }
        if (lido)
            lido(t, o.toObject());
        out << t;
    }
    return out;
}

Entrada leEntrada(QJsonObject objeto)
{
    Entrada e;
    // Without Valor the item keeps the price the screen shows.
    e.Itens = lista<Item>(
        objeto, "Itens",
        [](Campos& c, Item& i) {
            c.inteiro("Codigo", i.Codigo);
            c.real("Quantidade", i.Quantidade);
            c.real("Valor", i.valorLido);
            c.inteiro("Nivel", i.Nivel);
        },
        [](Item& i, const QJsonObject& o) {
            if (o.contains(QStringLiteral("Valor")))
                i.Valor = i.valorLido;
        });
    Campos c;
    c.inteiro("codigoRep", e.codigoRep);
    c.inteiro("Cliente", e.Cliente);
    c.inteiro("Tabela", e.Tabela);
    c.inteiro("Nivel", e.Nivel);
    c.inteiro("Prazo", e.Prazo);
    c.booleano("Bonificado", e.Bonificado);
    c.booleano("IsentarCustoPromotor", e.IsentarCustoPromotor);
    c.booleano("EntregaDireta", e.EntregaDireta);
    c.booleano("FreteContaCliente", e.FreteContaCliente);
    c.inteiro("Transportadora", e.Transportadora);
    double desconto = 0;
    c.real("Desconto", desconto);
    e.Brindes = lista<Brinde>(objeto, "Brindes", [](Campos& c, Brinde& b) {
        c.inteiro("Codigo", b.Codigo);
        c.real("Quantidade", b.Quantidade);
    });
    e.Trocas = lista<Troca>(objeto, "Trocas", [](Campos& c, Troca& t) {
        c.inteiro("Codigo", t.Codigo);
        c.inteiro("Motivo", t.Motivo);
        c.real("Quantidade", t.Quantidade);
    });
    c.aplica(objeto);
    if (objeto.contains(QStringLiteral("Desconto")))
        e.Desconto = desconto;
    if (e.codigoRep <= 0)
        throw EntradaInvalida(QStringLiteral("codigoRep is required"));
    if (e.Cliente <= 0)
        throw EntradaInvalida(QStringLiteral("Cliente is required"));
    exigeNivel("Nivel", e.Nivel);
    for (const Item& i : e.Itens) {
        if (i.Codigo <= 0)
            throw EntradaInvalida(QStringLiteral("Itens: Codigo is required"));
        if (i.Nivel != 0)
            exigeNivel("Itens: Nivel", i.Nivel);
    }
    for (const Brinde& b : e.Brindes)
        if (b.Codigo <= 0)
            throw EntradaInvalida(QStringLiteral("Brindes: Codigo is required"));
    for (const Troca& t : e.Trocas) {
        if (t.Codigo <= 0)
            throw EntradaInvalida(QStringLiteral("Trocas: Codigo is required"));
        if (t.Motivo < 1 || t.Motivo > 3)
            throw EntradaInvalida(QStringLiteral("Trocas: Motivo must be 1, 2 or 3"));
    }
    if (e.Transportadora != 0 && !e.FreteContaCliente)
        throw EntradaInvalida(QStringLiteral("Transportadora needs FreteContaCliente"));
    return e;
}

// A number as the representative types it into a box.
QString digitado(double v) { return FloatToStr(v); }

// The screen refused a step: its last message is the reason.
class Passos {
public:
    explicit Passos(const Coletor& c) : m_coletor(c) {}
    void inicio() { m_desde = int(m_coletor.textos.size()); }
    [[noreturn]] void recusa(const QString& semMensagem) const
    {
        const QStringList ditas = m_coletor.textos.mid(m_desde);
        throw Recusado(ditas.isEmpty() ? semMensagem : ditas.last());
    }

private:
    const Coletor& m_coletor;
    int m_desde = 0;
};

const QSet<QString> kColunasInteiras{"codigo_produto", "codigo_item_tabela", "tabela", "bonificado", "UsaTTD",
                                     "classificacaoFiscal", "motivo_troca"};

Saida linha(const QVariantMap& l, const QStringList& colunas)
{
    Saida s;
    for (const QString& c : colunas) {
        if (kColunasInteiras.contains(c))
            s.inteiro(c, l.value(c).toLongLong());
        else
            s.numero(c, l.value(c).toDouble());
    }
    return s.texto(QStringLiteral("produto"), l.value(QStringLiteral("produto")).toString());
}
}  // namespace

QByteArray ComandoPedido(const QJsonObject& objeto)
{
    const Entrada e = leEntrada(objeto);
    const Sessao s = SessaoDoRepresentante(e.codigoRep, true);
    Database& db = dm->MyConnection1;
    const bool podeBonificar = s.LibPedidoBonificado == u"S";
    if (e.Bonificado && !podeBonificar)
        throw EntradaInvalida(QStringLiteral("Bonificado is not allowed for this representative"));
    // The screen shows the discount box only to a representative who may grant discounts.
    if (e.Desconto && *e.Desconto != 0 && s.LibDesconto != u"S")
        throw EntradaInvalida(QStringLiteral("Desconto is not allowed for this representative"));

    Coletor coletor;
    Passos passo(coletor);
    EstadoPedido est;
    CabecalhoPedido cab(est, s, db);
    try {
        // The screen opening, then the header as the representative fills it in.
        cab.AbrirPrazos();
        est.NivelPreco = 1;
        cab.CarregaTabelasPrecos();
        est.EdCodigo = QString::number(e.Cliente);
        passo.inicio();
        cab.SaiCodigoCliente();
        if (est.EdCodigo.isEmpty())
            passo.recusa(QString::fromUtf8(CabecalhoPedido::kMsgCodigoInvalido));
        if (e.Tabela != 0) {
            bool daLista = false;
            for (const TabelaRelRep& t : cab.tabelas())
                daLista = daLista || t.CODIGO_TABELA == e.Tabela;
            if (!daLista)
                throw EntradaInvalida(QStringLiteral("list %1 is not one of the representative's lists").arg(e.Tabela));
            if (!est.DbTabeladePrecosHabilitado && e.Tabela != est.CodigoTabela)
                throw EntradaInvalida(
                    QStringLiteral("the customer's list is fixed to %1, not %2").arg(est.CodigoTabela).arg(e.Tabela));
            cab.ClicaTabela(e.Tabela);
        }
        if (e.Prazo != 0) {
            bool existe = false;
            for (const Prazo& p : cab.prazos())
                existe = existe || p.codigo == e.Prazo;
            if (!existe)
                throw EntradaInvalida(QStringLiteral("Prazo %1 is not an active term").arg(e.Prazo));
            cab.EscolhePrazo(e.Prazo);
        }
        est.cbBonificado = e.Bonificado;
        if (e.IsentarCustoPromotor && !est.GbCustoPromotor)
            throw EntradaInvalida(QStringLiteral("IsentarCustoPromotor is not allowed for this representative"));
        est.CBIsentarCustoPromotorPedido = e.IsentarCustoPromotor;
        if (e.EntregaDireta && !est.GBEntregaDireta)
            throw EntradaInvalida(QStringLiteral("EntregaDireta is not offered for this customer"));
        if (e.FreteContaCliente && !est.GBFreteFob)
            throw EntradaInvalida(QStringLiteral("FreteContaCliente is not allowed for this representative"));
        passo.inicio();
        if (e.EntregaDireta && !cab.ClicaEntregaDireta(true))
            passo.recusa(QStringLiteral("EntregaDireta refused"));
        if (e.FreteContaCliente && !cab.ClicaFreteContaCliente(true))
            passo.recusa(QStringLiteral("FreteContaCliente refused"));
        if (e.Transportadora != 0) {
            const Transportadora* escolhida = nullptr;
            for (const Transportadora& t : cab.transportadoras())
                if (t.id == e.Transportadora)
                    escolhida = &t;
            if (!escolhida)
                throw EntradaInvalida(
                    QStringLiteral("Transportadora %1 is not one of the representative's carriers").arg(e.Transportadora));
            est.DBLTransportadora = escolhida->id;
            est.DBLTransportadoraNome = escolhida->Nome;
        }
        passo.inicio();
        if (!cab.TrocaPagina(true))
            passo.recusa(QStringLiteral("the header is not complete"));

        // The items page on working rows held in memory: nothing is written.
        ItensTemp itens(db, s.codigoRep, true);
        ContextoCarregado contexto(db, est.CodigoTabela, est.cliente());
        PrecoItem preco(est, s, contexto);
        EntradaItem entrada(est, s, preco, itens, db);
        TotaisPedido totais(est, s, preco, itens, db);
        entrada.Totais = &totais;
        GravacaoPedido gravacao(est, s, cab, itens, totais, db);
        BrindesTrocas brindes(est, s, preco, db, true);
        gravacao.usaBrindesTrocas(brindes);

        est.Lttd = QStringLiteral("Produto");
        est.PorcClienteAcrescimoTabela = contexto.porcAcrescimo(est.cliente());
        est.UltimoValorDigitado = 0;
        passo.inicio();
        if (!est.RetValidaPedidosFreteContaCliente &&
            !cab.ValidaPedidosFreteContaCliente(est.cliente(), est.CBFreteContaCliente ? 1 : 0))
            passo.recusa(QStringLiteral("customer freight differs from the customer's saved orders"));
        itens.CarregaTempItensPedido();
        est.NivelPreco = e.Nivel;

        QHash<qint64, double> precos;
        for (const Item& i : e.Itens) {
            passo.inicio();
            est.EdCodigoProduto = QString::number(i.Codigo);
            if (!preco.CarregaProduto(i.Codigo, false))
                passo.recusa(QString::fromUtf8(PrecoItem::kMsgNaoEncontrado));
            // The level is clicked with the product shown, before its quantity is typed.
            const int nivel = i.Nivel != 0 ? i.Nivel : e.Nivel;
            if (nivel != est.NivelPreco)
                preco.MudaNivel(nivel);
            est.EdQuantidade = digitado(i.Quantidade);
            if (!entrada.ValidaQuantidade())
                passo.recusa(QString::fromUtf8(EntradaItem::kMsgQuantidadeInvalida));
            const double calculado = est.PrecoProduto;
            if (i.Valor)
                est.EdValor = digitado(*i.Valor);
            const int antes = itens.itens().RecordCount();
            entrada.EntraEdPorc();
            if (itens.itens().RecordCount() == antes)
                passo.recusa(QStringLiteral("item %1 was not added").arg(i.Codigo));
            precos.insert(i.Codigo, calculado);
        }

        brindes.AtualizaBonificadoPorBrindes();
        for (const Brinde& b : e.Brindes) {
            passo.inicio();
            est.EdBrindeCodigo = QString::number(b.Codigo);
            est.EdBrindeProduto.clear();
            brindes.CarregaBrinde();
            if (est.EdBrindeProduto.isEmpty())
                passo.recusa(QStringLiteral("gift %1 was not loaded").arg(b.Codigo));
            est.EdBrindeQuantidade = digitado(b.Quantidade);
            const int antes = brindes.brindes().RecordCount();
            brindes.GravaBrinde();
            if (brindes.brindes().RecordCount() == antes)
                passo.recusa(QStringLiteral("gift %1 was not added").arg(b.Codigo));
        }

        brindes.CarregaTempTroca();
        for (const Troca& t : e.Trocas) {
            passo.inicio();
            est.EdTrocaCodigo = QString::number(t.Codigo);
            brindes.CarregaProdutoTroca();
            est.CbTrocaMotivo = t.Motivo - 1;
            est.EdTrocaQuantidade = digitado(t.Quantidade);
            const int antes = brindes.trocas().RecordCount();
            brindes.InsereTroca();
            if (brindes.trocas().RecordCount() == antes)
                passo.recusa(QStringLiteral("exchange %1 was not added").arg(t.Codigo));
        }

        if (e.Desconto) {
            // Typed into the discount box and left, as on the items page.
            est.EdDesconto = digitado(*e.Desconto);
            passo.inicio();
            if (!totais.RecalculaPedido())
                passo.recusa(QStringLiteral("the discount was refused"));
        }

        passo.inicio();
        if (!gravacao.Grava())
            passo.recusa(QStringLiteral("the order cannot be saved"));

        const PedidoEmMemoria& p = gravacao.emMemoria();
        QList<Saida> saidaItens;
        for (const QVariantMap& l : p.itens)
            saidaItens << linha(l, ColunasItensPedido())
                              .numero(QStringLiteral("PrecoProduto"),
                                      precos.value(l.value(QStringLiteral("codigo_produto")).toLongLong()));
        QList<Saida> saidaBrindes;
        double verbaBrindes = 0;
        for (const QVariantMap& l : p.brindes) {
            saidaBrindes << linha(l, {"codigo_produto", "quantidade", "valor", "UsaTTD"});
            verbaBrindes += l.value(QStringLiteral("quantidade")).toDouble() * l.value(QStringLiteral("valor")).toDouble();
        }
        QList<Saida> saidaTrocas;
        for (const QVariantMap& l : p.trocas)
            saidaTrocas << linha(l, {"codigo_produto", "motivo_troca", "quantidade"});

        Saida caixas;
        const std::pair<const char*, const QString*> mostradas[] = {
            {"EdValorProdutos", &est.EdValorProdutos}, {"EdDesconto", &est.EdDesconto},
            {"EdVerba", &est.EdVerba},                 {"DBComissao", &est.DBComissao},
            {"EdPromotor", &est.EdPromotor},           {"EdJuros", &est.EdJuros},
            {"EdDescontoBoleto", &est.EdDescontoBoleto}, {"EdImpostos", &est.EdImpostos},
            {"EdTotalST", &est.EdTotalST},             {"EdTotalIPI", &est.EdTotalIPI},
            {"EdValorTotal", &est.EdValorTotal},       {"EdPeso", &est.EdPeso},
            {"EdVolume", &est.EdVolume},               {"EdValorFreteFob", &est.EdValorFreteFob},
            {"EdPercFreteFob", &est.EdPercFreteFob}};
        for (const auto& [nome, texto] : mostradas)
            caixas.numero(QLatin1String(nome), NumeroCaixa(*texto));
        caixas.numero(QStringLiteral("comissao"), p.cabecalho.value(QStringLiteral("comissao")).toDouble())
            .numero(QStringLiteral("porcentagem_comissao"), p.cabecalho.value(QStringLiteral("porcentagem")).toDouble())
            .numero(QStringLiteral("VerbaBrindes"), verbaBrindes);

        return coletor.resposta(Saida()
                                    .objetos(QStringLiteral("Itens"), saidaItens)
                                    .objetos(QStringLiteral("Brindes"), saidaBrindes)
                                    .objetos(QStringLiteral("Trocas"), saidaTrocas)
                                    .objeto(QStringLiteral("Totais"), caixas));
    } catch (const SilentAbort&) {
        return coletor.resposta(Saida(), true);
    }
}
