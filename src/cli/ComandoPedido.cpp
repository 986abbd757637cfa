/*
 * Runs an order from a JSON request through the steps the order-entry screen takes, without
 * writing it. leEntrada parses and checks the request into an Entrada. ComandoPedido then opens a
 * PedidoEmDigitacao in memory and fills the header, items, gifts, exchanges and discount in the
 * screen's order. Each refused step ends the command through exige, which throws Recusado. Once
 * the order is saved to memory, the reply holds the resulting rows and totals. A SilentAbort
 * raised by any step answers with an empty Saida passed to coletor.resposta with true.
 */
#include "Comandos.h"
#include "EntradaSaida.h"

#include "Database.h"
#include "Formato.h"
#include "PedidoEmDigitacao.h"
#include "SilentAbort.h"
#include "Udm.h"

#include <QJsonArray>
#include <QSet>

#include <functional>
#include <optional>

using namespace cli;

namespace {
// One item line of the request. Valor is set only when the object has the key, so a price of zero
// that is typed differs from no price.
struct Item {
    qint64 Codigo = 0;
    double Quantidade = 0;
    std::optional<double> Valor;
    // Campos writes the price here. The `lido` callback in leEntrada copies it into Valor only
    // when the key is present.
    double valorLido = 0;
    // Any other value must be a level 1 to 4, checked in leEntrada.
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

// The whole request after parsing. Nivel defaults to 1, and a Tabela, Prazo or Transportadora of 0
// leaves the screen's own choice.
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
    // Set only when the request has Desconto, so an absent discount leaves the box alone while
    // Desconto 0 is still typed in.
    std::optional<double> Desconto;
    QList<Item> Itens;
    QList<Brinde> Brindes;
    QList<Troca> Trocas;
};

// Levels outside 1 to 4, such as 0 or 5, throw with the field's name in the message.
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
    // take removes the key from `objeto`, so the later c.aplica(objeto) in leEntrada sees only the
    // header keys. An absent key gives an empty list, and a present non-array throws.
    const QJsonValue v = objeto.take(QLatin1String(nome));
    if (v.isUndefined())
        return out;
    if (!v.isArray())
        throw EntradaInvalida(QStringLiteral("%1 must be a list of objects").arg(QLatin1String(nome)));
    for (const QJsonValue& o : v.toArray()) {
        if (!o.isObject())
            throw EntradaInvalida(QStringLiteral("%1 must be a list of objects").arg(QLatin1String(nome)));
        // Each object gets a fresh T and Campos, because the bindings `campos` makes point into
        // this T.
        T t;
        Campos c;
        campos(c, t);
        try {
            c.aplica(o.toObject());
        } catch (const EntradaInvalida& e) {
            // The list's name is put before the field's error, so a bad item quantity reports
            // under "Itens: ...".
            throw EntradaInvalida(QStringLiteral("%1: %2").arg(QLatin1String(nome), QString::fromStdString(e.what())));
        }
        // `lido` runs after the object was applied, so it sees the values Campos wrote.
        if (lido)
            lido(t, o.toObject());
        out << t;
    }
    return out;
}

// Takes `objeto` by value because lista removes the list keys from this copy.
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
    // The header fields are bound here but applied only after the three lists have been taken out
    // of `objeto`.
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
    // contains still finds Desconto, because only the list keys were taken out.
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
        // Nivel 0 keeps the order's level, so only other values are range-checked.
        if (i.Nivel != 0)
            exigeNivel("Itens: Nivel", i.Nivel);
    }
    for (const Brinde& b : e.Brindes)
        if (b.Codigo <= 0)
            throw EntradaInvalida(QStringLiteral("Brindes: Codigo is required"));
    for (const Troca& t : e.Trocas) {
        if (t.Codigo <= 0)
            throw EntradaInvalida(QStringLiteral("Trocas: Codigo is required"));
        // Only 1 to 3 are accepted, because ComandoPedido turns Motivo into the combo index 0 to
        // 2.
        if (t.Motivo < 1 || t.Motivo > 3)
            throw EntradaInvalida(QStringLiteral("Trocas: Motivo must be 1, 2 or 3"));
    }
    // A carrier is accepted only together with freight paid by the customer.
    if (e.Transportadora != 0 && !e.FreteContaCliente)
        throw EntradaInvalida(QStringLiteral("Transportadora needs FreteContaCliente"));
    return e;
}

// A number as the representative types it into a box.
QString digitado(double v) { return FloatToStr(v); }

// A refused step ends the command with the step's own message, or `semMensagem` when it showed none.
void exige(const Desfecho& d, const QString& semMensagem)
{
    // An empty message from the step falls back to `semMensagem`, so the reply always names a
    // reason.
    if (!d.feito)
        throw Recusado(d.mensagem.isEmpty() ? semMensagem : d.mensagem);
}

const QSet<QString> kColunasInteiras{"codigo_produto", "codigo_item_tabela", "tabela", "bonificado", "UsaTTD",
                                     "classificacaoFiscal", "motivo_troca"};

// Builds one reply object from a saved row: the listed columns in order, then the product's name
// as text under "produto".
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
    // Only the value "S" grants the permission, here and for LibDesconto.
    const bool podeBonificar = s.LibPedidoBonificado == u"S";
    if (e.Bonificado && !podeBonificar)
        throw EntradaInvalida(QStringLiteral("Bonificado is not allowed for this representative"));
    // The screen shows the discount box only to a representative who may grant discounts.
    if (e.Desconto && *e.Desconto != 0 && s.LibDesconto != u"S")
        throw EntradaInvalida(QStringLiteral("Desconto is not allowed for this representative"));

    Coletor coletor;
    // The working rows are held in memory: nothing is written.
    PedidoEmDigitacao pedido(db, s, {.emMemoria = true});
    EstadoPedido& est = pedido.estado();
    CabecalhoPedido& cab = pedido.cabecalho();
    try {
        // The screen opening, then the header as the representative fills it in.
        pedido.Abre();
        // The customer code is typed into the code box and the box is left, as on the screen.
        est.EdCodigo = QString::number(e.Cliente);
        exige(pedido.SaiCodigoCliente(), QString::fromUtf8(CabecalhoPedido::kMsgCodigoInvalido));
        // Tabela 0 keeps the list the screen chose. Any other list must be one of the
        // representative's lists and, while the list box is disabled, equal the customer's list.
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
        // Each permission is checked before its box is set, so a refused option throws before the
        // order state changes.
        if (e.IsentarCustoPromotor && !est.GbCustoPromotor)
            throw EntradaInvalida(QStringLiteral("IsentarCustoPromotor is not allowed for this representative"));
        est.CBIsentarCustoPromotorPedido = e.IsentarCustoPromotor;
        if (e.EntregaDireta && !est.GBEntregaDireta)
            throw EntradaInvalida(QStringLiteral("EntregaDireta is not offered for this customer"));
        if (e.FreteContaCliente && !est.GBFreteFob)
            throw EntradaInvalida(QStringLiteral("FreteContaCliente is not allowed for this representative"));
        // Both permission checks above come before either click, so the boxes are clicked only for
        // an allowed combination.
        if (e.EntregaDireta)
            exige(pedido.ClicaEntregaDireta(true), QStringLiteral("EntregaDireta refused"));
        if (e.FreteContaCliente)
            exige(pedido.ClicaFreteContaCliente(true), QStringLiteral("FreteContaCliente refused"));
        if (e.Transportadora != 0) {
            const Transportadora* escolhida = nullptr;
            // There is no break, so the last carrier with a matching id is chosen.
            for (const Transportadora& t : cab.transportadoras())
                if (t.id == e.Transportadora)
                    escolhida = &t;
            if (!escolhida)
                throw EntradaInvalida(
                    QStringLiteral("Transportadora %1 is not one of the representative's carriers").arg(e.Transportadora));
            est.DBLTransportadora = escolhida->id;
            est.DBLTransportadoraNome = escolhida->Nome;
        }
        // Moving to the items page is refused while the header is incomplete, and this ends the
        // command.
        exige(pedido.TrocaPagina(true), QStringLiteral("the header is not complete"));

        pedido.EntraItens();
        exige(pedido.EntraCodigoProduto(), QStringLiteral("customer freight differs from the customer's saved orders"));
        pedido.itens().CarregaTempItensPedido();
        // The order's level is set directly. Items with their own level switch it through
        // MudaNivel.
        est.NivelPreco = e.Nivel;

        QHash<qint64, double> precos;
        for (const Item& i : e.Itens) {
            est.EdCodigoProduto = QString::number(i.Codigo);
            exige(pedido.CarregaProduto(), QString::fromUtf8(PrecoItem::kMsgNaoEncontrado));
            // The level is clicked with the product shown, before its quantity is typed.
            const int nivel = i.Nivel != 0 ? i.Nivel : e.Nivel;
            if (nivel != est.NivelPreco)
                pedido.MudaNivel(nivel);
            est.EdQuantidade = digitado(i.Quantidade);
            exige(pedido.SaiQuantidade(), QString::fromUtf8(EntradaItem::kMsgQuantidadeInvalida));
            // The price the screen calculated is read after the quantity is left and before a
            // given Valor is typed over the price box. It is reported as PrecoProduto.
            const double calculado = est.PrecoProduto;
            if (i.Valor)
                est.EdValor = digitado(*i.Valor);
            exige(pedido.EntraPorc(), QStringLiteral("item %1 was not added").arg(i.Codigo));
            // Keyed by product code, so a product listed twice reports the price of its last line.
            precos.insert(i.Codigo, calculado);
        }

        pedido.EntraBrindes();
        for (const Brinde& b : e.Brindes) {
            est.EdBrindeCodigo = QString::number(b.Codigo);
            // Emptied before each gift, so nothing from the previous gift stays in the name box.
            est.EdBrindeProduto.clear();
            exige(pedido.CarregaBrinde(), QStringLiteral("gift %1 was not loaded").arg(b.Codigo));
            est.EdBrindeQuantidade = digitado(b.Quantidade);
            exige(pedido.GravaBrinde(), QStringLiteral("gift %1 was not added").arg(b.Codigo));
        }

        pedido.EntraTrocas();
        for (const Troca& t : e.Trocas) {
            est.EdTrocaCodigo = QString::number(t.Codigo);
            // Its outcome is not checked; only InsereTroca's refusal ends the command.
            pedido.CarregaProdutoTroca();
            // Motivo 1 to 3 becomes the combo index 0 to 2.
            est.CbTrocaMotivo = t.Motivo - 1;
            est.EdTrocaQuantidade = digitado(t.Quantidade);
            exige(pedido.InsereTroca(), QStringLiteral("exchange %1 was not added").arg(t.Codigo));
        }

        if (e.Desconto) {
            // Typed into the discount box and left, as on the items page.
            est.EdDesconto = digitado(*e.Desconto);
            // Recalculating the totals takes the typed discount as leaving the box would. A
            // refusal ends the command before the save.
            exige(pedido.RecalculaTotais(false), QStringLiteral("the discount was refused"));
        }

        exige(pedido.Grava(), QStringLiteral("the order cannot be saved"));

        // The saved header and rows are read from memory, since the session was opened with
        // emMemoria.
        const PedidoEmMemoria& p = pedido.gravacao().emMemoria();
        QList<Saida> saidaItens;
        for (const QVariantMap& l : p.itens)
            saidaItens << linha(l, ColunasItensPedido())
                              .numero(QStringLiteral("PrecoProduto"),
                                      precos.value(l.value(QStringLiteral("codigo_produto")).toLongLong()));
        QList<Saida> saidaBrindes;
        double verbaBrindes = 0;
        for (const QVariantMap& l : p.brindes) {
            saidaBrindes << linha(l, {"codigo_produto", "quantidade", "valor", "UsaTTD"});
            // Sums quantity times value over the gifts. For example, 2 at 5.50 plus 1 at 3 gives
            // 14.
            verbaBrindes += l.value(QStringLiteral("quantidade")).toDouble() * l.value(QStringLiteral("valor")).toDouble();
        }
        QList<Saida> saidaTrocas;
        for (const QVariantMap& l : p.trocas)
            saidaTrocas << linha(l, {"codigo_produto", "motivo_troca", "quantidade"});

        Saida caixas;
        // Each total box's text is read from est through the member pointer and turned into a
        // number under the box's name.
        for (const CaixaTotal& c : CaixasTotais())
            caixas.numero(QLatin1String(c.nome), NumeroCaixa(est.*c.texto));
        // The header's "porcentagem" column is reported under the name porcentagem_comissao.
        caixas.numero(QStringLiteral("comissao"), p.cabecalho.value(QStringLiteral("comissao")).toDouble())
            .numero(QStringLiteral("porcentagem_comissao"), p.cabecalho.value(QStringLiteral("porcentagem")).toDouble())
            .numero(QStringLiteral("VerbaBrindes"), verbaBrindes);

        return coletor.resposta(Saida()
                                    .objetos(QStringLiteral("Itens"), saidaItens)
                                    .objetos(QStringLiteral("Brindes"), saidaBrindes)
                                    .objetos(QStringLiteral("Trocas"), saidaTrocas)
                                    .objeto(QStringLiteral("Totais"), caixas));
    } catch (const SilentAbort&) {
        // A step that ends quietly still answers, with an empty body passed to resposta with true.
        return coletor.resposta(Saida(), true);
    }
}
