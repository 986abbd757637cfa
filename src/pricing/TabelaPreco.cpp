/*
 * Reads price-list data from the database. It turns `tabela` records into TabelaPrecoRow by column
 * name and loads the lists a representative may use. It also loads one product's active rows or a
 * whole list's active rows, and a product's MVAs in a state. Each loader returns every row in
 * statement order and leaves it to the caller to decide what multiple or missing rows mean.
 */
#include "TabelaPreco.h"

#include "Database.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <stdexcept>

TabelaPrecoRow TabelaPrecoRow::fromRecord(const QSqlRecord& r)
{
    // A column missing from the record gives an invalid QVariant, which reads as 0.
    auto d = [&](const char* name) { return r.value(name).toDouble(); };
    auto i = [&](const char* name) { return r.value(name).toInt(); };
    TabelaPrecoRow t;
    t.cod = r.value("cod").toLongLong();
    t.id = i("id");
    t.codigo_produto = r.value("codigo_produto").toLongLong();
    t.produto = r.value("produto").toString();
    t.classificacao_fiscal = r.value("classificacao_fiscal").toString();
    t.un = r.value("un").toString();
    // Columns c1..c4 and l1..l4 go to indexes 0..3, so price level N reads index N-1.
    const char* cs[] = {"c1", "c2", "c3", "c4"};
    const char* ls[] = {"l1", "l2", "l3", "l4"};
    for (int n = 0; n < 4; ++n) {
        t.c[n] = d(cs[n]);
        t.l[n] = d(ls[n]);
    }
    t.custofixo = d("custofixo");
    t.pis = d("pis");
    t.cofins = d("cofins");
    t.ir = d("ir");
    t.csll = d("csll");
    t.verba = d("verba");
    t.frete = d("frete");
    t.icms = d("icms");
    t.alic_credito_icms = d("alic_credito_icms");
    t.ipi = d("ipi");
    t.custo = d("custo");
    t.CustoTTD01 = d("CustoTTD01");
    t.CustoMedioIncGel = d("CustoMedioIncGel");
    t.tipo = i("tipo");
    t.sequenciaTabela = i("sequenciaTabela");
    t.quantidade = i("quantidade");
    t.familia = r.value("familia").toString();
    t.vende_fracao = i("vende_fracao");
    t.libera_calculo_verba = i("libera_calculo_verba");
    t.uf = r.value("uf").toString();
    t.LiberaVendaAbaixoTabela = i("LiberaVendaAbaixoTabela");
    t.UsaTTD = i("UsaTTD");
    t.versao = i("versao");
    t.TravaPreco = i("TravaPreco");
    t.ProdutoIsentaCustoPromotor = i("ProdutoIsentaCustoPromotor");
    t.ativo = i("ativo");
    return t;
}

// Surrounding blanks are ignored: " 1234 " gives 1234, while "12.34" or an empty text gives 0.
int TabelaPrecoRow::classificacaoFiscalNumero() const { return classificacao_fiscal.trimmed().toInt(); }

QList<TabelaRelRep> CarregaTabelasPrecos(Database& db, int codigoRep, int& codigoTabela)
{
    QSqlQuery q = db.query(QStringLiteral("SELECT * FROM tabela_RelRep a WHERE a.CODIGO_REP = :i order by codigo_tabela"),
                           {{"i", codigoRep}});
    QList<TabelaRelRep> out;
    while (q.next())
        out.append({q.value("ID").toInt(), q.value("CODIGO_REP").toInt(), q.value("CODIGO_TABELA").toInt(),
                    q.value("DESCRICAO").toString()});
    // With two or more lists, or none, the caller's preselected code is left unchanged.
    if (out.size() == 1)
        codigoTabela = out.first().CODIGO_TABELA;
    return out;
}

// The query is taken by value and read to its end, one TabelaPrecoRow per record.
QList<TabelaPrecoRow> LinhasDaConsulta(QSqlQuery q)
{
    QList<TabelaPrecoRow> out;
    while (q.next())
        out.append(TabelaPrecoRow::fromRecord(q.record()));
    return out;
}

QList<TabelaPrecoRow> LinhasProdutoTabela(Database& db, int idTabela, qint64 codigoProduto)
{
    return LinhasDaConsulta(db.query(QStringLiteral("select * from tabela where id = :i and codigo_produto = :x and ativo = 1"),
                           {{"i", idTabela}, {"x", codigoProduto}}));
}

QList<TabelaPrecoRow> LinhasTabela(Database& db, int idTabela)
{
    return LinhasDaConsulta(db.query(QStringLiteral("select * from tabela where id = :i and ativo = 1 order by SequenciaTabela"),
                           {{"i", idTabela}}));
}

QList<double> MvasProduto(Database& db, qint64 produto, const QString& uf)
{
    // The state is compared by the server, so its collation decides whether the case matters.
    QSqlQuery q = db.query(QStringLiteral("select * from substituicao_tributaria2 where codigo = :i and uf = :u"),
                           {{"i", produto}, {"u", uf}});
    QList<double> out;
    while (q.next())
        out.append(q.value("MVA").toDouble());
    return out;
}

bool EstadoComBeneficioTTD(const QString& uf)
{
    // The state is upper-cased before the lookup, so "sp" matches too.
    static const QStringList estados{"SP", "RS", "RJ", "PR", "MG"};
    return estados.contains(uf.toUpper());
}
