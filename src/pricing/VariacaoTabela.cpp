/*
 * Compares two versions of one price list. Each product of the older version is priced through
 * TPrecoVenda, its single matching row in the newer version is priced the same way, and the pair
 * is written to temp_variacao with the new price as a percentage of the old. In batch mode the new
 * version is read in one query and the lookups are preloaded; otherwise each product's new row is
 * read separately and the lookups query the database directly. Rows are inserted as literal
 * multi-row INSERT statements.
 */
#include "VariacaoTabela.h"

#include "Database.h"
#include "DirectLookups.h"
#include "Exporta.h"
#include "LoadedLookups.h"
#include "Messages.h"
#include "TabelaPreco.h"
#include "UdmE.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>
#include <stdexcept>

namespace {
// Rows per INSERT: 1200 pending rows go out as 500, 500 and 200.
constexpr int kLinhasPorInsert = 500;

// A versioned price-list row as the calculation reads it, in the shape of a `tabela` row.
struct ItemVersao {
    QString nome;
    TabelaPrecoRow linha;
};

// Consumes the query it is given. Only the chosen level's commission and profit are filled, at
// index nivel − 1. A level outside 1 to 4 throws out_of_range before any row is read.
QList<ItemVersao> leItens(QSqlQuery q, int nivel)
{
    const QString c = TCalculaVariacao::ColunaComissao(nivel);
    const QString l = TCalculaVariacao::ColunaLucro(nivel);
    QList<ItemVersao> out;
    while (q.next()) {
        auto d = [&](const char* n) { return q.value(n).toDouble(); };
        ItemVersao i;
        TabelaPrecoRow& r = i.linha;
        r.codigo_produto = q.value("fk_Produto_ID").toLongLong();
        // The new-version queries select no product name, so nome stays empty for their rows.
        if (q.record().indexOf(QStringLiteral("produto")) >= 0)
            i.nome = q.value("produto").toString();
        r.classificacao_fiscal = QString::number(q.value("ClassificacaoFiscal").toInt());
        // The list's TTD switch holds even when the row has no TTD cost: then the normal cost.
        r.UsaTTD = q.value("UsaTTD01").toInt() == 1 ? 1 : 0;
        r.custo = d("custo");
        r.CustoTTD01 = d("custoTTD01") > 0 ? d("custoTTD01") : r.custo;
        r.custofixo = d("custofixo");
        r.icms = d("icms");
        r.pis = d("Pis");
        r.cofins = d("cofins");
        r.ipi = d("ipi");
        r.ir = d("ir");
        r.csll = d("csll");
        r.frete = d("Frete");
        r.c[nivel - 1] = q.value(c).toDouble();
        r.l[nivel - 1] = q.value(l).toDouble();
        out.append(i);
    }
    return out;
}

// Works on a copy so that stamping the version does not change the stored item. The only pricing
// option is the customer.
double preco(TPrecoVenda& pv, const ItemVersao& i, int nivel, qint64 cliente, int versao)
{
    TabelaPrecoRow r = i.linha;
    r.versao = versao;
    OpcoesPreco o;
    o.IdCliente = cliente;
    return pv.CalculaPrecoVenda(ParametrosNivel(r, nivel, o)).Resultado;
}

const QString kInsere =
    QStringLiteral("INSERT INTO temp_variacao (codigo, produto, precoAntigo, precoNovo, Variacao) VALUES ");
}  // namespace

Database& ConExtErp(Tdme& modulo)
{
    QString erro;
    if (!modulo.GaranteSistema(TVerSistema::vsErpVortan, erro))
        AvisoAbortaOperacao(erro);
    return modulo.ConExt;
}

TCalculaVariacao::TCalculaVariacao(Database& db, Database& ext, int codigoRep, ModoGeracao modo)
    : m_db(db), m_ext(ext), m_rep(codigoRep), m_modo(modo)
{
}

// The range check comes before indexing: level 3 gives C3, while level 0 or 5 throws
// std::out_of_range.
QString TCalculaVariacao::ColunaComissao(int nivel)
{
    static const QStringList c{"C1", "C2", "C3", "C4"};
    if (nivel < 1 || nivel > 4)
        throw std::out_of_range("price level must be 1 to 4");
    return c[nivel - 1];
}

QString TCalculaVariacao::ColunaLucro(int nivel)
{
    static const QStringList l{"L1", "L2", "L3", "L4"};
    if (nivel < 1 || nivel > 4)
        throw std::out_of_range("price level must be 1 to 4");
    return l[nivel - 1];
}

bool TCalculaVariacao::CriaTabelaTemporaria()
{
    try {
        m_db.execute(QString::fromLatin1(kSqlCria));
        m_db.execute(QString::fromLatin1(kSqlLimpa));
        return true;
    } catch (const DbError& e) {
        Mensagem(QString::fromUtf8(kMsgErroTabela) + e.text(), QStringLiteral("Atenção"), MsgIcon::Error);
        return false;
    }
}

bool TCalculaVariacao::CalculaVariacao(const OpcoesVariacao& o)
{
    if (!CriaTabelaTemporaria())
        return false;
    // Every mode other than PorChamada reads in batch.
    const bool lote = m_modo != ModoGeracao::PorChamada;
    // The representative's first customer prices every row; customer 0 is used when he has none.
    const QVariant primeiro = m_db.scalar(QString::fromLatin1(kSqlCliente), {{"i", m_rep}});
    const qint64 cliente = primeiro.isValid() ? primeiro.toLongLong() : 0;
    const QList<ItemVersao> antigos = leItens(
        m_ext.query(QString::fromLatin1(kSqlAntigas), {{"i", o.Tabela}, {"v", o.VersaoAntiga}}), o.Nivel);
    if (gauge)
        gauge->inicia(int(antigos.size()));

    // Batched: every new-version row in one statement; "exactly one row" per product as before.
    QHash<qint64, QList<ItemVersao>> novos;
    std::unique_ptr<PricingLookups> lookups;
    if (lote) {
        // Rows are grouped by product, so a duplicate still appears as a list of two and is
        // treated as having no new price, just as in per-call mode.
        for (const ItemVersao& i :
             leItens(m_ext.query(QString::fromLatin1(kSqlNovas), {{"i", o.Tabela}, {"v", o.VersaoNova}}), o.Nivel))
            novos[i.linha.codigo_produto].append(i);
        QList<qint64> produtos;
        for (const ItemVersao& i : antigos)
            produtos << i.linha.codigo_produto;
        // Preloaded for that single customer and for the old version's products only, which are
        // the only products ever priced.
        lookups = std::make_unique<LoadedLookups>(m_db, QList<qint64>{cliente}, produtos);
    } else {
        lookups = std::make_unique<DirectLookups>(m_db);
    }
    TPrecoVenda pv(*lookups);

    QStringList pendentes;
    // Sends the pending rows in groups of kLinhasPorInsert and empties the list. With nothing
    // pending it executes nothing.
    auto grava = [&] {
        for (qsizetype i = 0; i < pendentes.size(); i += kLinhasPorInsert)
            m_db.execute(kInsere + pendentes.mid(i, kLinhasPorInsert).join(QStringLiteral(", ")));
        pendentes.clear();
    };
    try {
        for (qsizetype k = 0; k < antigos.size(); ++k) {
            const ItemVersao& a = antigos[k];
            const double antigo = preco(pv, a, o.Nivel, cliente, o.VersaoAntiga);
            const QList<ItemVersao> linhasNovas =
                lote ? novos.value(a.linha.codigo_produto)
                     : leItens(m_ext.query(QString::fromLatin1(kSqlNova),
                                           {{"i", o.Tabela}, {"v", o.VersaoNova}, {"p", a.linha.codigo_produto}}),
                               o.Nivel);
            // Anything other than exactly one new row gives a new price of 0.
            const double novo = linhasNovas.size() == 1 ? preco(pv, linhasNovas.first(), o.Nivel, cliente, o.VersaoNova) : 0;
            // Null when either price is 0. Otherwise, for example, old 80 and new 88 give 110.
            const QVariant variacao = antigo != 0 && novo != 0 ? QVariant(novo * 100 / antigo) : QVariant();
            const QVariantList valores{a.linha.codigo_produto, a.nome, antigo, novo, variacao};
            QStringList literais;
            for (const QVariant& v : valores)
                literais << m_db.literal(v);
            pendentes << u'(' + literais.join(QStringLiteral(", ")) + u')';
            // Per-call mode writes each row at once; batch mode holds every row until the end.
            if (!lote)
                grava();
            if (gauge)
                gauge->posicao(int(k + 1));
            if (repinta)
                repinta();
        }
    } catch (...) {
        grava();
        throw;
    }
    grava();
    Mensagem(QString::fromUtf8(kMsgSucesso), QStringLiteral("Atenção"), MsgIcon::Information);
    return true;
}
