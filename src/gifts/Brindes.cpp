/*
 * Keeps a representative's gift projections on the back-office database. Typed entries are
 * checked, inserted only into the open period, and deleted only while their status is 1. The
 * balance runs in one transaction: it clears the working rows, gathers projected, used and
 * portfolio sums by one grouped query or three queries per gift, writes rows with saldo = qt -
 * venda - carteira, and reads the projection. passo counts each statement against m_total for the
 * progress callback, and projecao is replaced only after commit.
 */
#include "Brindes.h"

#include "Texto.h"
#include "UdmE.h"

#include <QStringList>

#include <cmath>

// Concatenates the digits: 2027 and 1 give "20271", read as 20271, while 2027 and 12 give 202712.
int Periodo(int ano, int mes) { return (QString::number(ano) + QString::number(mes)).toInt(); }

// Each text is trimmed and read as a number, so "01" counts as 1 and gives the same period as "1".
int Periodo(const QString& ano, const QString& mes) { return Periodo(ano.trimmed().toInt(), mes.trimmed().toInt()); }

// Accepts five or six digits, taking the first four as the year and the rest as the month. For
// example, 202712 gives {2027, 12}. Both 202713 (month 13) and 202701 (six digits with a month
// below 10) give {0, 0}.
AnoMes AnoMesDoPeriodo(int periodo)
{
    const QString texto = QString::number(periodo);
    if (texto.size() < 5 || texto.size() > 6)
        return {};
    const int mes = texto.mid(4).toInt();
    if (mes < 1 || mes > 12 || (texto.size() == 6 && mes < 10))
        return {};
    return {texto.left(4).toInt(), mes};
}

TVerificacao ValidaBrinde(const EntradaBrinde& e)
{
    if (e.ano.trimmed().isEmpty())
        return {QStringLiteral("Ano não foi selecionado"), QStringLiteral("EdAno")};
    // A code typed but never looked up (or not a gift) has no name: nothing to register.
    if (e.codigo.trimmed().isEmpty() || e.produto.trimmed().isEmpty())
        return {QStringLiteral("Brinde não carregado"), QStringLiteral("EdCodigo")};
    if (e.quantidade.trimmed().isEmpty())
        return {QStringLiteral("Quantidade não foi digitada"), QStringLiteral("EdQuantidade")};
    bool numero = false;
    // Only a whole number above zero passes: "0", "-3" and "abc" are all refused, and text that
    // fails to parse reads as 0.
    if (e.quantidade.trimmed().toInt(&numero) <= 0 || !numero)
        return {QStringLiteral("Quantidade inválida"), QStringLiteral("EdQuantidade")};
    return {};
}

// ---------------------------------------------------------------- statements

const QString TBrindes::sqlGravados =
    QStringLiteral("select * from ViewProjetaCompraBrindeRep where CodigoRep = :i and Periodo = :p");

const QString TBrindes::sqlBrindePorCodigo = QStringLiteral(
    "SELECT a.ID, a.Produto, a.ID_Tipo FROM viewCadastroProduto a WHERE id_tipo = 12 AND a.Ativo = 'Sim' and a.id = :i");

// Same columns, matched by upper-cased name against the pattern bound to :i.
const QString TBrindes::sqlBrindesPorNome =
    QStringLiteral("SELECT a.ID, a.Produto, a.ID_Tipo FROM viewCadastroProduto a WHERE id_tipo = 12 AND a.Ativo = "
                   "'Sim' and upper(produto) like :i");

// The open period is the first row of PeridoLiberaBrinde; checked in the insert itself so
// that a period closed meanwhile stores nothing.
const QString TBrindes::sqlRegistra = QStringLiteral(
    "INSERT INTO ProjetaCompraBrindeRep (Periodo, fk_produto_id, Qt, fk_PessoaRepresentante_id) "
    "SELECT :p, :g, :q, :r FROM (SELECT periodo FROM PeridoLiberaBrinde ORDER BY id LIMIT 1) l WHERE l.periodo = :p");

// Only the representative's own row, and only while head office has not processed it.
const QString TBrindes::sqlExclui = QStringLiteral(
    "delete from ProjetaCompraBrindeRep where id = :id AND fk_PessoaRepresentante_id = :r AND "
    "fk_StatusProjecaoBrinde_id = 1");

// Every active gift with its projected, used and portfolio sums, one row each.
const QString TBrindes::sqlSomas = QStringLiteral(
    "SELECT a.ID, IFNULL(p.qt, 0) AS qt, IFNULL(v.quantidade, 0) AS venda, IFNULL(c.quantidade, 0) AS carteira "
    "FROM viewCadastroProduto a "
    "LEFT JOIN (SELECT fk_produto_id, SUM(qt) AS qt FROM ProjetaCompraBrindeRep "
    "WHERE Periodo = :p AND fk_PessoaRepresentante_id = :r GROUP BY fk_produto_id) p ON p.fk_produto_id = a.ID "
    "LEFT JOIN (SELECT idProduto, SUM(quantidade) AS quantidade FROM ViewCalProjetaCompraBrindeRep "
    "WHERE IdRep = :r AND DATA = :p GROUP BY idProduto) v ON v.idProduto = a.ID "
    "LEFT JOIN (SELECT fk_produto_id, SUM(quantidade) AS quantidade FROM ViewProdutoCarteira "
    "WHERE fk_pessoaRepresentante_id = :r GROUP BY fk_produto_id) c ON c.fk_produto_id = a.ID "
    "WHERE a.id_tipo = 12 AND a.Ativo = 'Sim'");

const QString TBrindes::sqlLimpaCalculo =
    QStringLiteral("delete from CalculaProjetaCompraBrindeRep where fk_pessoaRepresentante_id = :r");

// Followed by one "(...)" group per gift.
const QString TBrindes::sqlInsereCalculo = QStringLiteral(
    "INSERT INTO CalculaProjetaCompraBrindeRep (Periodo, fk_produto_id, Qt, Venda, Carteira, Saldo, "
    "fk_pessoaRepresentante_id) VALUES ");

const QString TBrindes::sqlProjecao = QStringLiteral(
    "select Periodo, fk_pessoaRepresentante_id AS IdRep, nomerepresentante AS Represetante, fk_produto_id AS Codigo, "
    "Produto, QT, Carteira, Venda,  Saldo FROM ViewCalculaProjetaCompraBrindeRep where periodo = :p and "
    "fk_pessoaRepresentante_id = :r and (qt > 0 or venda > 0 or carteira > 0) ");

const QString TBrindes::sqlProjetadoDoBrinde = QStringLiteral(
    "SELECT  SUM(qt) AS qt FROM ProjetaCompraBrindeRep a WHERE a.Periodo = :p AND a.fk_produto_id = :i AND "
    "a.fk_PessoaRepresentante_id = :r");
const QString TBrindes::sqlUsadoDoBrinde = QStringLiteral(
    "SELECT SUM(quantidade)AS quantidade FROM ViewCalProjetaCompraBrindeRep a WHERE a.IdRep = :r and a.idProduto = "
    ":i and DATA = :d");
const QString TBrindes::sqlCarteiraDoBrinde = QStringLiteral(
    "select sum(quantidade)as quantidade from ViewProdutoCarteira where fk_produto_id = :i and "
    "fk_pessoaRepresentante_id = :r");

// ---------------------------------------------------------------- operations

namespace {
// Sums of quantities are rounded to whole units before the balance is taken, as the
// integer columns of the working table would store them.
int inteiro(const QVariant& soma) { return int(std::llround(soma.toDouble())); }

// Three native error codes count as a clash with a concurrent computation;
// ConsultaBrindesRealizados rethrows any other error.
bool conflitoConcorrente(const DbError& e)
{
    const int c = e.nativeCode();
    return c == 1213 || c == 1205 || c == 1062;
}
}  // namespace

// Both queries read through the same connection the statements use.
TBrindes::TBrindes(Database& db, int representante) : m_db(db), m_rep(representante)
{
    gravados.Connection = &db;
    produtos.Connection = &db;
}

void TBrindes::ConsultaBrindesGravados(int periodo) { gravados.Abre(m_db, sqlGravados, {{"i", m_rep}, {"p", periodo}}); }

// Counts the rows. Exactly one row yields its Produto column; none or several yield an empty name.
QString TBrindes::ConsultaProdutoBrinde(int codigo)
{
    QSqlQuery q = m_db.query(sqlBrindePorCodigo, {{"i", codigo}});
    QString nome;
    int linhas = 0;
    while (q.next()) {
        nome = q.value(1).toString();
        ++linhas;
    }
    return linhas == 1 ? nome : QString();
}

void TBrindes::ConsultaProdutoBrinde(const QString& nome)
{
    produtos.Abre(m_db, sqlBrindesPorNome, {{"i", PadraoContem(nome)}});
}

// The insert selects its values only when :p equals the first period of PeridoLiberaBrinde. A
// closed period therefore affects 0 rows, and the function returns before commit. On success, the
// period's registered rows are reloaded.
bool TBrindes::GravarBrindes(int periodo, int produto, int quantidade)
{
    {
        Transaction t(m_db);
        const int linhas =
            m_db.execute(sqlRegistra, {{"p", periodo}, {"g", produto}, {"q", quantidade}, {"r", m_rep}});
        if (linhas == 0)
            return false;
        t.commit();
    }
    ConsultaBrindesGravados(periodo);
    return true;
}

bool TBrindes::ExcluiBrinde(int id)
{
    // True when a row was deleted. A row of another representative, or one no longer at status 1,
    // leaves 0 rows affected.
    return m_db.execute(sqlExclui, {{"id", id}, {"r", m_rep}}) > 0;
}

// One grouped query gives every active gift with its three sums, 0 where a join found nothing;
// each sum is rounded, so 2.5 becomes 3.
QVector<LinhaSaldoBrinde> TBrindes::SomasBrindes(int periodo)
{
    QSqlQuery q = m_db.query(sqlSomas, {{"p", periodo}, {"r", m_rep}});
    QVector<LinhaSaldoBrinde> linhas;
    while (q.next())
        linhas.append({q.value(0).toInt(), inteiro(q.value(1)), inteiro(q.value(2)), inteiro(q.value(3))});
    return linhas;
}

QVector<LinhaSaldoBrinde> TBrindes::somasPorBrinde(int periodo)
{
    QVector<int> brindes;
    {
        // The name pattern "%%" lists the active gifts to visit.
        QSqlQuery q = m_db.query(sqlBrindesPorNome, {{"i", QStringLiteral("%%")}});
        while (q.next())
            brindes.append(q.value(0).toInt());
    }
    // this read, four statements per gift, then projection and commit
    m_total = m_feitos + 4 * int(brindes.size()) + 3;
    passo();
    QVector<LinhaSaldoBrinde> linhas;
    for (const int g : brindes) {
        LinhaSaldoBrinde l{g};
        l.qt = inteiro(m_db.scalar(sqlProjetadoDoBrinde, {{"p", periodo}, {"i", g}, {"r", m_rep}}));
        passo();
        l.venda = inteiro(m_db.scalar(sqlUsadoDoBrinde, {{"r", m_rep}, {"i", g}, {"d", periodo}}));
        passo();
        l.carteira = inteiro(m_db.scalar(sqlCarteiraDoBrinde, {{"i", g}, {"r", m_rep}}));
        passo();
        linhas.append(l);
    }
    return linhas;
}

void TBrindes::passo()
{
    // Counts one statement and reports it when a callback is set.
    ++m_feitos;
    if (progresso)
        progresso(m_feitos, m_total);
}

// All rows go into one multi-row VALUES insert, with values formatted as integers; for example, qt
// 10, venda 3 and carteira 2 store saldo 5. An empty list sends nothing and takes no step.
void TBrindes::reescreve(int periodo, const QVector<LinhaSaldoBrinde>& linhas)
{
    QStringList valores;
    for (const LinhaSaldoBrinde& l : linhas)
        valores << QStringLiteral("(%1, %2, %3, %4, %5, %6, %7)")
                       .arg(periodo)
                       .arg(l.produto)
                       .arg(l.qt)
                       .arg(l.venda)
                       .arg(l.carteira)
                       .arg(l.saldo())
                       .arg(m_rep);
    if (!valores.isEmpty()) {
        m_db.execute(sqlInsereCalculo + valores.join(QStringLiteral(", ")));
        passo();
    }
}

void TBrindes::ConsultaProjecao(int periodo, Query& destino)
{
    destino.Abre(m_db, sqlProjecao, {{"p", periodo}, {"r", m_rep}});
}

// m_feitos restarts at 0, so each run, a retry included, counts from the beginning.
void TBrindes::calcula(int periodo, bool porBrinde)
{
    m_feitos = 0;
    Query nova;
    {
        QVector<LinhaSaldoBrinde> linhas;
        Transaction t(m_db);
        passo();
        if (porBrinde) {
            // the reference writes one row per gift as it goes
            m_db.execute(sqlLimpaCalculo, {{"r", m_rep}});
            passo();
            linhas = somasPorBrinde(periodo);
            // Each gift is inserted by its own statement, one step each.
            for (const LinhaSaldoBrinde& l : linhas)
                reescreve(periodo, {l});
        } else {
            // read before writing: the grouped read takes no locks, the rewrite is short
            linhas = SomasBrindes(periodo);
            // Grouped steps are begin, read, clear, insert, projection and commit, 6 in all. With
            // no gifts the insert is skipped, leaving 5.
            m_total = linhas.isEmpty() ? 5 : 6;
            passo();
            m_db.execute(sqlLimpaCalculo, {{"r", m_rep}});
            passo();
            reescreve(periodo, linhas);
        }
        ConsultaProjecao(periodo, nova);
        passo();
        t.commit();
        passo();
    }
    // shown only once committed: a failure keeps the balance of before
    projecao.Close();
    projecao.Definition.clear();
    projecao.Records.clear();
    // Field definitions and every cell of the new result are copied into projecao, which is then
    // reopened.
    for (int f = 0; f < nova.FieldCount(); ++f)
        projecao.Definition << nova.Field(f);
    for (int r = 0; r < nova.RecordCount(); ++r) {
        QVector<QVariant> linha;
        for (int f = 0; f < nova.FieldCount(); ++f)
            linha << nova.Value(r, f);
        projecao.Records << linha;
    }
    projecao.Open();
}

void TBrindes::ConsultaBrindesRealizados(int periodo)
{
    // The grouped run's count is set before the first step, so that step already reports against a
    // total.
    m_total = 6;
    try {
        calcula(periodo, false);
    } catch (const DbError& e) {
        // two computations at once (even of two representatives) can meet in the gap
        // locks or, with the unique key, on the same row: the loser runs again
        if (!conflitoConcorrente(e))
            throw;
        // There is only one retry; a second conflict propagates.
        calcula(periodo, false);
    }
}

void TBrindes::ConsultaBrindesRealizadosPorBrinde(int periodo)
{
    // The total is unknown until the gift list is read; somasPorBrinde sets it then.
    m_total = 0;
    calcula(periodo, true);
}

// Throws ErroTexto carrying GaranteSistema's message when the module cannot be put on vsErpVortan.
void GaranteErp(Tdme& modulo)
{
    QString msg;
    if (!modulo.GaranteSistema(TVerSistema::vsErpVortan, msg))
        throw ErroTexto(msg);
}
