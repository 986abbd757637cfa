/*
 * Wraps the working tables chosen at construction, either in memory or on the server. m_geracao
 * counts every reload and write, so RecebeLidos refuses rows that were read elsewhere at an older
 * count. m_inserido records an append since the last read, which lets temItens answer true before
 * the items are read again.
 */
#include "ItensTemp.h"

#include "Formato.h"

ItensTemp::ItensTemp(Database& db, int codigoRep, bool emMemoria)
    : m_tabelas(emMemoria ? TabelasNaMemoria(db, codigoRep) : TabelasNoServidor(db, codigoRep))
{
}

ItensTemp::~ItensTemp() = default;

void ItensTemp::LimpaTemporarias()
{
    m_tabelas->limpa();
    ++m_geracao;
}

void ItensTemp::CarregaTempItensPedido()
{
    ++m_geracao;
    // m_inserido is cleared only when the reopen succeeds; after a failed open, an earlier append
    // still counts as an item.
    if (m_tabelas->abreItens())
        m_inserido = false;
}

bool ItensTemp::RecebeLidos(quint64 geracao, ResultadoConsulta lidos)
{
    if (geracao != m_geracao)
        return false;
    m_tabelas->recebeItens(std::move(lidos));
    m_inserido = false;
    return true;
}

bool ItensTemp::temItens()
{
    if (!itens().Active())
        CarregaTempItensPedido();
    return m_inserido || itens().RecordCount() > 0;
}

QStringList ItensTemp::familias() const
{
    const DataSet& ds = m_tabelas->itens();
    QStringList out;
    for (int i = 0; i < ds.RecordCount(); ++i)
        out.append(ds.Value(i, QStringLiteral("FAMILIA")).toString());
    return out;
}

qint64 ItensTemp::insere(const ItemTemp& t)
{
    ++m_geracao;
    const qint64 id = m_tabelas->insereItem(t);
    m_inserido = true;
    return id;
}

void ItensTemp::atualizaVerba(qint64 id, double verba)
{
    ++m_geracao;
    // Rounding is done by formatting with three decimals in US format and parsing the text back.
    // For example, 1.23456 becomes "1.235" and then 1.235.
    const QString texto = FormatFloat(QStringLiteral("0.000"), verba, FormatoUS());
    m_tabelas->alteraVerba(id, StrToFloat(texto, FormatoUS()));
}

void ItensTemp::exclui(qint64 id)
{
    ++m_geracao;
    m_tabelas->excluiItem(id);
}

void ItensTemp::marcaBonificado(qint64 id, const QString& marca)
{
    ++m_geracao;
    m_tabelas->marcaBonificado(id, marca);
}

void ItensTemp::gravaDescontos(const QList<Desconto>& ls)
{
    // An empty list runs no statement and leaves the count unchanged.
    if (ls.isEmpty())
        return;
    ++m_geracao;
    m_tabelas->gravaDescontos(ls);
}

void ItensTemp::gravaVerbas(const QList<QPair<qint64, double>>& verbas)
{
    if (verbas.isEmpty())
        return;
    ++m_geracao;
    m_tabelas->gravaVerbas(verbas);
}

QPair<double, double> ItensTemp::pesoVolume() { return m_tabelas->pesoVolume(); }
