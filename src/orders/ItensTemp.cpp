#include "ItensTemp.h"

#include "Database.h"
#include "Formato.h"
#include "Messages.h"
#include "SqlPedido.h"

#include <QSqlQuery>

namespace {
const QString kSqlItens = QStringLiteral("select * from temp_itens_pedido where id_representante = :i order by id");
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
// The same over items held in memory, given as bound rows.
const QString kSqlLinhaPeso = QStringLiteral("SELECT :c%1 AS CODIGO, :q%1 + 0e0 AS QUANTIDADE");
const QString kSqlPesoVolumeMemoria = QStringLiteral(
    "SELECT SUM(a.QUANTIDADE * b.peso)AS Peso, SUM(a.QUANTIDADE * b.Volume)AS volume FROM (%1) a \n"
    "INNER JOIN Produto b ON b.Codigo = a.CODIGO");
// The rows of one multi-row UPDATE: "+ 0e0" keeps every value a DOUBLE across the union.
const QString kSqlLinhaDesconto =
    QStringLiteral("SELECT :i%1 AS id, :d%1 + 0e0 AS desconto, :b%1 + 0e0 AS base, :s%1 + 0e0 AS st, :v%1 + 0e0 AS vlipi");
const QString kSqlDescontos = QStringLiteral(
    "UPDATE temp_itens_pedido t JOIN (%1) v ON v.id = t.id SET t.DESCONTO = v.desconto, t.BasePisCofins = v.base, "
    "t.VLSubTributaria = v.st, t.VLIPI = v.vlipi");
const QString kSqlLinhaVerba = QStringLiteral("SELECT :i%1 AS id, :v%1 + 0e0 AS verba");
const QString kSqlVerbas = QStringLiteral("UPDATE temp_itens_pedido t JOIN (%1) v ON v.id = t.id SET t.VERBA = v.verba");
const QString kSqlColunas = QStringLiteral("select * from %1 where 1 = 0");

const char* const kMascarados[] = {"VALOR", "VERBA", "CUSTO_FIXO", "P_COMISSAO", "CUSTO", "ICMS", "PIS",
                                   "COFINS", "IR", "CSLL", "FRETE", "PROMOTOR", "P_DESC_BOLETO", "P_LUCRO",
                                   "MARKUP", "LUCRO", "JUROS", "p_DESC_PEDIDO", "VLSubTributaria"};
}  // namespace

void LinhasMemoria::colunas(Database& db, const QString& tabela)
{
    Query q;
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

int LinhasMemoria::coluna(const QString& nome) const
{
    for (int i = 0; i < m_dados.Definition.size(); ++i)
        if (m_dados.Definition[i].FieldName.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    throw ComponentError(QStringLiteral("Field '%1' not found").arg(nome));
}

int LinhasMemoria::linhaDoId(qint64 id) const
{
    const int c = coluna(QStringLiteral("id"));
    for (int r = 0; r < m_dados.Records.size(); ++r)
        if (m_dados.Records[r][c].toLongLong() == id)
            return r;
    return -1;
}

QVariant LinhasMemoria::valor(int linha, const QString& nome) const { return m_dados.Records[linha][coluna(nome)]; }

qint64 LinhasMemoria::insere(const QVariantMap& valores)
{
    QVector<QVariant> linha;
    for (const TField& f : m_dados.Definition) {
        if (IsNumericType(f.DataType))
            linha << (f.DataType == TFieldType::ftFloat ? QVariant(0.0) : QVariant(qint64(0)));
        else
            linha << QVariant(QString());
    }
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
    for (auto it = valores.begin(); it != valores.end(); ++it)
        m_dados.Records[r][coluna(it.key())] = it.value();
}

void LinhasMemoria::exclui(qint64 id)
{
    const int r = linhaDoId(id);
    if (r >= 0)
        m_dados.Records.removeAt(r);
}

void LinhasMemoria::limpa() { m_dados.Records.clear(); }

void LinhasMemoria::reabre()
{
    const int registro = m_dados.RecNo();
    m_dados.Close();
    m_dados.Open();
    if (registro >= 0 && registro < m_dados.RecordCount())
        m_dados.SetRecNo(registro);
}

ItensTemp::ItensTemp(Database& db, int codigoRep, bool emMemoria) : m_db(db), m_rep(codigoRep), m_emMemoria(emMemoria)
{
    m_itens.Connection = &db;
    m_itens.SetText(kSqlItens);
    for (const char* campo : kMascarados)
        m_itens.SetDisplayFormat(QString::fromLatin1(campo), kMascaraDuasCasas);
    m_itens.SetDisplayLabel(QStringLiteral("BONIFICADO"), QStringLiteral("BONIF."));
    m_itens.SetDisplayLabel(QStringLiteral("PercRedBCIcms"), QStringLiteral("Perc.Red.BCIcms"));
    m_itens.SetDisplayLabel(QStringLiteral("IPI"), QStringLiteral("AL. IPI"));
    DataSet& mem = m_memoria.dados();
    for (const char* campo : kMascarados)
        mem.SetDisplayFormat(QString::fromLatin1(campo), kMascaraDuasCasas);
}

void ItensTemp::LimpaTemporarias()
{
    if (m_emMemoria) {
        m_memoria.limpa();
        m_memoria.reabre();
        return;
    }
    const SqlParams rep{{"i", m_rep}};
    m_db.execute(SqlPedido::kLimpaItens, rep);
    m_db.execute(SqlPedido::kLimpaTrocas, rep);
    m_db.execute(SqlPedido::kLimpaBrindes, rep);
    m_itens.Close();
    ++m_geracao;
}

void ItensTemp::CarregaTempItensPedido()
{
    ++m_geracao;
    if (m_emMemoria) {
        if (!m_memoria.prontas())
            m_memoria.colunas(m_db, QStringLiteral("temp_itens_pedido"));
        m_memoria.reabre();
        m_inserido = false;
        return;
    }
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        try {
            m_itens.Abre(m_db, kSqlItens, {{"i", m_rep}});
            m_inserido = false;
            return;
        } catch (const DbError& e) {
            Mensagem(QStringLiteral("Erro CarregaTempItensPedido ") + e.text());
        }
    }
}

bool ItensTemp::RecebeLidos(quint64 geracao, ResultadoConsulta lidos)
{
    if (geracao != m_geracao)
        return false;
    m_itens.AbreCom(std::move(lidos));
    m_inserido = false;
    return true;
}

ResultadoConsulta LeTempItensPedido(Database& db, int codigoRep) { return LeConsulta(db, kSqlItens, {{"i", codigoRep}}); }

bool ItensTemp::temItens()
{
    if (!itens().Active())
        CarregaTempItensPedido();
    return m_inserido || itens().RecordCount() > 0;
}

QStringList ItensTemp::familias() const
{
    const DataSet& ds = m_emMemoria ? m_memoria.dados() : static_cast<const DataSet&>(m_itens);
    QStringList out;
    for (int i = 0; i < ds.RecordCount(); ++i)
        out.append(ds.Value(i, QStringLiteral("FAMILIA")).toString());
    return out;
}

qint64 ItensTemp::insere(const ItemTemp& t)
{
    ++m_geracao;
    if (m_emMemoria)
        return insereNaMemoria(t);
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
    m_inserido = true;
    return q.lastInsertId().toLongLong();
}

qint64 ItensTemp::insereNaMemoria(const ItemTemp& t)
{
    if (!m_memoria.prontas())
        m_memoria.colunas(m_db, QStringLiteral("temp_itens_pedido"));
    // The table's unique key, as the server would refuse the row.
    for (int r = 0; r < m_memoria.linhas(); ++r)
        if (m_memoria.valor(r, QStringLiteral("CODIGO")).toLongLong() == t.CODIGO &&
            m_memoria.valor(r, QStringLiteral("BONIFICADO")).toString() == t.BONIFICADO)
            throw DbError(QStringLiteral("Duplicate entry '%1-%2-%3' for key 'ux_temp_itens_rep_produto_bonif'")
                              .arg(m_rep)
                              .arg(t.CODIGO)
                              .arg(t.BONIFICADO),
                          1062);
    const qint64 id = m_memoria.insere({{"CODIGO", t.CODIGO},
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
    m_inserido = true;
    return id;
}

void ItensTemp::atualizaVerba(qint64 id, double verba)
{
    ++m_geracao;
    const QString texto = FormatFloat(QStringLiteral("0.000"), verba, FormatoUS());
    const double valor = StrToFloat(texto, FormatoUS());
    if (m_emMemoria)
        return m_memoria.altera(id, {{"VERBA", valor}});
    m_db.execute(kSqlVerba, {{"v", valor}, {"i", id}});
}

void ItensTemp::exclui(qint64 id)
{
    ++m_geracao;
    if (m_emMemoria)
        return m_memoria.exclui(id);
    m_db.execute(kSqlExclui, {{"i", id}});
}

void ItensTemp::marcaBonificado(qint64 id, const QString& marca)
{
    ++m_geracao;
    if (m_emMemoria)
        return m_memoria.altera(id, {{"BONIFICADO", marca}});
    m_db.execute(kSqlMarca, {{"b", marca}, {"i", id}});
}

void ItensTemp::gravaDescontos(const QList<Desconto>& ls)
{
    if (ls.isEmpty())
        return;
    ++m_geracao;
    if (m_emMemoria) {
        for (const Desconto& d : ls)
            m_memoria.altera(d.id, {{"DESCONTO", d.desconto},
                                    {"BasePisCofins", d.basePisCofins},
                                    {"VLSubTributaria", d.st},
                                    {"VLIPI", d.vlIpi}});
        return;
    }
    QStringList selects;
    SqlParams p;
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

void ItensTemp::gravaVerbas(const QList<QPair<qint64, double>>& verbas)
{
    if (verbas.isEmpty())
        return;
    ++m_geracao;
    if (m_emMemoria) {
        for (const auto& [id, verba] : verbas)
            m_memoria.altera(id, {{"VERBA", verba}});
        return;
    }
    QStringList selects;
    SqlParams p;
    for (int n = 0; n < verbas.size(); ++n) {
        selects.append(kSqlLinhaVerba.arg(n));
        p.insert(QStringLiteral("i%1").arg(n), verbas[n].first);
        p.insert(QStringLiteral("v%1").arg(n), verbas[n].second);
    }
    m_db.execute(kSqlVerbas.arg(selects.join(QStringLiteral(" UNION ALL "))), p);
}

QPair<double, double> ItensTemp::pesoVolume()
{
    QSqlQuery q;
    if (m_emMemoria) {
        if (m_memoria.linhas() == 0)
            return {0, 0};
        QStringList selects;
        SqlParams p;
        for (int r = 0; r < m_memoria.linhas(); ++r) {
            selects.append(kSqlLinhaPeso.arg(r));
            p.insert(QStringLiteral("c%1").arg(r), m_memoria.valor(r, QStringLiteral("CODIGO")));
            p.insert(QStringLiteral("q%1").arg(r), m_memoria.valor(r, QStringLiteral("QUANTIDADE")));
        }
        q = m_db.query(kSqlPesoVolumeMemoria.arg(selects.join(QStringLiteral(" UNION ALL "))), p);
    } else {
        q = m_db.query(kSqlPesoVolume, {{"i", m_rep}});
    }
    if (!q.next())
        return {0, 0};
    return {q.value(0).toDouble(), q.value(1).toDouble()};
}
