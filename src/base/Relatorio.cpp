/*
 * Collects report columns and data rows and turns them into the ordered list of printed lines.
 * Rows come in with lower-cased keys, and lookups lower-case the column name, so names match
 * whatever their case. monta walks the rows once, writing group headers, details and, when any
 * column sums, subtotals and a grand total, then the summary lines.
 */
#include "Relatorio.h"

#include "Formato.h"

#include <QSqlRecord>

TColunaRelatorio& TRelatorioImpresso::adicionaColuna(const QString& campo, const QString& titulo, double largura,
                                                     Qt::Alignment alinhamento, const QString& mascara, bool soma)
{
    TColunaRelatorio c;
    c.campo = campo;
    c.titulo = titulo;
    c.largura = largura;
    c.alinhamento = alinhamento;
    c.mascara = mascara;
    c.soma = soma;
    colunas.append(c);
    // The reference points into colunas so the caller can set texto or cresce; adding another
    // column may move it.
    return colunas.last();
}

void TRelatorioImpresso::adicionaLinha(const QVariantMap& linha)
{
    QVariantMap lower;
    for (auto it = linha.constBegin(); it != linha.constEnd(); ++it)
        lower.insert(it.key().toLower(), it.value());
    m_linhas.append(lower);
}

void TRelatorioImpresso::carrega(QSqlQuery& consulta)
{
    const QSqlRecord r = consulta.record();
    // Reads from the query's current position onward and appends to the rows already held.
    while (consulta.next()) {
        QVariantMap row;
        for (int c = 0; c < r.count(); ++c)
            row.insert(r.fieldName(c).toLower(), consulta.value(c));
        m_linhas.append(row);
    }
}

QString TRelatorioImpresso::formata(const QVariant& valor, const QString& mascara) { return TextoValor(valor, mascara); }

QStringList TRelatorioImpresso::celulas(const QVariantMap& linha) const
{
    QStringList out;
    for (const TColunaRelatorio& c : colunas)
        out << (c.texto ? c.texto(linha) : formata(linha.value(c.campo.toLower()), c.mascara));
    return out;
}

bool TRelatorioImpresso::temSoma() const
{
    for (const TColunaRelatorio& c : colunas)
        if (c.soma)
            return true;
    return false;
}

QStringList TRelatorioImpresso::totais(const QList<int>& linhas, const QString& rotulo) const
{
    QStringList out;
    // An empty label counts as already placed. Example: columns Cliente, Valor (summed) and Obs
    // with label Total give Total, the sum, and an empty cell.
    bool labelled = rotulo.isEmpty();
    for (const TColunaRelatorio& c : colunas) {
        if (c.soma) {
            double total = 0;
            const QString key = c.campo.toLower();
            for (int i : linhas)
                total += m_linhas.at(i).value(key).toDouble();
            out << FormatFloat(c.mascara.isEmpty() ? QStringLiteral("#,##0.00") : c.mascara, total);
        } else if (!labelled) {
            out << rotulo;
            labelled = true;
        } else {
            out << QString();
        }
    }
    return out;
}

QList<TLinhaImpressao> TRelatorioImpresso::monta() const
{
    QList<TLinhaImpressao> out;
    const bool sums = temSoma();
    const QString groupKey = campoQuebra.toLower();
    QList<int> all;
    QList<int> group;
    QVariant current;
    auto closeGroup = [&] {
        if (!group.isEmpty() && sums)
            out.append({TLinhaImpressao::SubTotal, {}, totais(group, rotuloSubTotal)});
        group.clear();
    };
    for (int i = 0; i < m_linhas.size(); ++i) {
        const QVariantMap& row = m_linhas.at(i);
        if (!groupKey.isEmpty()) {
            const QVariant key = row.value(groupKey);
            // Groups follow consecutive rows, so keys A, A, B, A make three groups. The first row
            // always opens a group, even when its key is null.
            if (i == 0 || key != current) {
                closeGroup();
                current = key;
                out.append({TLinhaImpressao::Quebra, textoQuebra ? textoQuebra(row) : formata(key, {}), {}});
            }
            group << i;
        }
        all << i;
        out.append({TLinhaImpressao::Detalhe, {}, celulas(row)});
    }
    if (!groupKey.isEmpty())
        closeGroup();
    // With no rows but a summed column, the total line still appears, with zeros.
    if (sums)
        out.append({TLinhaImpressao::Total, {}, totais(all, rotuloTotal)});
    for (const QString& line : resumo)
        out.append({TLinhaImpressao::Texto, line, {}});
    return out;
}
