/*
 * Keeps an order's working items, gifts and exchanges in the server tables temp_itens_pedido,
 * temp_brinde and temp_troca, filtered by the representative's code. Each TabelasTrabalho write
 * becomes one SQL statement run through Database. The three Query members only read and display
 * rows, and writes do not refresh them; abreItens, abreBrindes and abreTrocas read them again.
 * Bulk discount and budget updates go out as a single UPDATE joined to a derived table of bound
 * rows, and weight and volume are summed on the server.
 */
#include "TabelasTrabalho.h"

#include "Database.h"
#include "Formato.h"
#include "ItensTemp.h"
#include "Messages.h"
#include "SqlPedido.h"

#include <QSqlQuery>

namespace {
// LeTempItensPedido uses this same statement, so rows read there and handed to recebeItens have
// the same columns and order as abreItens.
const QString kSqlItens = QStringLiteral("select * from temp_itens_pedido where id_representante = :i order by id");
// VERBA, ALIC_CREDITO_ICMS, p_DESC_PEDIDO, MARKUP and LUCRO are written as a literal 0. Every
// other column is bound in insereItem, where :nivel carries CODIGO_ITEM_TABELA and :libera carries
// LIBERTA_CALCULO_VERBA.
const QString kSqlInsere = QStringLiteral(
    "insert into temp_itens_pedido (CODIGO, PRODUTO, Classificao_Fiscal, UN, QUANTIDADE, VALOR, VERBA, CUSTO_FIXO, "
    "P_COMISSAO, CUSTO, ICMS, PercRedBCIcms, ALIC_CREDITO_ICMS, BasePisCofins, IPI, VLIPI, PIS, COFINS, IR, CSLL, "
    "FRETE, PROMOTOR, P_COMISSAO_SUBORDINADA, P_DESC_BOLETO, p_DESC_PEDIDO, P_LUCRO, MARKUP, LUCRO, JUROS, "
    "ID_REPRESENTANTE, BONIFICADO, CODIGO_TABELA, CODIGO_ITEM_TABELA, LIBERTA_CALCULO_VERBA, FAMILIA, "
    "VLSubTributaria, UsaTTD) values (:codigo, :produto, :classificacao, :un, :quantidade, :valor, 0, :custo_fixo, "
    ":p_comissao, :custo, :icms, :redbc, 0, :basepiscofins, :ipi, :vlipi, :pis, :cofins, :ir, :csll, :frete, "
    ":promotor, :subordinada, :boleto, 0, :p_lucro, 0, 0, :juros, :rep, :bonificado, :tabela, :nivel, :libera, "
    ":familia, :st, :ttd)");
const QString kSqlVerba = QStringLiteral("update temp_itens_pedido set verba = :v where id = :i");
const QString kSqlExclui = QStringLiteral("delete from temp_itens_pedido where id = :i");
const QString kSqlMarca = QStringLiteral("update temp_itens_pedido set BONIFICADO = :b where id = :i");
const QString kSqlPesoVolume = QStringLiteral(
    "SELECT SUM(a.QUANTIDADE * b.peso)AS Peso, SUM(a.QUANTIDADE * b.Volume)AS volume FROM temp_itens_pedido a \n"
    "INNER JOIN Produto b ON b.Codigo = a.CODIGO\n"
    "WHERE a.ID_REPRESENTANTE = :i");
// The rows of one multi-row UPDATE: "+ 0e0" keeps every value a DOUBLE across the union.
const QString kSqlLinhaDesconto =
    QStringLiteral("SELECT :i%1 AS id, :d%1 + 0e0 AS desconto, :b%1 + 0e0 AS base, :s%1 + 0e0 AS st, :v%1 + 0e0 AS vlipi");
// %1 is the UNION ALL of kSqlLinhaDesconto selects. The list must not be empty, because with no
// selects the derived table would be "()". Rows whose id matches no working item change nothing.
const QString kSqlDescontos = QStringLiteral(
    "UPDATE temp_itens_pedido t JOIN (%1) v ON v.id = t.id SET t.DESCONTO = v.desconto, t.BasePisCofins = v.base, "
    "t.VLSubTributaria = v.st, t.VLIPI = v.vlipi");
const QString kSqlLinhaVerba = QStringLiteral("SELECT :i%1 AS id, :v%1 + 0e0 AS verba");
// Same shape as kSqlDescontos, setting only VERBA, with kSqlLinhaVerba rows as %1.
const QString kSqlVerbas = QStringLiteral("UPDATE temp_itens_pedido t JOIN (%1) v ON v.id = t.id SET t.VERBA = v.verba");

const QString kSqlBrindes = QStringLiteral("select * from temp_brinde where id_rep = :i order by id");
const QString kSqlInsereBrinde = QStringLiteral(
    "insert into temp_brinde (id_rep, codigo_produto, produto, quantidade, valor, UsaTTD) "
    "values (:rep, :codigo, :produto, :quantidade, :valor, 0)");
const QString kSqlExcluiBrinde = QStringLiteral("delete from temp_brinde where id = :i");
// There is no ORDER BY, so exchanges come in whatever order the server returns them.
const QString kSqlTrocas = QStringLiteral("select * from temp_troca where id_representante = :i");
const QString kSqlInsereTroca = QStringLiteral(
    "insert into temp_troca (codigo, produto, motivo, quantidade, id_representante) "
    "values (:codigo, :produto, :motivo, :quantidade, :rep)");
const QString kSqlExcluiTroca = QStringLiteral("delete from temp_troca where id = :i");

class TabelasServidor : public TabelasTrabalho {
public:
    // Only the connection, the statement text and the display settings are set here. No rows are
    // read until an abre method or recebeItens runs.
    TabelasServidor(Database& db, int codigoRep) : m_db(db), m_rep(codigoRep)
    {
        m_itens.Connection = &db;
        m_itens.SetText(kSqlItens);
        for (const QString& campo : ColunasMascaradasItens())
            m_itens.SetDisplayFormat(campo, kMascaraDuasCasas);
        // Grid captions for three of the item columns.
        m_itens.SetDisplayLabel(QStringLiteral("BONIFICADO"), QStringLiteral("BONIF."));
        m_itens.SetDisplayLabel(QStringLiteral("PercRedBCIcms"), QStringLiteral("Perc.Red.BCIcms"));
        m_itens.SetDisplayLabel(QStringLiteral("IPI"), QStringLiteral("AL. IPI"));
        m_brindes.Connection = &db;
        m_brindes.SetText(kSqlBrindes);
        // the price as the gift price box shows it
        m_brindes.SetDisplayFormat(QStringLiteral("valor"), kMascaraDuasCasas);
        m_trocas.Connection = &db;
        m_trocas.SetText(kSqlTrocas);
        m_trocas.SetDisplayLabel(QStringLiteral("codigo"), QString::fromUtf8("Código"));
    }

    bool escreve() const override { return true; }
    DataSet& itens() override { return m_itens; }
    DataSet& brindes() override { return m_brindes; }
    DataSet& trocas() override { return m_trocas; }

    void limpa() override
    {
        const SqlParams rep{{"i", m_rep}};
        m_db.execute(SqlPedido::kLimpaItens, rep);
        m_db.execute(SqlPedido::kLimpaTrocas, rep);
        m_db.execute(SqlPedido::kLimpaBrindes, rep);
        // Closing the item dataset leaves no stale rows in its grid. The gift and exchange
        // datasets stay as they were until they are reopened.
        m_itens.Close();
    }

    bool abreItens() override
    {
        // At most two attempts. Each DbError is shown to the user, and after the second failure
        // the method returns false instead of throwing.
        for (int tentativa = 0; tentativa < 2; ++tentativa) {
            try {
                m_itens.Abre(m_db, kSqlItens, {{"i", m_rep}});
                return true;
            } catch (const DbError& e) {
                Mensagem(QStringLiteral("Erro CarregaTempItensPedido ") + e.text());
            }
        }
        return false;
    }

    void abreBrindes() override
    {
        // Also at most two attempts, but silent: the first DbError is swallowed and the second is
        // rethrown to the caller.
        for (int tentativa = 0; tentativa < 2; ++tentativa) {
            try {
                m_brindes.Abre(m_db, kSqlBrindes, {{"i", m_rep}});
                return;
            } catch (const DbError&) {
                if (tentativa == 1)
                    throw;
            }
        }
    }

    // A single attempt, so any error reaches the caller.
    void abreTrocas() override { m_trocas.Abre(m_db, kSqlTrocas, {{"i", m_rep}}); }
    // Opens the item dataset on rows already read, for example by LeTempItensPedido, without
    // querying again.
    void recebeItens(ResultadoConsulta lidos) override { m_itens.AbreCom(std::move(lidos)); }

    qint64 insereItem(const ItemTemp& t) override
    {
        QSqlQuery q = m_db.query(kSqlInsere, {{"codigo", t.CODIGO},
                                              {"produto", t.PRODUTO},
                                              {"classificacao", t.Classificao_Fiscal},
                                              {"un", t.UN},
                                              {"quantidade", t.QUANTIDADE},
                                              {"valor", t.VALOR},
                                              {"custo_fixo", t.CUSTO_FIXO},
                                              {"p_comissao", t.P_COMISSAO},
                                              {"custo", t.CUSTO},
                                              {"icms", t.ICMS},
                                              {"redbc", t.PercRedBCIcms},
                                              {"basepiscofins", t.BasePisCofins},
                                              {"ipi", t.IPI},
                                              {"vlipi", t.VLIPI},
                                              {"pis", t.PIS},
                                              {"cofins", t.COFINS},
                                              {"ir", t.IR},
                                              {"csll", t.CSLL},
                                              {"frete", t.FRETE},
                                              {"promotor", t.PROMOTOR},
                                              {"subordinada", t.P_COMISSAO_SUBORDINADA},
                                              {"boleto", t.P_DESC_BOLETO},
                                              {"p_lucro", t.P_LUCRO},
                                              {"juros", t.JUROS},
                                              {"rep", m_rep},
                                              {"bonificado", t.BONIFICADO},
                                              {"tabela", t.CODIGO_TABELA},
                                              {"nivel", t.CODIGO_ITEM_TABELA},
                                              {"libera", t.LIBERTA_CALCULO_VERBA},
                                              {"familia", t.FAMILIA},
                                              {"st", t.VLSubTributaria},
                                              {"ttd", t.UsaTTD}});
        // The new row's id is the lastInsertId reported after the INSERT.
        return q.lastInsertId().toLongLong();
    }

    // Each of these three statements changes one row, chosen by id.
    void alteraVerba(qint64 id, double verba) override { m_db.execute(kSqlVerba, {{"v", verba}, {"i", id}}); }
    void excluiItem(qint64 id) override { m_db.execute(kSqlExclui, {{"i", id}}); }
    void marcaBonificado(qint64 id, const QString& marca) override
    {
        m_db.execute(kSqlMarca, {{"b", marca}, {"i", id}});
    }

    void gravaDescontos(const QList<DescontoItem>& ls) override
    {
        QStringList selects;
        SqlParams p;
        // For two discounts the derived table is "SELECT :i0 AS id, :d0 + 0e0 AS desconto, ...
        // UNION ALL SELECT :i1 ...". Keys i0, d0, b0, s0 and v0 are bound from ls[0], and i1 to v1
        // from ls[1]. A single statement then updates both rows.
        for (int n = 0; n < ls.size(); ++n) {
            const QString k = QString::number(n);
            selects.append(kSqlLinhaDesconto.arg(n));
            p.insert(QStringLiteral("i") + k, ls[n].id);
            p.insert(QStringLiteral("d") + k, ls[n].desconto);
            p.insert(QStringLiteral("b") + k, ls[n].basePisCofins);
            p.insert(QStringLiteral("s") + k, ls[n].st);
            p.insert(QStringLiteral("v") + k, ls[n].vlIpi);
        }
        m_db.execute(kSqlDescontos.arg(selects.join(QStringLiteral(" UNION ALL "))), p);
    }

    void gravaVerbas(const QList<QPair<qint64, double>>& verbas) override
    {
        QStringList selects;
        SqlParams p;
        // Same scheme as gravaDescontos, binding keys i0, v0, i1, v1 and so on from each pair's id
        // and budget.
        for (int n = 0; n < verbas.size(); ++n) {
            selects.append(kSqlLinhaVerba.arg(n));
            p.insert(QStringLiteral("i%1").arg(n), verbas[n].first);
            p.insert(QStringLiteral("v%1").arg(n), verbas[n].second);
        }
        m_db.execute(kSqlVerbas.arg(selects.join(QStringLiteral(" UNION ALL "))), p);
    }

    QPair<double, double> pesoVolume() override
    {
        QSqlQuery q = m_db.query(kSqlPesoVolume, {{"i", m_rep}});
        if (!q.next())
            return {0, 0};
        return {q.value(0).toDouble(), q.value(1).toDouble()};
    }

    // The caller's map is bound as given, so its keys must match the statement's placeholders.
    void insereBrinde(const SqlParams& valores) override { m_db.execute(kSqlInsereBrinde, valores); }
    void excluiBrinde(qint64 id) override { m_db.execute(kSqlExcluiBrinde, {{"i", id}}); }
    void insereTroca(const SqlParams& valores) override { m_db.execute(kSqlInsereTroca, valores); }
    void excluiTroca(qint64 id) override { m_db.execute(kSqlExcluiTroca, {{"i", id}}); }

private:
    Database& m_db;
    int m_rep;
    Query m_itens;
    Query m_brindes;
    Query m_trocas;
};
}  // namespace

// Reads the same rows that abreItens would show, into a result that recebeItens can open later.
ResultadoConsulta LeTempItensPedido(Database& db, int codigoRep) { return LeConsulta(db, kSqlItens, {{"i", codigoRep}}); }

std::unique_ptr<TabelasTrabalho> TabelasNoServidor(Database& db, int codigoRep)
{
    return std::make_unique<TabelasServidor>(db, codigoRep);
}
