/*
 * Implements the two order contexts that answer pricing's questions about one price list and one
 * customer. ContextoDireto sends one parameterized statement through Database for each call.
 * ContextoCarregado reads the list's rows and the customer's row in its constructor, then answers
 * by filtering m_linhas in memory and hands tax lookups to LoadedLookups. PorcAcrescimoRegistro
 * reads the same column for both contexts. In ContextoCarregado, exigeTabela and registro throw
 * std::logic_error when a call names a list or customer other than the ones it loaded.
 */
#include "ContextoPedido.h"

#include "Database.h"

#include <QSqlQuery>

#include <stdexcept>

namespace {
// Each row also carries `proximo`, the product code of the next row of the same list by sequencia
// (LIMIT 0,1 takes only the first one after it), NULL for the last row.
const QString kSqlProduto = QStringLiteral(
    "SELECT a.*, (SELECT b.codigo_produto FROM tabela b WHERE b.id = a.id AND b.sequencia > a.sequencia ORDER BY "
    "sequencia LIMIT 0,1) AS proximo FROM tabela a WHERE a.id = :i AND a.codigo_produto = :p");
const QString kSqlLinhaPorCod = QStringLiteral("select * from tabela where cod = :i");
// Looks a product up by its position sequenciatabela inside list :i.
const QString kSqlSequencia =
    QStringLiteral("SELECT a.codigo_produto FROM tabela a WHERE a.sequenciatabela = :c AND a.id = :i");
const QString kSqlNiveis = QStringLiteral(
    "SELECT a.l1, a.l2, a.l3, a.l4, a.c1, a.c2, a.c3, a.c4 FROM tabela a WHERE a.codigo_produto = :i AND a.id = :t");
// The first row of the product by its key, active or not.
const QString kSqlLiberaVerba = QStringLiteral(
    "SELECT a.libera_calculo_verba FROM tabela a WHERE a.id = :t AND a.codigo_produto = :i ORDER BY a.cod LIMIT 1");
// Shared by porcAcrescimo, porcDescontoFrete and ContextoCarregado's constructor, so both contexts
// read the same customer row.
const QString kSqlCliente = QStringLiteral("select * from cliente where id = :i");
// The CASE folds every value into 1 or 2, so tributacao() only has to compare with 1.
const QString kSqlTributacao = QStringLiteral(
    "SELECT a.id, (CASE WHEN tributacao = 1 THEN 1 ELSE 2 END)AS tributacao FROM cliente a WHERE a.id = :x ");
const QString kSqlCETributacao = QStringLiteral("SELECT * FROM ClienteCETributacao WHERE CodigoCliente = :i");
// Ordered by sequenciaTabela then cod, so m_linhas keeps list order and every "first match" search
// in ContextoCarregado follows it.
const QString kSqlTabela = QStringLiteral("select * from tabela where id = :i order by sequenciaTabela, cod");
}  // namespace

// A null value, as in ContextoCarregado's blanked record, converts to 0.
double PorcAcrescimoRegistro(const QSqlRecord& r) { return r.value("PorcAcrescimo").toDouble(); }

// When existe is false there is no customer row, and the result is ttSimples, as
// ContextoDireto::tributacao returns when its query finds nothing.
TTributacao TributacaoRegistro(const QSqlRecord& r, bool existe)
{
    // The server compares the text column as a number: "1", " 1" and "1.0" are normal.
    if (!existe)
        return TTributacao::ttSimples;
    const QVariant v = r.value("tributacao");
    bool ok = false;
    // Example: "1.0" parses to 1 and gives ttNormal; "2", "" or "abc" (ok false) give ttSimples.
    const double n = v.toString().trimmed().toDouble(&ok);
    return ok && n == 1 ? TTributacao::ttNormal : TTributacao::ttSimples;
}

double RetPorcDescontoFrete(ContextoPedido& contexto, bool entregaDireta, qint64 cliente)
{
    // Without direct delivery the database is not touched at all.
    if (!entregaDireta)
        return 0;
    try {
        return contexto.porcDescontoFrete(cliente);
    } catch (const DbError&) {
        return 0;
    }
}

QList<TabelaPrecoRow> ContextoDireto::linhasProduto(int tabela, qint64 produto)
{
    return LinhasDaConsulta(m_db.query(kSqlProduto, {{"i", tabela}, {"p", produto}}));
}

QList<TabelaPrecoRow> ContextoDireto::linhasAtivas(int tabela, qint64 produto)
{
    return LinhasProdutoTabela(m_db, tabela, produto);
}

QList<TabelaPrecoRow> ContextoDireto::linhaPorCod(qint64 cod) { return LinhasDaConsulta(m_db.query(kSqlLinhaPorCod, {{"i", cod}})); }

qint64 ContextoDireto::produtoNaSequencia(int tabela, int sequencia)
{
    return m_db.scalar(kSqlSequencia, {{"c", sequencia}, {"i", tabela}}).toLongLong();
}

void ContextoDireto::niveisProduto(int tabela, qint64 produto) { m_db.query(kSqlNiveis, {{"i", produto}, {"t", tabela}}); }

int ContextoDireto::liberaCalculoVerba(int tabela, qint64 produto)
{
    return m_db.scalar(kSqlLiberaVerba, {{"t", tabela}, {"i", produto}}).toInt();
}

double ContextoDireto::mvaProduto(qint64 produto, const QString& uf)
{
    // Only the first MVA entry counts; 0 when the product has none for that state.
    const QList<double> mva = MvasProduto(m_db, produto, uf);
    return mva.isEmpty() ? 0 : mva.first();
}

double ContextoDireto::porcAcrescimo(qint64 cliente)
{
    QSqlQuery q = m_db.query(kSqlCliente, {{"i", cliente}});
    // No customer row gives 0, the same as the nulled record ContextoCarregado keeps for a missing
    // customer.
    return q.next() ? PorcAcrescimoRegistro(q.record()) : 0;
}

double ContextoDireto::porcDescontoFrete(qint64 cliente)
{
    QSqlQuery q = m_db.query(kSqlCliente, {{"i", cliente}});
    return q.next() ? q.value("porc_desc_frete").toDouble() : 0;
}

TTributacao ContextoDireto::tributacao(qint64 cliente)
{
    QSqlQuery q = m_db.query(kSqlTributacao, {{"x", cliente}});
    if (!q.next())
        return TTributacao::ttSimples;
    return q.value("tributacao").toInt() == 1 ? TTributacao::ttNormal : TTributacao::ttSimples;
}

TCliCondEspecialTributacao ContextoDireto::condicaoEspecial(qint64 cliente)
{
    // Counts the rows: exactly one gives tccetSim; zero, two or more give tccetNao.
    QSqlQuery q = m_db.query(kSqlCETributacao, {{"i", cliente}});
    int n = 0;
    while (q.next())
        ++n;
    return n == 1 ? TCliCondEspecialTributacao::tccetSim : TCliCondEspecialTributacao::tccetNao;
}

// Runs the list query first, then the customer query, then hands the customer and the list's
// distinct products to LoadedLookups, which loads the tax data for just those.
ContextoCarregado::ContextoCarregado(Database& db, int tabela, qint64 cliente) : m_tabela(tabela), m_cliente(cliente)
{
    m_linhas = LinhasDaConsulta(db.query(kSqlTabela, {{"i", tabela}}));
    QSqlQuery q = db.query(kSqlCliente, {{"i", cliente}});
    // With no customer row, record() still keeps the field names; nulling every field makes each
    // value read as null, so porcAcrescimo and porcDescontoFrete return 0.
    m_clienteExiste = q.next();
    m_registro = q.record();
    if (!m_clienteExiste)
        for (int i = 0; i < m_registro.count(); ++i)
            m_registro.setNull(i);
    // Distinct product codes in first-seen list order; a product with several rows is passed once.
    QList<qint64> produtos;
    for (const TabelaPrecoRow& r : std::as_const(m_linhas))
        if (!produtos.contains(r.codigo_produto))
            produtos.append(r.codigo_produto);
    m_lookups = std::make_unique<LoadedLookups>(db, QList<qint64>{cliente}, produtos);
}

// Guards the list-keyed queries; linhaPorCod does not call it, because cod alone picks the row.
void ContextoCarregado::exigeTabela(int tabela) const
{
    if (tabela != m_tabela)
        throw std::logic_error("order context asked about another price list");
}

QSqlRecord ContextoCarregado::registro(qint64 cliente) const
{
    // Throws rather than answering with the loaded customer's data for another customer.
    if (cliente != m_cliente)
        throw std::logic_error("order context asked about another customer");
    return m_registro;
}

QList<TabelaPrecoRow> ContextoCarregado::linhasProduto(int tabela, qint64 produto)
{
    // Rows are returned in list order, inactive ones included.
    exigeTabela(tabela);
    QList<TabelaPrecoRow> out;
    for (const TabelaPrecoRow& r : std::as_const(m_linhas))
        if (r.codigo_produto == produto)
            out.append(r);
    return out;
}

QList<TabelaPrecoRow> ContextoCarregado::linhasAtivas(int tabela, qint64 produto)
{
    QList<TabelaPrecoRow> out = linhasProduto(tabela, produto);
    // Only ativo == 1 survives; 0 or any other value is dropped.
    out.removeIf([](const TabelaPrecoRow& r) { return r.ativo != 1; });
    return out;
}

QList<TabelaPrecoRow> ContextoCarregado::linhaPorCod(qint64 cod)
{
    // Returns at most one row, the first in list order with that cod.
    for (const TabelaPrecoRow& r : std::as_const(m_linhas))
        if (r.cod == cod)
            return {r};
    return {};
}

qint64 ContextoCarregado::produtoNaSequencia(int tabela, int sequencia)
{
    exigeTabela(tabela);
    for (const TabelaPrecoRow& r : std::as_const(m_linhas))
        if (r.sequenciaTabela == sequencia)
            return r.codigo_produto;
    return 0;
}

int ContextoCarregado::liberaCalculoVerba(int tabela, qint64 produto)
{
    // Mirrors ORDER BY a.cod LIMIT 1: for rows with cod 12 and 7 the value of row 7 is returned; 0
    // when the product is not in the list.
    const QList<TabelaPrecoRow> rows = linhasProduto(tabela, produto);
    const TabelaPrecoRow* primeira = nullptr;
    for (const TabelaPrecoRow& r : rows)
        if (!primeira || r.cod < primeira->cod)
            primeira = &r;
    return primeira ? primeira->libera_calculo_verba : 0;
}

double ContextoCarregado::mvaProduto(qint64 produto, const QString& uf)
{
    const QList<MvaRow> rows = m_lookups->mva(produto, uf);
    // Only the first entry's iva counts; 0 when there is none.
    return rows.isEmpty() ? 0 : rows.first().iva;
}

double ContextoCarregado::porcAcrescimo(qint64 cliente) { return PorcAcrescimoRegistro(registro(cliente)); }

double ContextoCarregado::porcDescontoFrete(qint64 cliente) { return registro(cliente).value("porc_desc_frete").toDouble(); }

TTributacao ContextoCarregado::tributacao(qint64 cliente)
{
    // m_clienteExiste makes a missing customer give ttSimples instead of reading nulls.
    return TributacaoRegistro(registro(cliente), m_clienteExiste);
}

TCliCondEspecialTributacao ContextoCarregado::condicaoEspecial(qint64 cliente)
{
    // Exactly one row gives tccetSim, as ContextoDireto's count does.
    return m_lookups->condicaoEspecial(cliente).size() == 1 ? TCliCondEspecialTributacao::tccetSim
                                                             : TCliCondEspecialTributacao::tccetNao;
}
