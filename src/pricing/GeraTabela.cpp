/*
 * Generates a representative's price list in two passes. The first writes one work row per product
 * of the chosen list, with its costs, rates, promoter cost and MVA. The second reads the rows back
 * by product and computes four price levels per row with TPrecoVenda, plus ST rates for a normal
 * and a simple customer with TCalculoSt when the product has MVA. Fonte decides where reads and
 * writes go: each statement on demand, in bulk with preloaded MVA and context, or in memory handed
 * out through Linhas. Sources rely on this order: apaga, insere, terminaInsercao,
 * linhasPorProduto, estadoExiste before the other context calls, and terminaPrecos last.
 */
#include "GeraTabela.h"

#include "Database.h"
#include "DirectLookups.h"
#include "Exporta.h"
#include "Formato.h"
#include "LoadedLookups.h"
#include "Session.h"
#include "SilentAbort.h"
#include "TabelaPreco.h"
#include "UnitCalculoST.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>

void TCE::Clear()
{
    PorcClienteAcrescimoTabela = 0;
    ReducaoFrete = 0;
    ManterPorcFrete = 0;
}

// Customers of the representative with a table surcharge or a freight discount. Porc is the
// surcharge, 0 when the customer has none, but HAVING tests the raw PorcAcrescimo, so such a
// customer stays only through a positive discount.
const char* const kSqlClientesRedFrete =
    " SELECT c.ID AS Codigo, c.Nome, IFNULL(d.PorcAcrescimo,0) AS Porc, d.PorcAcrescimo,\r\n"
    "       IFNULL(e.Desconto,0) AS Desconto FROM PessoaRepresentante a\r\n"
    "      INNER JOIN PessoaConfiguracao b ON b.fk_PessoaRepresentante_id = a.ID\r\n"
    "      INNER JOIN Pessoa c ON c.ID = b.fk_Pessoa_id\r\n"
    "      LEFT JOIN PessoaAcrescimoTabela d ON d.fk_Pessoa_id = c.ID\r\n"
    "      LEFT JOIN PessoaDescontoFrete e ON e.fk_Pessoa_id = c.ID\r\n"
    "      WHERE a.ID = :i\r\n"
    "       HAVING PorcAcrescimo > 0 OR desconto > 0";

// Only the surcharge is stored in ce; the freight discount and the kept freight only shape the
// three texts.
TextosCondicoesEspeciais CondicoesEspeciais(TCE& ce, double Acrescimo, double Desconto, double ManterPorcentagemFrete)
{
    ce.PorcClienteAcrescimoTabela = Acrescimo;
    return {QStringLiteral("Acréscimo Tabela: ") + FloatToStr(Acrescimo) + QStringLiteral(" %"),
            QStringLiteral("Entrega Direta - Desconto Frete: ") + FloatToStr(Desconto) + QStringLiteral(" %"),
            QStringLiteral("Frete Fob - Manter Frete ") + FloatToStr(ManterPorcentagemFrete) + QStringLiteral(" %")};
}

SessaoTabela SessaoTabela::de(const Sessao& s) { return {s.codigoRep, s.PorcPromotor, s.PorcComissaoSubordinada}; }

namespace {
// Rows per INSERT: keeps one statement well under the server's packet limit.
constexpr int kLinhasPorInsert = 500;

const QStringList& colunasInsert()
{
    // This order is the contract for valoresLinha and FonteMemoria::linha, which pair names and
    // values by position.
    static const QStringList c{
        "IdRep", "Codigo", "Produto", "classificacao_fiscal", "Un", "Quantidade", "Estado", "Custo", "CustoTTD",
        "CustoMedioIncGel", "c1", "c2", "c3", "c4", "l1", "l2", "l3", "l4", "CustoFixo", "Icms", "Pis", "Cofins",
        "Ir", "Csll", "Frete", "Ipi", "tipo", "UsaTTD", "PorcCustoPromotor", "PorcComissaoSubordinada", "v1", "v2",
        "v3", "v4", "IvaSt"};
    return c;
}

// Values follow colunasInsert position by position. v1 to v4 start at 0 and are filled later
// through gravaNivel.
QVariantList valoresLinha(const TabelaPrecoRow& r, const SessaoTabela& s, bool semCustoPromotor, double ivaSt)
{
    // The promoter cost is 0 when the option drops it or the product is flagged exempt with 1, and
    // the session's rate otherwise.
    const double custoPromotor = semCustoPromotor || r.ProdutoIsentaCustoPromotor == 1 ? 0 : s.PorcPromotor;
    return {s.codigoRep, r.codigo_produto, r.produto, r.classificacao_fiscal, r.un, r.quantidade, r.uf, r.custo,
            r.CustoTTD01, r.CustoMedioIncGel, r.c[0], r.c[1], r.c[2], r.c[3], r.l[0], r.l[1], r.l[2], r.l[3],
            r.custofixo, r.icms, r.pis, r.cofins, r.ir, r.csll, r.frete, r.ipi, r.tipo, r.UsaTTD, custoPromotor,
            s.PorcComissaoSubordinada, 0.0, 0.0, 0.0, 0.0, ivaSt};
}

// A TempTabela row as the prices are computed from it.
struct LinhaTemp {
    qint64 id = 0;
    qint64 Codigo = 0;
    QString Estado;
    double IvaSt = 0;
    bool UsaTTD = false;
    double Custo = 0;
    double CustoTTD = 0;
    double c[4] = {0, 0, 0, 0};
    double l[4] = {0, 0, 0, 0};
    double CustoFixo = 0, Icms = 0, Pis = 0, Cofins = 0, Ipi = 0, Ir = 0, Csll = 0, Frete = 0;
    double PorcCustoPromotor = 0;
};

// Takes a getter by name so that SQL rows and in-memory maps share one reader. A missing name
// gives an invalid QVariant, which reads as 0 or empty.
LinhaTemp linhaTemp(const std::function<QVariant(const char*)>& valor)
{
    auto d = [&](const char* n) { return valor(n).toDouble(); };
    LinhaTemp t;
    t.id = valor("id").toLongLong();
    t.Codigo = valor("Codigo").toLongLong();
    t.Estado = valor("Estado").toString();
    t.IvaSt = d("IvaSt");
    // Only the value 1 counts as using TTD.
    t.UsaTTD = valor("UsaTTD").toInt() == 1;
    t.Custo = d("Custo");
    t.CustoTTD = d("CustoTTD");
    const char* cs[] = {"c1", "c2", "c3", "c4"};
    const char* ls[] = {"l1", "l2", "l3", "l4"};
    for (int n = 0; n < 4; ++n) {
        t.c[n] = d(cs[n]);
        t.l[n] = d(ls[n]);
    }
    t.CustoFixo = d("CustoFixo");
    t.Icms = d("Icms");
    t.Pis = d("Pis");
    t.Cofins = d("Cofins");
    t.Ipi = d("Ipi");
    t.Ir = d("Ir");
    t.Csll = d("Csll");
    t.Frete = d("Frete");
    t.PorcCustoPromotor = d("PorcCustoPromotor");
    return t;
}

// The work-table row as a price-list row of the list's version. It carries no fiscal
// classification: the list is priced without one.
TabelaPrecoRow linhaTabela(const LinhaTemp& t, int versao)
{
    // Estado, IvaSt and PorcCustoPromotor are not copied; the promoter rate reaches the price
    // through OpcoesPreco instead.
    TabelaPrecoRow r;
    r.codigo_produto = t.Codigo;
    r.versao = versao;
    r.UsaTTD = t.UsaTTD ? 1 : 0;
    r.custo = t.Custo;
    r.CustoTTD01 = t.CustoTTD;
    for (int n = 0; n < 4; ++n) {
        r.c[n] = t.c[n];
        r.l[n] = t.l[n];
    }
    r.custofixo = t.CustoFixo;
    r.icms = t.Icms;
    r.pis = t.Pis;
    r.cofins = t.Cofins;
    r.ipi = t.Ipi;
    r.ir = t.Ir;
    r.csll = t.Csll;
    r.frete = t.Frete;
    return r;
}

QList<LinhaTemp> leLinhasTemp(QSqlQuery q)
{
    QList<LinhaTemp> out;
    while (q.next())
        out.append(linhaTemp([&](const char* n) { return q.value(n); }));
    return out;
}

// Counts by stepping through the rows; callers test for exactly one.
int contaLinhas(QSqlQuery q)
{
    int n = 0;
    while (q.next())
        ++n;
    return n;
}

// How the server compares state codes: case and trailing blanks ignored.
QString chaveUf(const QString& s)
{
    // Only trailing blanks are removed, so "sc  " keys as SC while a leading blank stays.
    QString t = s;
    while (t.endsWith(u' '))
        t.chop(1);
    return t.toUpper();
}
}  // namespace

// Where the generation reads its context and writes its rows.
class TGeraTabela::Fonte {
public:
    Fonte(Database& db, int rep) : m_db(db), m_rep(rep) {}
    virtual ~Fonte() = default;
    // Removes the representative's work rows before a new generation.
    virtual void apaga() { m_db.execute(QString::fromLatin1(kSqlApaga), {{"i", m_rep}}); }
    // The rows written, in the order the prices are computed.
    virtual QList<LinhaTemp> linhasPorProduto()
    {
        return leLinhasTemp(m_db.query(QString::fromLatin1(kSqlPorProduto), {{"i", m_rep}}));
    }
    // MVA of the product for the state when exactly one row holds it, else 0.
    virtual double ivaSt(qint64 produto, const QString& uf) = 0;
    virtual void insere(const QVariantList& valores) = 0;
    // A no-op here; a source that buffers rows writes them out in its override.
    virtual void terminaInsercao() {}
    virtual bool estadoExiste(const QString& uf) = 0;
    // nullopt when the representative has no such customer.
    virtual std::optional<qint64> clienteZFM() = 0;
    // The representative's first customer of the regime (1 normal, 2 simple), or 0.
    virtual qint64 clienteTributacao(int tributacao) = 0;
    virtual PricingLookups& lookups(qint64 idCliente) = 0;
    // nivel runs 1 to 4, and the two rates are the ST percentages for the normal and the simple
    // customer.
    virtual void gravaNivel(qint64 id, int nivel, double v, double porcNormal, double porcSimples) = 0;
    // A no-op by default; a source that buffers prices writes them here. GeraTabela also calls it
    // when the pricing loop throws.
    virtual void terminaPrecos() {}

protected:
    Database& m_db;
    int m_rep;
};

// The reference: every statement where and as often as the calculation asks for it.
class TGeraTabela::FontePorChamada final : public Fonte {
public:
    FontePorChamada(Database& db, int rep) : Fonte(db, rep), m_lookups(db) {}

    double ivaSt(qint64 produto, const QString& uf) override
    {
        const QList<double> mva = MvasProduto(m_db, produto, uf);
        return mva.size() == 1 ? mva.first() : 0;
    }
    // Binds one named parameter per value, :c0, :c1 and on, in colunasInsert order, and runs one
    // INSERT per call.
    void insere(const QVariantList& valores) override
    {
        QStringList nomes;
        SqlParams params;
        for (int i = 0; i < valores.size(); ++i) {
            nomes << QStringLiteral(":c%1").arg(i);
            params.insert(QStringLiteral("c%1").arg(i), valores[i]);
        }
        m_db.execute(QStringLiteral("INSERT INTO TempTabela (%1) VALUES (%2)")
                         .arg(colunasInsert().join(QStringLiteral(", ")), nomes.join(QStringLiteral(", "))),
                     params);
    }
    bool estadoExiste(const QString& uf) override
    {
        // The state counts only when the statement returns exactly one row.
        return contaLinhas(m_db.query(QString::fromLatin1(kSqlEstado), {{"a", uf}})) == 1;
    }
    std::optional<qint64> clienteZFM() override
    {
        const QVariant v = m_db.scalar(QString::fromLatin1(kSqlClienteZFM), {{"i", m_rep}});
        // An invalid result, meaning no row, gives nullopt.
        return v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt;
    }
    qint64 clienteTributacao(int tributacao) override
    {
        QSqlQuery q = m_db.query(QString::fromLatin1(kSqlClienteTributacao), {{"i", m_rep}, {"t", tributacao}});
        // Returns the first row's id, or 0 when the statement returns none.
        return q.next() ? q.value("id").toLongLong() : 0;
    }
    // One DirectLookups serves every customer; the id is not used.
    PricingLookups& lookups(qint64) override { return m_lookups; }
    void gravaNivel(qint64 id, int nivel, double v, double porcNormal, double porcSimples) override
    {
        // The level number is placed into the statement text with arg, while the values go as
        // parameters.
        m_db.execute(QString::fromLatin1(kSqlAtualiza).arg(nivel),
                     {{"v", v}, {"n", porcNormal}, {"s", porcSimples}, {"i", m_rep}, {"id", id}});
    }

private:
    DirectLookups m_lookups;
};

// The same answers from a few statements: the list's MVA rows in one, the state and the
// customers in one, the pricing context loaded once, and the rows written in bulk.
class TGeraTabela::FonteEmLote : public Fonte {
public:
    FonteEmLote(Database& db, int rep, int tabela) : Fonte(db, rep)
    {
        // Loads the MVA rows of every active product of the list once. A product with several rows
        // for one state keeps them all, so ivaSt returns 0 for it, as the per-call source does.
        QSqlQuery q = m_db.query(
            QStringLiteral("SELECT a.CODIGO, a.UF, a.MVA FROM substituicao_tributaria2 a WHERE a.CODIGO IN "
                           "(SELECT b.codigo_produto FROM tabela b WHERE b.id = :i AND b.ativo = 1)"),
            {{"i", tabela}});
        while (q.next())
            m_mva[{q.value(0).toLongLong(), chaveUf(q.value(1).toString())}].append(q.value(2).toDouble());
    }

    // Must be called before lookups, which passes these products to LoadedLookups when it builds
    // it.
    void setProdutos(const QList<qint64>& produtos) { m_produtos = produtos; }

    double ivaSt(qint64 produto, const QString& uf) override
    {
        const QList<double> rows = m_mva.value({produto, chaveUf(uf)});
        return rows.size() == 1 ? rows.first() : 0;
    }
    // Values are rendered as SQL literals and buffered; nothing reaches the table until
    // terminaInsercao.
    void insere(const QVariantList& valores) override
    {
        QStringList literais;
        for (const QVariant& v : valores)
            literais << m_db.literal(v);
        m_linhas << u'(' + literais.join(QStringLiteral(", ")) + u')';
    }
    void terminaInsercao() override
    {
        const QString sql = QStringLiteral("INSERT INTO TempTabela (%1) VALUES ").arg(colunasInsert().join(u", "));
        // Example: 1200 buffered rows give three statements of 500, 500 and 200, since mid returns
        // what is left.
        for (qsizetype i = 0; i < m_linhas.size(); i += kLinhasPorInsert)
            m_db.execute(sql + m_linhas.mid(i, kLinhasPorInsert).join(QStringLiteral(", ")));
        // Cleared so a later call does not insert the same rows again.
        m_linhas.clear();
    }
    bool estadoExiste(const QString& uf) override
    {
        // Loaded once, on the first call, with that call's uf. Later calls answer from it whatever
        // uf they pass, and GeraTabela passes the same uf throughout.
        if (!m_contexto) {
            // One round trip returns the state count and the lowest-id customer of each kind.
            // upper(sigla) is compared with the uf that the caller upper-cased.
            QSqlQuery q = m_db.query(
                QStringLiteral(
                    "SELECT (SELECT COUNT(*) FROM uf WHERE upper(sigla) = :a) AS estados, (SELECT a.id FROM cliente a "
                    "INNER JOIN ClienteCETributacao b ON b.CodigoCliente = a.id WHERE a.codigo_representante = :i "
                    "ORDER BY a.id LIMIT 1) AS zfm, (SELECT a.id FROM cliente a WHERE a.codigo_representante = :i "
                    "AND a.tributacao = 1 ORDER BY a.id LIMIT 1) AS normal, (SELECT a.id FROM cliente a WHERE "
                    "a.codigo_representante = :i AND a.tributacao = 2 ORDER BY a.id LIMIT 1) AS simples"),
                {{"a", uf}, {"i", m_rep}});
            q.next();
            Contexto c;
            c.estado = q.value(0).toInt() == 1;
            // A NULL zfm stays nullopt. NULL normal or simple ids read as 0, the same answer the
            // per-call source gives when no customer exists.
            if (!q.value(1).isNull())
                c.zfm = q.value(1).toLongLong();
            c.normal = q.value(2).toLongLong();
            c.simples = q.value(3).toLongLong();
            m_contexto = c;
        }
        return m_contexto->estado;
    }
    // Reads the context that estadoExiste loaded, so it must come after that call; GeraTabela
    // checks the state first at every level.
    std::optional<qint64> clienteZFM() override { return m_contexto->zfm; }
    qint64 clienteTributacao(int tributacao) override
    {
        return tributacao == 1 ? m_contexto->normal : m_contexto->simples;
    }
    // Built once, with the first customer id and the normal and simple customers. Later calls
    // return the same object whatever id they pass.
    PricingLookups& lookups(qint64 idCliente) override
    {
        if (!m_lookups)
            m_lookups = std::make_unique<LoadedLookups>(
                m_db, QList<qint64>{idCliente, m_contexto->normal, m_contexto->simples}, m_produtos);
        return *m_lookups;
    }
    void gravaNivel(qint64 id, int nivel, double v, double porcNormal, double porcSimples) override
    {
        // The first level seen for a row records its place, so rows are written in the order they
        // were priced.
        if (!m_precos.contains(id))
            m_ordem.append(id);
        Precos& p = m_precos[id];
        // nivel 1 to 4 selects v[0] to v[3]. The rates are overwritten at each level, so the last
        // level's values remain.
        p.v[nivel - 1] = v;
        p.normal = porcNormal;
        p.simples = porcSimples;
    }
    // The prices computed so far in one statement per 500 rows; levels not reached keep 0.
    void terminaPrecos() override
    {
        QStringList linhas;
        for (qint64 id : m_ordem) {
            const Precos& p = m_precos[id];
            QStringList l{m_db.literal(id), m_db.literal(m_rep)};
            for (double v : p.v)
                l << m_db.literal(v);
            l << m_db.literal(p.normal) << m_db.literal(p.simples);
            linhas << u'(' + l.join(QStringLiteral(", ")) + u')';
        }
        // An upsert: a row whose id collides with an existing key keeps its other columns and gets
        // the four prices and both ST rates.
        for (qsizetype i = 0; i < linhas.size(); i += kLinhasPorInsert)
            m_db.execute(QStringLiteral("INSERT INTO TempTabela (id, IdRep, v1, v2, v3, v4, PorcStNormal, "
                                        "PorcStSimples) VALUES %1 ON DUPLICATE KEY UPDATE v1 = VALUES(v1), v2 = "
                                        "VALUES(v2), v3 = VALUES(v3), v4 = VALUES(v4), PorcStNormal = "
                                        "VALUES(PorcStNormal), PorcStSimples = VALUES(PorcStSimples)")
                             .arg(linhas.mid(i, kLinhasPorInsert).join(QStringLiteral(", "))));
        // Emptied so the buffered prices are never written twice.
        m_precos.clear();
        m_ordem.clear();
    }

protected:
    struct Contexto {
        bool estado = false;
        std::optional<qint64> zfm;
        qint64 normal = 0;
        qint64 simples = 0;
    };
    struct Precos {
        double v[4] = {0, 0, 0, 0};
        double normal = 0;
        double simples = 0;
    };

    // Keyed by product and by the state as chaveUf gives it.
    QHash<QPair<qint64, QString>, QList<double>> m_mva;
    QStringList m_linhas;
    std::optional<Contexto> m_contexto;
    QList<qint64> m_produtos;
    std::unique_ptr<LoadedLookups> m_lookups;
    QHash<qint64, Precos> m_precos;
    // Ids in first-priced order, for terminaPrecos.
    QList<qint64> m_ordem;
};

// The batched path without TempTabela: the rows stay in memory (the representative's list
// on screen is left alone). Ids are the list order; the prices are computed in the order of
// the names, as the work table's rows are.
class TGeraTabela::FonteMemoria final : public FonteEmLote {
public:
    using FonteEmLote::FonteEmLote;

    void apaga() override { m_memoria.clear(); }
    void insere(const QVariantList& valores) override { m_memoria.append(valores); }
    void terminaInsercao() override {}
    // Rows are read through linha, so each id is the row's position plus one, the same key that
    // gravaNivel and linha use.
    QList<LinhaTemp> linhasPorProduto() override
    {
        QList<LinhaTemp> out;
        QStringList nomes;
        for (qsizetype i = 0; i < m_memoria.size(); ++i) {
            const QVariantMap m = linha(i);
            out.append(linhaTemp([&](const char* n) { return m.value(QString::fromLatin1(n)); }));
            nomes.append(m.value(QStringLiteral("Produto")).toString());
        }
        QList<qsizetype> ordem(out.size());
        std::iota(ordem.begin(), ordem.end(), 0);
        // A stable, case-insensitive sort by product name. Example: names b, A, a at positions 0,
        // 1, 2 give the order 1, 2, 0, and equal names keep list order.
        std::stable_sort(ordem.begin(), ordem.end(), [&](qsizetype a, qsizetype b) {
            return nomes[a].compare(nomes[b], Qt::CaseInsensitive) < 0;
        });
        QList<LinhaTemp> ordenadas;
        for (qsizetype i : ordem)
            ordenadas.append(out[i]);
        return ordenadas;
    }
    // Nothing to write: the prices stay in m_precos, where linha reads them.
    void terminaPrecos() override {}

    // A row as TempTabela would hold it, its prices included.
    QVariantMap linha(qsizetype i) const
    {
        QVariantMap m;
        const QStringList& colunas = colunasInsert();
        // Relies on each stored list having the colunasInsert order that valoresLinha gives it.
        for (qsizetype c = 0; c < colunas.size(); ++c)
            m.insert(colunas[c], m_memoria[i][c]);
        const qint64 id = i + 1;
        m.insert(QStringLiteral("id"), id);
        // Computed prices replace the zeros inserted for v1 to v4.
        if (const auto it = m_precos.constFind(id); it != m_precos.constEnd()) {
            for (int n = 0; n < 4; ++n)
                m.insert(QStringLiteral("v%1").arg(n + 1), it->v[n]);
            m.insert(QStringLiteral("PorcStNormal"), it->normal);
            m.insert(QStringLiteral("PorcStSimples"), it->simples);
        } else {
            // A row never priced keeps v1 to v4 at 0 and still gets both ST keys, at 0.
            m.insert(QStringLiteral("PorcStNormal"), 0.0);
            m.insert(QStringLiteral("PorcStSimples"), 0.0);
        }
        return m;
    }
    qsizetype quantidade() const { return m_memoria.size(); }

private:
    QList<QVariantList> m_memoria;
};

TGeraTabela::TGeraTabela(Database& db, const SessaoTabela& sessao, ModoGeracao modo)
    : m_db(db), m_sessao(sessao), m_modo(modo)
{
}

void TGeraTabela::Consulta(const OpcoesTabela& o)
{
    // Reset on every call: no customer and CondEsp Sim, unless the checks below change them.
    IdClienteCE = 0;
    CondEsp = TCliCondEspecialTributacao::tccetSim;
    if (o.CondicoesEspeciais) {
        IdClienteCE = o.ClienteCondicoesEspeciais;
        // The customer counts only when kSqlClienteCE returns exactly one row. Otherwise pricing
        // runs with no customer and CondEsp Nao.
        if (contaLinhas(m_db.query(QString::fromLatin1(kSqlClienteCE), {{"i", IdClienteCE}})) != 1) {
            IdClienteCE = 0;
            CondEsp = TCliCondEspecialTributacao::tccetNao;
        }
    }
    // The freight discount applies only when special conditions are on.
    GeraTabela(o, o.CondicoesEspeciais ? o.CE.ReducaoFrete : 0);
}

void TGeraTabela::GeraTabela(const OpcoesTabela& o, double descontoFrete)
{
    const int rep = m_sessao.codigoRep;
    FonteEmLote* lote = nullptr;
    FonteMemoria* memoria = nullptr;
    std::unique_ptr<Fonte> fonte;
    // lote points at a FonteEmLote or a FonteMemoria, which derives from it, so setProdutos below
    // reaches both. fonte owns whichever source was built.
    if (m_modo == ModoGeracao::EmLote)
        fonte.reset(lote = new FonteEmLote(m_db, rep, o.Tabela));
    else if (m_modo == ModoGeracao::EmMemoria)
        fonte.reset(lote = memoria = new FonteMemoria(m_db, rep, o.Tabela));
    else
        fonte = std::make_unique<FontePorChamada>(m_db, rep);
    // Cleared first so the list does not mix with rows from an earlier generation.
    fonte->apaga();
    Linhas.clear();

    const QList<TabelaPrecoRow> linhas = LinhasTabela(m_db, o.Tabela);
    // An empty list leaves versao as it was.
    if (!linhas.isEmpty())
        versao = linhas.first().versao;
    if (gauge)
        gauge->inicia(int(linhas.size()));
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const TabelaPrecoRow& r = linhas[i];
        // The state is upper-cased before the MVA lookup, and the gauge reports the insertion
        // pass.
        fonte->insere(valoresLinha(r, m_sessao, o.SemCustoPromotor, fonte->ivaSt(r.codigo_produto, r.uf.toUpper())));
        if (gauge)
            gauge->posicao(int(i + 1));
    }
    // Flushed before reading back, so buffered rows are in TempTabela when linhasPorProduto
    // queries it.
    fonte->terminaInsercao();

    const QList<LinhaTemp> temp = fonte->linhasPorProduto();
    if (lote) {
        QList<qint64> produtos;
        for (const LinhaTemp& t : temp)
            produtos << t.Codigo;
        // Passed in before the first lookups call below, which builds LoadedLookups from these
        // products.
        lote->setProdutos(produtos);
    }
    if (gauge)
        gauge->inicia(int(temp.size()));

    // The list's state is the first two characters of Descricao, so "sc Norte" gives SC.
    const QString uf = o.Descricao.left(2).toUpper();
    std::unique_ptr<TPrecoVenda> preco;
    std::unique_ptr<TCalculoSt> st;
    try {
        for (qsizetype k = 0; k < temp.size(); ++k) {
            const LinhaTemp& t = temp[k];
            for (int n = 1; n <= 4; ++n) {
                // Checked first at each level because FonteEmLote loads here the context that
                // clienteZFM, clienteTributacao and lookups use.
                if (!fonte->estadoExiste(uf))
                    AvisoAbortaOperacao(QString::fromUtf8(kMsgEstado));
                if (o.ZonaFrancaManaus)
                    if (const std::optional<qint64> zfm = fonte->clienteZFM())
                        IdClienteCE = *zfm;
                // Built once, at the first level, with the lookups for the customer known at that
                // point.
                if (!preco) {
                    PricingLookups& lk = fonte->lookups(IdClienteCE);
                    preco = std::make_unique<TPrecoVenda>(lk);
                    st = std::make_unique<TCalculoSt>(lk);
                }
                OpcoesPreco op;
                op.IdCliente = IdClienteCE;
                op.PorcPromotor = t.PorcCustoPromotor;
                op.PorcComissaoSubordinada = m_sessao.PorcComissaoSubordinada;
                op.TipoFrete = o.FreteFob ? TTipoFreteContaCliente::tfccSim : TTipoFreteContaCliente::tfccNao;
                op.ManterPorcFrete = o.CE.ManterPorcFrete;
                op.PDescontoFrete = descontoFrete;
                op.PorcClienteAcrescimoTabela = o.CE.PorcClienteAcrescimoTabela;
                op.IsentaCustoPromotor = o.SemCustoPromotor ? TIsentaCustoPromotor::ticpSim : TIsentaCustoPromotor::ticpNao;
                op.Tributacao = o.Simples ? TTributacao::ttSimples : TTributacao::ttNormal;
                op.ClienteCodicaoEspecialTributacao = CondEsp;
                op.EstadoDestinoTabelaPreco = uf;
                // The row's parameters for level n, carrying the list's version.
                const CalculaPrecoVendaParams p = ParametrosNivel(linhaTabela(t, versao), n, op);
                const double v = preco->CalculaPrecoVenda(p).Resultado;

                double porc[2] = {0, 0};
                // Only products with MVA get ST; regime 1 fills porc[0] and regime 2 fills
                // porc[1]. Example: a price of 50 with ValorSt 6 stores 12 percent.
                if (t.IvaSt > 0) {
                    for (int regime : {1, 2}) {
                        CalculoStUnicaParams s;
                        // The origin is fixed as SC; the destination is the row's own state, not
                        // the list's uf.
                        s.EstadoOrigem = QStringLiteral("SC");
                        s.EstadoDestino = t.Estado;
                        s.CodigoProduto = t.Codigo;
                        s.CodigoCliente = fonte->clienteTributacao(regime);
                        s.Filial = TFilial::tfMatriz;
                        s.vlProdutos = v;
                        s.TipoMovimento = TTipoMovimento::tmSaida;
                        const CalculoStUnicaResult r = st->CalculoStUnica(s);
                        // A failed or zero ST leaves that rate at 0.
                        if (r.Resultado && r.ValorSt > 0)
                            porc[regime - 1] = r.ValorSt * 100 / v;
                    }
                }
                // Written once per level, keyed by the work row's id.
                fonte->gravaNivel(t.id, n, v, porc[0], porc[1]);
            }
            if (gauge)
                gauge->posicao(int(k + 1));
            if (repinta)
                repinta();
        }
    } catch (...) {
        // What was computed before the stop is kept, as the row-by-row updates keep it.
        fonte->terminaPrecos();
        // Rethrown after the flush so the caller still sees the stop.
        throw;
    }
    fonte->terminaPrecos();
    // Only the in-memory mode fills Linhas, in id order, which is the list's order rather than the
    // pricing order.
    if (memoria)
        for (qsizetype i = 0; i < memoria->quantidade(); ++i)
            Linhas.append(memoria->linha(i));
}
