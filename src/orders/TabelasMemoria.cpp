/*
 * Keeps an order's working items, gifts and exchanges as rows in memory, so typing and pricing an
 * order writes nothing to the database. TabelasMemoria passes each TabelasTrabalho call to one
 * LinhasMemoria per table. The first time a table's rows are opened or inserted, its LinhasMemoria
 * reads that table's column names and types with a query that returns no rows, and from then on it
 * numbers its own rows from 1. Inserts check the same product and bonus pair that the server's
 * unique key checks, and edits and deletes find their row by id. Weight and volume still come from
 * the server, which joins the bound row values to Produto.
 */
#include "TabelasTrabalho.h"

#include "Database.h"
#include "Formato.h"
#include "ItensTemp.h"

#include <QSqlQuery>

namespace {
// The condition is never true, so the query returns no rows and only its list of result fields is
// used, to learn the table's columns and their types.
const QString kSqlColunas = QStringLiteral("select * from %1 where 1 = 0");
// Weight and volume over items held in memory, given as bound rows.
const QString kSqlLinhaPeso = QStringLiteral("SELECT :c%1 AS CODIGO, :q%1 + 0e0 AS QUANTIDADE");
// %1 becomes one kSqlLinhaPeso select per row, joined by UNION ALL, and the server sums quantity
// times weight and quantity times volume over them. A row whose CODIGO has no match in Produto
// drops out of the inner join.
const QString kSqlPesoVolumeMemoria = QStringLiteral(
    "SELECT SUM(a.QUANTIDADE * b.peso)AS Peso, SUM(a.QUANTIDADE * b.Volume)AS volume FROM (%1) a \n"
    "INNER JOIN Produto b ON b.Codigo = a.CODIGO");

class TabelasMemoria : public TabelasTrabalho {
public:
    // The two-decimal grid mask is set on the item dataset here, before any column has been read
    // from the table.
    TabelasMemoria(Database& db, int codigoRep) : m_db(db), m_rep(codigoRep)
    {
        for (const QString& campo : ColunasMascaradasItens())
            m_itens.dados().SetDisplayFormat(campo, kMascaraDuasCasas);
    }

    // Always false, because these rows never reach the database.
    bool escreve() const override { return false; }
    DataSet& itens() override { return m_itens.dados(); }
    DataSet& brindes() override { return m_brindes.dados(); }
    DataSet& trocas() override { return m_trocas.dados(); }

    // Gifts and exchanges in memory begin empty with the order and are not opened here.
    void limpa() override
    {
        m_itens.limpa();
        // Reopening makes a bound grid show the emptied list. reabre restores the record position
        // only while it is in range, and with no rows it never is.
        m_itens.reabre();
    }

    bool abreItens() override
    {
        abre(m_itens, QStringLiteral("temp_itens_pedido"));
        // Always true. There are no retries here, unlike TabelasServidor::abreItens.
        return true;
    }
    void abreBrindes() override { abre(m_brindes, QStringLiteral("temp_brinde")); }
    void abreTrocas() override { abre(m_trocas, QStringLiteral("temp_troca")); }
    // Nothing is read elsewhere for rows that live here.
    void recebeItens(ResultadoConsulta) override {}

    qint64 insereItem(const ItemTemp& t) override
    {
        // The columns must be known before the duplicate scan, because both valor and insere look
        // up names in them.
        pronta(m_itens, QStringLiteral("temp_itens_pedido"));
        // The table's unique key, as the server would refuse the row.
        for (int r = 0; r < m_itens.linhas(); ++r)
            if (m_itens.valor(r, QStringLiteral("CODIGO")).toLongLong() == t.CODIGO &&
                m_itens.valor(r, QStringLiteral("BONIFICADO")).toString() == t.BONIFICADO)
                throw DbError(QStringLiteral("Duplicate entry '%1-%2-%3' for key 'ux_temp_itens_rep_produto_bonif'")
                                  .arg(m_rep)
                                  .arg(t.CODIGO)
                                  .arg(t.BONIFICADO),
                              1062);
        // ID_REPRESENTANTE comes from m_rep and not from the item. Every column not listed here
        // starts as 0 or empty text, and each listed value is converted to its column's type by
        // insere.
        return m_itens.insere({{"CODIGO", t.CODIGO},
                               {"PRODUTO", t.PRODUTO},
                               {"Classificao_Fiscal", t.Classificao_Fiscal},
                               {"UN", t.UN},
                               {"QUANTIDADE", t.QUANTIDADE},
                               {"VALOR", t.VALOR},
                               {"CUSTO_FIXO", t.CUSTO_FIXO},
                               {"P_COMISSAO", t.P_COMISSAO},
                               {"CUSTO", t.CUSTO},
                               {"ICMS", t.ICMS},
                               {"PercRedBCIcms", t.PercRedBCIcms},
                               {"BasePisCofins", t.BasePisCofins},
                               {"IPI", t.IPI},
                               {"VLIPI", t.VLIPI},
                               {"PIS", t.PIS},
                               {"COFINS", t.COFINS},
                               {"IR", t.IR},
                               {"CSLL", t.CSLL},
                               {"FRETE", t.FRETE},
                               {"PROMOTOR", t.PROMOTOR},
                               {"P_COMISSAO_SUBORDINADA", t.P_COMISSAO_SUBORDINADA},
                               {"P_DESC_BOLETO", t.P_DESC_BOLETO},
                               {"P_LUCRO", t.P_LUCRO},
                               {"JUROS", t.JUROS},
                               {"ID_REPRESENTANTE", m_rep},
                               {"BONIFICADO", t.BONIFICADO},
                               {"CODIGO_TABELA", t.CODIGO_TABELA},
                               {"CODIGO_ITEM_TABELA", t.CODIGO_ITEM_TABELA},
                               {"LIBERTA_CALCULO_VERBA", t.LIBERTA_CALCULO_VERBA},
                               {"FAMILIA", t.FAMILIA},
                               {"VLSubTributaria", t.VLSubTributaria},
                               {"UsaTTD", t.UsaTTD}});
    }

    // altera ignores an id that is not present, so a stale id changes nothing. exclui below
    // behaves the same way.
    void alteraVerba(qint64 id, double verba) override { m_itens.altera(id, {{"VERBA", verba}}); }
    void excluiItem(qint64 id) override { m_itens.exclui(id); }
    void marcaBonificado(qint64 id, const QString& marca) override { m_itens.altera(id, {{"BONIFICADO", marca}}); }

    void gravaDescontos(const QList<DescontoItem>& ls) override
    {
        // The rows are updated one at a time by id, and unknown ids are skipped. altera stores the
        // values as given, without the type conversion that insere applies.
        for (const DescontoItem& d : ls)
            m_itens.altera(d.id, {{"DESCONTO", d.desconto},
                                  {"BasePisCofins", d.basePisCofins},
                                  {"VLSubTributaria", d.st},
                                  {"VLIPI", d.vlIpi}});
    }

    void gravaVerbas(const QList<QPair<qint64, double>>& verbas) override
    {
        // This is the same update as alteraVerba, repeated for each pair.
        for (const auto& [id, verba] : verbas)
            m_itens.altera(id, {{"VERBA", verba}});
    }

    QPair<double, double> pesoVolume() override
    {
        // With no items the server is not asked at all, because joining zero selects would leave
        // the FROM clause as an empty "()".
        if (m_itens.linhas() == 0)
            return {0, 0};
        QStringList selects;
        SqlParams p;
        // For two rows the derived table is "SELECT :c0 AS CODIGO, :q0 + 0e0 AS QUANTIDADE UNION
        // ALL SELECT :c1 ..., :q1 + 0e0 ...", with c0 and q0 bound from row 0 and c1 and q1 from
        // row 1.
        for (int r = 0; r < m_itens.linhas(); ++r) {
            selects.append(kSqlLinhaPeso.arg(r));
            p.insert(QStringLiteral("c%1").arg(r), m_itens.valor(r, QStringLiteral("CODIGO")));
            p.insert(QStringLiteral("q%1").arg(r), m_itens.valor(r, QStringLiteral("QUANTIDADE")));
        }
        QSqlQuery q = m_db.query(kSqlPesoVolumeMemoria.arg(selects.join(QStringLiteral(" UNION ALL "))), p);
        if (!q.next())
            return {0, 0};
        return {q.value(0).toDouble(), q.value(1).toDouble()};
    }

    void insereBrinde(const SqlParams& p) override
    {
        pronta(m_brindes, QStringLiteral("temp_brinde"));
        // UsaTTD is always 0 for a gift, as in the server's insert. The other values come from the
        // caller's keys.
        m_brindes.insere({{"id_rep", p["rep"]},
                          {"codigo_produto", p["codigo"]},
                          {"produto", p["produto"]},
                          {"quantidade", p["quantidade"]},
                          {"valor", p["valor"]},
                          {"UsaTTD", 0}});
    }
    void excluiBrinde(qint64 id) override { m_brindes.exclui(id); }

    void insereTroca(const SqlParams& p) override
    {
        pronta(m_trocas, QStringLiteral("temp_troca"));
        m_trocas.insere({{"codigo", p["codigo"]},
                         {"produto", p["produto"]},
                         {"motivo", p["motivo"]},
                         {"quantidade", p["quantidade"]},
                         {"id_representante", p["rep"]}});
    }
    void excluiTroca(qint64 id) override { m_trocas.exclui(id); }

private:
    // The columns are read from the table the first time its rows are needed.
    void pronta(LinhasMemoria& linhas, const QString& tabela)
    {
        if (!linhas.prontas())
            linhas.colunas(m_db, tabela);
    }
    void abre(LinhasMemoria& linhas, const QString& tabela)
    {
        // Makes sure the columns are known, then reopens so the dataset shows the current records,
        // keeping the position while it is still valid.
        pronta(linhas, tabela);
        linhas.reabre();
    }

    Database& m_db;
    int m_rep;
    // Each store numbers its own ids from 1.
    LinhasMemoria m_itens;
    LinhasMemoria m_brindes;
    LinhasMemoria m_trocas;
};
}  // namespace

// Used by the constructors of both TabelasMemoria and TabelasServidor. The function-local static
// is built on the first call.
const QStringList& ColunasMascaradasItens()
{
    static const QStringList colunas{QStringLiteral("VALOR"),         QStringLiteral("VERBA"),
                                     QStringLiteral("CUSTO_FIXO"),    QStringLiteral("P_COMISSAO"),
                                     QStringLiteral("CUSTO"),         QStringLiteral("ICMS"),
                                     QStringLiteral("PIS"),           QStringLiteral("COFINS"),
                                     QStringLiteral("IR"),            QStringLiteral("CSLL"),
                                     QStringLiteral("FRETE"),         QStringLiteral("PROMOTOR"),
                                     QStringLiteral("P_DESC_BOLETO"), QStringLiteral("P_LUCRO"),
                                     QStringLiteral("MARKUP"),        QStringLiteral("LUCRO"),
                                     QStringLiteral("JUROS"),         QStringLiteral("p_DESC_PEDIDO"),
                                     QStringLiteral("VLSubTributaria")};
    return colunas;
}

void LinhasMemoria::colunas(Database& db, const QString& tabela)
{
    Query q;
    // Only each result field's name and type are copied. The old definition is cleared first, and
    // reabre then shows the records under the new one.
    q.Abre(db, kSqlColunas.arg(tabela));
    m_dados.Definition.clear();
    for (int i = 0; i < q.FieldCount(); ++i) {
        TField f;
        f.FieldName = q.Field(i).FieldName;
        f.DataType = q.Field(i).DataType;
        m_dados.Definition << f;
    }
    reabre();
}

// The lookup ignores case and returns the first match. An unknown name throws ComponentError
// rather than returning -1.
int LinhasMemoria::coluna(const QString& nome) const
{
    for (int i = 0; i < m_dados.Definition.size(); ++i)
        if (m_dados.Definition[i].FieldName.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    throw ComponentError(QStringLiteral("Field '%1' not found").arg(nome));
}

// A linear scan of the id column. It returns -1 when the id is absent, which altera and exclui
// treat as nothing to do.
int LinhasMemoria::linhaDoId(qint64 id) const
{
    const int c = coluna(QStringLiteral("id"));
    for (int r = 0; r < m_dados.Records.size(); ++r)
        if (m_dados.Records[r][c].toLongLong() == id)
            return r;
    return -1;
}

// linha must lie within 0..linhas()-1.
QVariant LinhasMemoria::valor(int linha, const QString& nome) const { return m_dados.Records[linha][coluna(nome)]; }

qint64 LinhasMemoria::insere(const QVariantMap& valores)
{
    QVector<QVariant> linha;
    // Every column first gets a typed zero: 0.0 for ftFloat, a qint64 0 for the other numeric
    // types, and empty text for everything else. These stand in for the table defaults that the
    // header describes.
    for (const TField& f : m_dados.Definition) {
        if (IsNumericType(f.DataType))
            linha << (f.DataType == TFieldType::ftFloat ? QVariant(0.0) : QVariant(qint64(0)));
        else
            linha << QVariant(QString());
    }
    // Ids start at 1 and are never reused, even after exclui or limpa, because m_proximo is never
    // reset.
    const qint64 id = m_proximo++;
    linha[coluna(QStringLiteral("id"))] = id;
    for (auto it = valores.begin(); it != valores.end(); ++it) {
        const int c = coluna(it.key());
        const TFieldType t = m_dados.Definition[c].DataType;
        // Stored as the column would keep it: a DOUBLE column holds a double, an INT a whole number.
        linha[c] = t == TFieldType::ftFloat                                            ? QVariant(it.value().toDouble())
                   : (t == TFieldType::ftInteger || t == TFieldType::ftLargeint) ? QVariant(it.value().toLongLong())
                                                                                   : it.value();
    }
    m_dados.Records << linha;
    return id;
}

void LinhasMemoria::altera(qint64 id, const QVariantMap& valores)
{
    const int r = linhaDoId(id);
    if (r < 0)
        return;
    // Unlike insere, these values are stored without conversion to the column's type.
    for (auto it = valores.begin(); it != valores.end(); ++it)
        m_dados.Records[r][coluna(it.key())] = it.value();
}

void LinhasMemoria::exclui(qint64 id)
{
    const int r = linhaDoId(id);
    if (r >= 0)
        m_dados.Records.removeAt(r);
}

// Only the records are cleared. The column definition and the id counter stay, so the next insert
// needs no column read and still gets a fresh id.
void LinhasMemoria::limpa() { m_dados.Records.clear(); }

void LinhasMemoria::reabre()
{
    // The position is taken before Close and Open and restored only if that record still exists.
    // For example, record 3 survives a reopen with 5 rows but not one with 2.
    const int registro = m_dados.RecNo();
    m_dados.Close();
    m_dados.Open();
    if (registro >= 0 && registro < m_dados.RecordCount())
        m_dados.SetRecNo(registro);
}

std::unique_ptr<TabelasTrabalho> TabelasNaMemoria(Database& db, int codigoRep)
{
    return std::make_unique<TabelasMemoria>(db, codigoRep);
}
