/*
 * Reads a representative's projected and used gift quantities for twelve consecutive months in one
 * statement and keeps them in memory. The chart can then total them for one gift or for all
 * without reading again. DozeMeses builds the month list. Consulta binds one named parameter per
 * month into both IN lists and stores the months and rows. Barras sums the stored rows into one
 * slot per month.
 */
#include "MesesBrindes.h"

#include "Brindes.h"

#include <QStringList>

#include <cmath>

// Projected and used sums per month and gift, of the active gifts only, as the balance
// shows them.
const QString TMesesBrindes::sqlMeses = QStringLiteral(
    "SELECT s.Periodo, s.produto, SUM(s.qt) AS qt, SUM(s.venda) AS venda FROM ("
    "SELECT Periodo, fk_produto_id AS produto, SUM(qt) AS qt, 0 AS venda FROM ProjetaCompraBrindeRep "
    "WHERE fk_PessoaRepresentante_id = :r AND Periodo IN (%1) GROUP BY Periodo, fk_produto_id "
    "UNION ALL SELECT DATA, idProduto, 0, SUM(quantidade) FROM ViewCalProjetaCompraBrindeRep "
    "WHERE IdRep = :r AND DATA IN (%1) GROUP BY DATA, idProduto) s "
    "INNER JOIN viewCadastroProduto a ON a.ID = s.produto WHERE a.id_tipo = 12 AND a.Ativo = 'Sim' "
    "GROUP BY s.Periodo, s.produto");

QVector<int> TMesesBrindes::DozeMeses(int periodo)
{
    const AnoMes fim = AnoMesDoPeriodo(periodo);
    QVector<int> meses;
    // A period whose year reads as 0 yields no months, so Consulta binds no month parameters.
    if (fim.ano == 0)
        return meses;
    // months counted from year 0 keep the order of (year, month)
    const int ultimo = fim.ano * 12 + fim.mes - 1;
    // Worked example: February 2026 gives ultimo = 2026*12 + 1 = 24313. The loop runs from 24302
    // (2025, month 3) to 24313 (2026, month 2), so March 2025 through February 2026.
    for (int m = ultimo - 11; m <= ultimo; ++m)
        meses << Periodo(m / 12, m % 12 + 1);
    return meses;
}

QString TMesesBrindes::Rotulo(int periodo)
{
    const AnoMes am = AnoMesDoPeriodo(periodo);
    return QStringLiteral("%1/%2").arg(am.mes, 2, 10, QLatin1Char('0')).arg(am.ano);
}

void TMesesBrindes::Consulta(Database& db, int representante, int periodo)
{
    Limpa();
    const QVector<int> meses = DozeMeses(periodo);
    QStringList nomes;
    SqlParams params{{QStringLiteral("r"), representante}};
    for (int i = 0; i < meses.size(); ++i) {
        // %1 becomes ":m0, :m1, ..., :m11", which appears in both halves of the UNION, as :r does.
        nomes << QStringLiteral(":m%1").arg(i);
        params.insert(QStringLiteral("m%1").arg(i), meses[i]);
    }
    QSqlQuery q = db.query(sqlMeses.arg(nomes.join(QStringLiteral(", "))), params);
    QVector<MesBrinde> linhas;
    // each sum rounded as the balance's working table stores it
    while (q.next())
        linhas.append({q.value(0).toInt(), q.value(1).toInt(), int(std::llround(q.value(2).toDouble())),
                       int(std::llround(q.value(3).toDouble()))});
    // Limpa runs before the read, so a statement that throws leaves empty state rather than the
    // previous period's.
    m_meses = meses;
    m_linhas = linhas;
}

void TMesesBrindes::Limpa()
{
    m_meses.clear();
    m_linhas.clear();
}

BarrasBrindes TMesesBrindes::Barras(int produto) const
{
    BarrasBrindes b{QVector<int>(m_meses.size(), 0), QVector<int>(m_meses.size(), 0)};
    for (const MesBrinde& l : m_linhas) {
        // A row whose period is not among the stored months is skipped. With a non-zero produto,
        // only that gift's rows add into their month.
        const qsizetype i = m_meses.indexOf(l.periodo);
        if (i < 0 || (produto != 0 && l.produto != produto))
            continue;
        b.projetado[i] += l.projetado;
        b.usado[i] += l.usado;
    }
    return b;
}
