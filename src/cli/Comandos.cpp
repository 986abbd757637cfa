/*
 * Reads the input object and runs the ComandoPreco, ComandoSt and ComandoFrete commands, and loads
 * a representative's session. LeObjeto parses the bytes and refuses duplicated keys. Each command
 * then binds its parameters with Campos, applies the object, checks the system variant and runs
 * its calculation. Price and St go through calcula, which opens the main connection, installs a
 * Coletor for the messages and turns a SilentAbort into an answer marked Abortado.
 */
#include "Comandos.h"
#include "EntradaSaida.h"

#include "Database.h"
#include "DirectLookups.h"
#include "EnumNames.h"
#include "Login.h"
#include "Messages.h"
#include "SilentAbort.h"
#include "Udm.h"
#include "UnitCalculoFretePedido.h"
#include "UnitCalculoST.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QList>
#include <QPair>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <functional>
#include <limits>

using namespace cli;

namespace {
// Opens the shared main connection on every call and returns it, so callers always get it already
// opened.
Database& conexaoPrincipal()
{
    dm->MyConnection1.open();
    return dm->MyConnection1;
}

// Another variant is bad input for the tool, not a failure of the calculation.
void exigeVariante(TTipoSistema tipoSistema, TProjeto2019 projeto = TProjeto2019::tp2019Nao)
{
    // ExigeVarianteForcaVendas reports a refusal as std::invalid_argument, which becomes
    // EntradaInvalida so the caller reports it as bad input.
    try {
        ExigeVarianteForcaVendas(tipoSistema, projeto);
    } catch (const std::invalid_argument& e) {
        throw EntradaInvalida(QString::fromLatin1(e.what()));
    }
}

// Runs a calculation on the main connection with the per-call lookups; `calculo` builds
// the answer's fields.
template <class Calculo>
QByteArray calcula(Calculo calculo)
{
    // The lookups and collector live for this call only. The collector is installed before the
    // calculation starts, so every message shown lands in the answer.
    DirectLookups lookups(conexaoPrincipal());
    Coletor coletor;
    try {
        return coletor.resposta(calculo(lookups));
    } catch (const SilentAbort&) {
        return coletor.resposta(Saida(), true);
    }
}
}  // namespace

namespace {
// The text of a JSON string starting at `at` (its opening quote), escapes decoded;
// `at` ends past the closing quote. The document is known to be valid.
QString textoJson(const QByteArray& json, qsizetype& at)
{
    const qsizetype inicio = at;
    // A backslash skips the character after it, so the escaped quote in "a\"b" does not end the
    // string.
    for (++at; json[at] != '"'; ++at)
        if (json[at] == '\\')
            ++at;
    ++at;
    // Wrapping the slice in brackets lets QJsonDocument decode the escapes: "a\"b" yields a"b.
    return QJsonDocument::fromJson("[" + json.mid(inicio, at - inicio) + "]").array().first().toString();
}

// QJsonDocument keeps the last of two equal keys; a key given twice is refused instead.
void exigeChavesUnicas(const QByteArray& json)
{
    // objetos holds one key set per open object, and emObjeto holds one flag per open object or
    // array, so each closing bracket pops the right level.
    QList<QSet<QString>> objetos;  // keys seen, one set per open object
    QList<bool> emObjeto;
    // Only a string read while esperaChave is true is a key; strings after a colon or inside
    // arrays are values and are skipped.
    bool esperaChave = false;
    // Colons, digits, literals and whitespace just advance. For {"a":1,"b":{"a":2},"a":3} the
    // nested "a" goes into the inner set, while the last "a" hits the outer set and is refused.
    for (qsizetype i = 0; i < json.size();) {
        const char c = json[i];
        if (c == '"') {
            const QString texto = textoJson(json, i);
            if (esperaChave) {
                if (objetos.last().contains(texto))
                    throw EntradaInvalida(QStringLiteral("key %1 given twice").arg(texto));
                objetos.last().insert(texto);
                esperaChave = false;
            }
            // textoJson already moved i past the closing quote, so the loop must not advance
            // again.
            continue;
        }
        if (c == '{') {
            objetos.append(QSet<QString>());
            emObjeto.append(true);
            esperaChave = true;
        } else if (c == '[') {
            emObjeto.append(false);
        } else if (c == '}' || c == ']') {
            if (emObjeto.takeLast())
                objetos.removeLast();
        } else if (c == ',') {
            // A comma expects a key only inside an object; inside an array the next string is a
            // value.
            esperaChave = !emObjeto.isEmpty() && emObjeto.last();
        }
        ++i;
    }
}
}  // namespace

// Parsing comes first because the duplicate scan relies on the text being valid JSON; a document
// that is not an object is also refused before the scan.
QJsonObject LeObjeto(const QByteArray& json)
{
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &erro);
    if (erro.error != QJsonParseError::NoError)
        throw EntradaInvalida(QStringLiteral("malformed JSON: %1 at offset %2").arg(erro.errorString()).arg(erro.offset));
    if (!doc.isObject())
        throw EntradaInvalida(QStringLiteral("the input must be one JSON object"));
    exigeChavesUnicas(json);
    return doc.object();
}

QByteArray ComandoPreco(const QJsonObject& entrada)
{
    // Keys absent from the input keep the defaults of CalculaPrecoVendaParams, and any key not
    // bound below is refused by aplica.
    CalculaPrecoVendaParams p;
    Campos c;
    c.inteiro("IdProduto", p.IdProduto);
    c.inteiro("IdCliente", p.IdCliente);
    c.inteiro("idVersaoTabela", p.idVersaoTabela);
    c.inteiro("ClassficacaoFiscal", p.ClassficacaoFiscal);
    c.real("rCusto", p.rCusto);
    c.real("rComissao", p.rComissao);
    c.real("rLucro", p.rLucro);
    c.real("rCustoFixo", p.rCustoFixo);
    c.real("rAlIcms", p.rAlIcms);
    c.real("AlIcmsUFDest", p.AlIcmsUFDest);
    c.real("AlFcp", p.AlFcp);
    c.real("PercRedBCIcms", p.PercRedBCIcms);
    c.real("rAlPis", p.rAlPis);
    c.real("rAlCofins", p.rAlCofins);
    c.real("rAlIpi", p.rAlIpi);
    c.real("rIR", p.rIR);
    c.real("rCsll", p.rCsll);
    c.real("rAlFrete", p.rAlFrete);
    c.enumeracao("TipoFrete", p.TipoFrete);
    c.real("ManterPorcFrete", p.ManterPorcFrete);
    c.real("PDescontoFrete", p.PDescontoFrete);
    c.real("pCPromotor", p.pCPromotor);
    c.real("rPorcComissaoSubordinada", p.rPorcComissaoSubordinada);
    c.real("PorcClienteAcrescimoTabela", p.PorcClienteAcrescimoTabela);
    c.enumeracao("PedidoBonif", p.PedidoBonif);
    c.enumeracao("IsentaCustoPromotor", p.IsentaCustoPromotor);
    c.enumeracao("Tributacao", p.Tributacao);
    c.enumeracao("Filial", p.Filial);
    c.enumeracao("ClienteCodicaoEspecialTributacao", p.ClienteCodicaoEspecialTributacao);
    c.enumeracao("TipoMovimento", p.TipoMovimento);
    c.enumeracao("LiberaCalculoVerba", p.LiberaCalculoVerba);
    c.inteiro("IDCfo", p.IDCfo);
    c.real("ValorVerba", p.ValorVerba);
    c.real("rLucroReal", p.rLucroReal);
    c.real("LucroMonetarioUnt", p.LucroMonetarioUnt);
    c.real("AlFreteCobrado", p.AlFreteCobrado);
    c.real("ValorLiquidoDigitado", p.ValorLiquidoDigitado);
    c.real("ValorST", p.ValorST);
    c.real("Quantidade", p.Quantidade);
    c.real("PorcDescontoBoleto", p.PorcDescontoBoleto);
    c.real("PorcJuros", p.PorcJuros);
    c.enumeracao("BuscaAjusteConsumidorFinal", p.BuscaAjusteConsumidorFinal);
    c.enumeracao("TipoSistema", p.TipoSistema);
    c.enumeracao("Projeto", p.Projeto);
    c.enumeracao("IsencaCalculoVerba", p.IsencaCalculoVerba);
    c.booleano("UsaTTD", p.UsaTTD);
    c.booleano("CalculaLucroReal", p.CalculaLucroReal);
    c.real("LucroAtualizado", p.LucroAtualizado);
    c.texto("EstadoDestinoTabelaPreco", p.EstadoDestinoTabelaPreco);
    c.aplica(entrada);
    // TipoSistema and Projeto come from the input, so the variant can only be checked after
    // aplica.
    exigeVariante(p.TipoSistema, p.Projeto);

    // The lambda runs inside calcula before it returns, so p is still in scope when it is used by
    // reference.
    return calcula([&p](PricingLookups& lookups) {
        TPrecoVenda preco(lookups);
        const CalculaPrecoVendaResult r = preco.CalculaPrecoVenda(p);
        Saida campos;
        // preco.Campos() supplies the names and values for the nested TPrecoVenda object.
        for (const auto& [nome, valor] : preco.Campos())
            campos.numero(nome, valor);
        campos.texto(QStringLiteral("ConsumidorFinal"), enumName(preco.ConsumidorFinal));
        return Saida()
            .numero(QStringLiteral("Resultado"), r.Resultado)
            .numero(QStringLiteral("rAlIcms"), r.rAlIcms)
            .numero(QStringLiteral("AlIcmsUFDest"), r.AlIcmsUFDest)
            .numero(QStringLiteral("AlFcp"), r.AlFcp)
            .numero(QStringLiteral("PercRedBCIcms"), r.PercRedBCIcms)
            .numero(QStringLiteral("PorcClienteAcrescimoTabela"), r.PorcClienteAcrescimoTabela)
            .numero(QStringLiteral("ValorVerba"), r.ValorVerba)
            .numero(QStringLiteral("rLucroReal"), r.rLucroReal)
            .numero(QStringLiteral("LucroMonetarioUnt"), r.LucroMonetarioUnt)
            .numero(QStringLiteral("AlFreteCobrado"), r.AlFreteCobrado)
            .objeto(QStringLiteral("TPrecoVenda"), campos);
    });
}

QByteArray ComandoSt(const QJsonObject& entrada)
{
    CalculoStUnicaParams p;
    Campos c;
    c.enumeracao("TipoSistema", p.TipoSistema);
    c.texto("EstadoOrigem", p.EstadoOrigem);
    c.texto("EstadoDestino", p.EstadoDestino);
    c.inteiro("CodigoProduto", p.CodigoProduto);
    c.inteiro("CodigoCliente", p.CodigoCliente);
    c.enumeracao("Filial", p.Filial);
    c.real("vlProdutos", p.vlProdutos);
    c.enumeracao("TipoMovimento", p.TipoMovimento);
    c.inteiro("IdCfop", p.IdCfop);
    c.aplica(entrada);
    // The St input has no Projeto, so exigeVariante's default tp2019Nao applies.
    exigeVariante(p.TipoSistema);

    return calcula([&p](PricingLookups& lookups) {
        const CalculoStUnicaResult r = TCalculoSt(lookups).CalculoStUnica(p);
        return Saida()
            .booleano(QStringLiteral("Resultado"), r.Resultado)
            .numero(QStringLiteral("vlProdutos"), r.vlProdutos)
            .numero(QStringLiteral("OBaseIcmsSt"), r.OBaseIcmsSt)
            .numero(QStringLiteral("VlIvaSt"), r.VlIvaSt)
            .numero(QStringLiteral("ValorSt"), r.ValorSt)
            .numero(QStringLiteral("alIcmsDestinatario"), r.alIcmsDestinatario)
            .inteiro(QStringLiteral("IdCfop"), r.IdCfop)
            .inteiro(QStringLiteral("CST"), r.CST)
            .texto(QStringLiteral("Cfop"), r.Cfop);
    });
}

QByteArray ComandoFrete(const QJsonObject& entrada)
{
    qint64 transportadora = 0;
    qint64 cliente = 0;
    qint64 municipio = 0;
    double valor = 0;
    double peso = 0;
    // The order form's profile unless another is asked for.
    int conexao = 1;
    Campos c;
    c.inteiro("IdTransportadora", transportadora);
    c.inteiro("IdCliente", cliente);
    c.inteiro("IdMunicipio", municipio);
    c.real("ValorPedido", valor);
    c.real("Peso", peso);
    c.inteiro("Conexao", conexao);
    c.aplica(entrada);
    // conexao already arrives as an int from Campos, and only 0 and 1 are accepted.
    if (conexao != 0 && conexao != 1)
        throw EntradaInvalida(QStringLiteral("Conexao must be 0 or 1"));
    // The ids arrive as 64-bit but are cast to int for CalFretePedido, so a value such as
    // 3000000000 is refused rather than changed by the cast.
    if (transportadora != int(transportadora) || municipio != int(municipio))
        throw EntradaInvalida(QStringLiteral("IdTransportadora and IdMunicipio must fit an integer"));

    // Connect first, so that a failed connection is reported as such.
    conexaoPrincipal();
    // The collector is installed before CalFretePedido so its messages reach the answer; unlike
    // calcula, nothing here catches SilentAbort.
    Coletor coletor;
    double frete = 0;
    const bool ok = CalFretePedido(int(transportadora), cliente, int(municipio), valor, peso, conexao, frete);
    return coletor.resposta(Saida().booleano(QStringLiteral("Resultado"), ok).numero(QStringLiteral("Frete"), frete));
}

Sessao cli::SessaoDoRepresentante(qint64 codigoRep, bool comTransportadora)
{
    Database& db = dm->MyConnection1;
    // The connection is opened here because TLogin reads through it and the caller may not have
    // opened it.
    db.open();
    const QSqlRecord rep = TLogin(db).Representante(codigoRep);
    // The record must exist and its trimmed ativo field must be exactly "S"; anything else,
    // including a lowercase "s", is refused as input.
    if (rep.isEmpty() || rep.value("ativo").toString().trimmed() != u"S")
        throw EntradaInvalida(QStringLiteral("representative %1 is unknown or inactive").arg(codigoRep));
    Sessao s;
    // Because && stops on false, the carrier query runs only when comTransportadora is true.
    TLogin::CarregaSessao(s, rep, comTransportadora && TLogin(db).TemTransportadora(int(codigoRep)));
    return s;
}
