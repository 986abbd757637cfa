/*
 * Builds a representative's price list in memory and answers with it as JSON, as CSV bytes, or as
 * JSON after writing a workbook. leEntrada checks the input object. escolheLista then picks the
 * one list it names among the representative's lists. ComandoTabela fills OpcoesTabela from that
 * list, from the optional special-conditions customer and from the session, and TGeraTabela
 * generates the rows. A Coletor captures the messages shown during generation, and linhaJson turns
 * each generated row into an output object that keeps only the requested levels.
 */
#include "Comandos.h"
#include "EntradaSaida.h"

#include "Database.h"
#include "ExportaTabela.h"
#include "GeraTabela.h"
#include "SilentAbort.h"
#include "TabelaPreco.h"
#include "Udm.h"
#include "UdmE.h"

#include <QSqlQuery>

using namespace cli;

namespace {
// "Niveis": the levels whose prices the answer keeps; 1 to 4, each once.
QList<int> niveis(const QJsonValue& v)
{
    // Every refusal uses the same message, whether the value is not a list, is empty, or holds a
    // bad item.
    const QString erro = QStringLiteral("Niveis must be a list of distinct levels 1 to 4");
    if (!v.isArray() || v.toArray().isEmpty())
        throw EntradaInvalida(erro);
    QList<int> out;
    for (const QJsonValue& n : v.toArray()) {
        const double d = n.toDouble();
        if (!n.isDouble() || d != std::trunc(d) || d < 1 || d > 4 || out.contains(int(d)))
            throw EntradaInvalida(erro);
        out << int(d);
    }
    // Sorting makes the output keys follow level order whatever the input order: [3, 1] writes v1
    // then v3.
    std::sort(out.begin(), out.end());
    return out;
}

// The checked command input, where zero or an empty string means the key was absent.
struct Entrada {
    // Without them: the representative's GeraTabelaZFM, and every level.
    std::optional<bool> ZonaFrancaManaus;
    QList<int> Niveis{1, 2, 3, 4};
    qint64 codigoRep = 0;
    int Tabela = 0;
    QString Estado;
    // Zero means no special-conditions customer; any other value must appear among the
    // representative's customers, or ComandoTabela refuses it.
    qint64 Cliente = 0;
    bool DescontoFrete = false;
    bool FreteFob = false;
    bool SemCustoPromotor = false;
};

// objeto is taken by value, so take() leaves the caller's object unchanged.
Entrada leEntrada(QJsonObject objeto)
{
    Entrada e;
    // Niveis is removed before aplica because Campos has no setter for it and would refuse it as
    // an unknown key.
    if (objeto.contains(QStringLiteral("Niveis")))
        e.Niveis = niveis(objeto.take(QStringLiteral("Niveis")));
    // The value is read into a local so the optional stays empty when the key is absent, which
    // lets the session's setting decide later.
    bool zfm = false;
    Campos c;
    c.inteiro("codigoRep", e.codigoRep);
    c.inteiro("Tabela", e.Tabela);
    c.texto("Estado", e.Estado);
    c.inteiro("ClienteCondicoesEspeciais", e.Cliente);
    for (auto [nome, campo] : {std::pair{"DescontoFrete", &e.DescontoFrete}, std::pair{"FreteFob", &e.FreteFob},
                               std::pair{"SemCustoPromotor", &e.SemCustoPromotor},
                               std::pair{"ZonaFrancaManaus", &zfm}})
        c.booleano(nome, *campo);
    c.aplica(objeto);
    if (objeto.contains(QStringLiteral("ZonaFrancaManaus")))
        e.ZonaFrancaManaus = zfm;
    // These checks run after every key is applied, so they see final values; for example,
    // DescontoFrete and FreteFob both true is refused whatever the key order.
    if (e.codigoRep <= 0)
        throw EntradaInvalida(QStringLiteral("codigoRep is required"));
    // Either criterion narrows the choice; escolheLista refuses the input when they do not leave
    // exactly one list.
    if (e.Tabela == 0 && e.Estado.isEmpty())
        throw EntradaInvalida(QStringLiteral("Tabela or Estado is required"));
    if (e.DescontoFrete && e.FreteFob)
        throw EntradaInvalida(QStringLiteral("DescontoFrete and FreteFob exclude each other"));
    if (e.DescontoFrete && e.Cliente == 0)
        throw EntradaInvalida(QStringLiteral("DescontoFrete needs ClienteCondicoesEspeciais"));
    return e;
}

// The representative's list named by Tabela and/or Estado (its only list whose description
// starts with the state).
TabelaRelRep escolheLista(Database& db, const Entrada& e)
{
    // The count that CarregaTabelasPrecos writes through its last parameter is not used here.
    int semUso = 0;
    const QList<TabelaRelRep> listas = CarregaTabelasPrecos(db, int(e.codigoRep), semUso);
    QList<TabelaRelRep> escolhidas;
    for (const TabelaRelRep& t : listas) {
        // A zero Tabela or an empty Estado matches every list, so only the given criteria filter.
        // Estado "sp" keeps lists whose description starts with "SP" or "sp".
        const bool porCodigo = e.Tabela == 0 || t.CODIGO_TABELA == e.Tabela;
        const bool porEstado = e.Estado.isEmpty() || t.DESCRICAO.startsWith(e.Estado, Qt::CaseInsensitive);
        if (porCodigo && porEstado)
            escolhidas << t;
    }
    // Exactly one match is required. Otherwise the error depends on which criteria were given; for
    // example, Estado alone with two matching lists gives "no single list".
    if (escolhidas.size() == 1)
        return escolhidas.first();
    if (e.Tabela != 0 && !e.Estado.isEmpty())
        throw EntradaInvalida(QStringLiteral("list %1 is not the representative's list for %2").arg(e.Tabela).arg(e.Estado));
    if (e.Tabela != 0)
        throw EntradaInvalida(QStringLiteral("list %1 is not one of the representative's lists").arg(e.Tabela));
    throw EntradaInvalida(QStringLiteral("the representative has no single list for %1").arg(e.Estado));
}

// Writes one generated row as an output object with keys in a fixed order. A key missing from the
// row is written as 0 or an empty string, and a non-finite value throws CalculoInvalido.
Saida linhaJson(const QVariantMap& l, const QList<int>& niveis)
{
    Saida s;
    s.inteiro(QStringLiteral("Codigo"), l.value("Codigo").toLongLong())
        .texto(QStringLiteral("Produto"), l.value("Produto").toString())
        .texto(QStringLiteral("Un"), l.value("Un").toString())
        .numero(QStringLiteral("IvaSt"), l.value("IvaSt").toDouble())
        .texto(QStringLiteral("Estado"), l.value("Estado").toString())
        .inteiro(QStringLiteral("Quantidade"), l.value("Quantidade").toLongLong());
    // Only the requested levels appear: Niveis [2, 4] writes v2 and v4 and drops v1 and v3.
    for (int n : niveis) {
        const QString v = QStringLiteral("v%1").arg(n);
        s.numero(v, l.value(v).toDouble());
    }
    return s.numero(QStringLiteral("Ipi"), l.value("Ipi").toDouble())
        .inteiro(QStringLiteral("UsaTTD"), l.value("UsaTTD").toLongLong())
        .numero(QStringLiteral("PorcStNormal"), l.value("PorcStNormal").toDouble())
        .numero(QStringLiteral("PorcStSimples"), l.value("PorcStSimples").toDouble());
}
}  // namespace

// Input checks and the session refusals come before any list is generated, so refused input never
// reaches TGeraTabela.
QByteArray ComandoTabela(const QJsonObject& objeto, SaidaTabela saida, const QString& planilha)
{
    const Entrada e = leEntrada(objeto);
    // Customer-paid freight plays no part in a price list: its carrier is not read.
    const Sessao sessao = SessaoDoRepresentante(e.codigoRep, false);
    Database& db = dm->MyConnection1;
    // The permission belongs to the representative's session, so the input alone cannot grant it.
    if (e.SemCustoPromotor && sessao.PermiteIsentarCustoPromotor != 1)
        throw EntradaInvalida(QStringLiteral("SemCustoPromotor is not allowed for this representative"));

    const TabelaRelRep lista = escolheLista(db, e);
    OpcoesTabela o;
    o.Tabela = lista.CODIGO_TABELA;
    o.Descricao = lista.DESCRICAO;
    if (e.Cliente != 0) {
        Tdme modulo;
        QSqlQuery c = modulo.ConExt.query(QString::fromLatin1(kSqlClientesRedFrete), {{"i", e.codigoRep}});
        bool achou = false;
        // The loop stops on the matching row, so the query is still positioned there when Desconto
        // and PorcAcrescimo are read below.
        while (!achou && c.next())
            achou = c.value("Codigo").toLongLong() == e.Cliente;
        if (!achou)
            throw EntradaInvalida(
                QStringLiteral("customer %1 has no special conditions with the representative").arg(e.Cliente));
        o.CondicoesEspeciais = true;
        o.ClienteCondicoesEspeciais = e.Cliente;
        // Desconto is used twice: for the special-conditions setup, and as the freight reduction
        // when DescontoFrete is set.
        const double desconto = c.value("Desconto").toDouble();
        CondicoesEspeciais(o.CE, c.value("PorcAcrescimo").toDouble(), desconto, sessao.ManterPorcentagemFrete);
        if (e.DescontoFrete)
            o.CE.ReducaoFrete = desconto;
    }
    if (e.FreteFob) {
        o.FreteFob = true;
        o.CE.ManterPorcFrete = sessao.ManterPorcentagemFrete;
    }
    o.SemCustoPromotor = e.SemCustoPromotor;
    // An explicit ZonaFrancaManaus wins; otherwise the session's GeraTabelaZFM == 1 decides.
    o.ZonaFrancaManaus = e.ZonaFrancaManaus.value_or(sessao.GeraTabelaZFM == 1);

    TGeraTabela gerador(db, SessaoTabela::de(sessao), ModoGeracao::EmMemoria);
    // The collector must exist before Consulta so the messages shown during generation are
    // captured. On SilentAbort those messages, joined with "; ", become the CalculoInvalido
    // reason.
    Coletor coletor;
    try {
        gerador.Consulta(o);
    } catch (const SilentAbort&) {
        throw CalculoInvalido(coletor.textos.join(QStringLiteral("; ")));
    }
    // The CSV answer is the raw bytes only, without messages or version.
    if (saida == SaidaTabela::Csv)
        return CsvTabela(gerador.Linhas);
    // After the workbook is written, control falls through, so the answer is the same JSON as
    // SaidaTabela::Json.
    if (saida == SaidaTabela::Planilha) {
        try {
            PlanilhaTabela(gerador.Linhas, planilha);
        } catch (const ErroTexto& erro) {
            throw CalculoInvalido(QStringLiteral("cannot write the workbook: ") + erro.text());
        }
    }

    QList<Saida> linhas;
    for (const QVariantMap& l : gerador.Linhas)
        linhas << linhaJson(l, e.Niveis);
    // Estado is the description's first two letters upper-cased; "sp interior" gives "SP".
    return Saida()
        .inteiro(QStringLiteral("Tabela"), o.Tabela)
        .texto(QStringLiteral("Descricao"), o.Descricao)
        .texto(QStringLiteral("Estado"), o.Descricao.left(2).toUpper())
        .inteiro(QStringLiteral("versao"), gerador.versao)
        .objetos(QStringLiteral("Linhas"), linhas)
        .textos(QStringLiteral("Mensagens"), coletor.textos)
        .json();
}
