#include "ItensTemp.h"

#include "Database.h"
#include "Formato.h"
#include "Messages.h"

#include <QSqlQuery>

namespace {
const QString kSqlItens = QStringLiteral("select * from temp_itens_pedido where id_representante = :i order by id");
const QString kSqlLimpaItens = QStringLiteral("delete from temp_itens_pedido where id_representante = :i");
const QString kSqlLimpaTrocas = QStringLiteral("delete from temp_troca where id_representante = :i");
const QString kSqlLimpaBrindes = QStringLiteral("delete from temp_brinde where id_rep = :i");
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

const char* const kMascarados[] = {"VALOR", "VERBA", "CUSTO_FIXO", "P_COMISSAO", "CUSTO", "ICMS", "PIS",
                                   "COFINS", "IR", "CSLL", "FRETE", "PROMOTOR", "P_DESC_BOLETO", "P_LUCRO",
                                   "MARKUP", "LUCRO", "JUROS", "p_DESC_PEDIDO", "VLSubTributaria"};
}  // namespace

ItensTemp::ItensTemp(Database& db, int codigoRep) : m_db(db), m_rep(codigoRep)
{
    m_itens.Connection = &db;
    m_itens.SetText(kSqlItens);
    for (const char* campo : kMascarados)
        m_itens.SetDisplayFormat(QString::fromLatin1(campo), QStringLiteral("0.00"));
    m_itens.SetDisplayLabel(QStringLiteral("BONIFICADO"), QStringLiteral("BONIF."));
    m_itens.SetDisplayLabel(QStringLiteral("PercRedBCIcms"), QStringLiteral("Perc.Red.BCIcms"));
    m_itens.SetDisplayLabel(QStringLiteral("IPI"), QStringLiteral("AL. IPI"));
}

void ItensTemp::LimpaTemporarias()
{
    const SqlParams rep{{"i", m_rep}};
    m_db.execute(kSqlLimpaItens, rep);
    m_db.execute(kSqlLimpaTrocas, rep);
    m_db.execute(kSqlLimpaBrindes, rep);
    m_itens.Close();
    ++m_geracao;
}

void ItensTemp::CarregaTempItensPedido()
{
    ++m_geracao;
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
    if (!m_itens.Active())
        CarregaTempItensPedido();
    return m_inserido || m_itens.RecordCount() > 0;
}

QStringList ItensTemp::familias() const
{
    QStringList out;
    for (int i = 0; i < m_itens.RecordCount(); ++i)
        out.append(m_itens.Value(i, QStringLiteral("FAMILIA")).toString());
    return out;
}

qint64 ItensTemp::insere(const ItemTemp& t)
{
    ++m_geracao;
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

void ItensTemp::atualizaVerba(qint64 id, double verba)
{
    ++m_geracao;
    const QString texto = FormatFloat(QStringLiteral("0.000"), verba, FormatoUS());
    m_db.execute(kSqlVerba, {{"v", StrToFloat(texto, FormatoUS())}, {"i", id}});
}

void ItensTemp::exclui(qint64 id)
{
    ++m_geracao;
    m_db.execute(kSqlExclui, {{"i", id}});
}

void ItensTemp::marcaBonificado(qint64 id, const QString& marca)
{
    ++m_geracao;
    m_db.execute(kSqlMarca, {{"b", marca}, {"i", id}});
}
