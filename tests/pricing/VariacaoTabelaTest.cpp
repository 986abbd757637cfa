/*
 * Runs the price-variation calculation directly, once per call and once in batch, and compares
 * what each leaves behind. calcula counts the statements sent to the order and ERP connections
 * during one run. It then reads the result table back, through the class's own query, into a map
 * keyed by product code.
 */
#include "VariacaoTabela.h"

#include "BancosTabela.h"
#include "Database.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "Udm.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

namespace {
// Worked: cost 10 with markup 40.14 gives 10 * 40.14 / 59.86 + 10, about 16.71.
double grossUp(double custo, double markup) { return custo * markup / (100 - markup) + custo; }

struct Variacao {
    // A QMap keeps the codes sorted, so its key list can be compared with an ordered list.
    QMap<qint64, QVariantList> linhas;  // codigo -> produto, precoAntigo, precoNovo, Variacao
    QStringList mensagens;
    bool feita = false;
    quint64 statements = 0;
    quint64 statementsExt = 0;
};

class VariacaoTabelaTest : public BancosTabela {
public:
    static void SetUpTestSuite()
    {
        criaBancos({"tests/pricing/fixture.sql"}, {"tests/pricing/variacao_erp.sql"});
    }
    static void TearDownTestSuite() { apagaBancos(); }

protected:
    Variacao calcula(int nivel, ModoGeracao modo)
    {
        Variacao v;
        MessageRecorder recorder;
        // Uses the same list and versions the form test picks, for representative 7.
        TCalculaVariacao calculo(db, ext, 7, modo);
        // Counts are taken around the call alone, so the query that loads the results is not
        // included.
        const quint64 antes = db.statementCount();
        const quint64 antesExt = ext.statementCount();
        v.feita = calculo.CalculaVariacao({1, 12, 13, nivel});
        v.statements = db.statementCount() - antes;
        v.statementsExt = ext.statementCount() - antesExt;
        v.mensagens = recorder.texts();
        QSqlQuery q = db.query(QString::fromLatin1(TCalculaVariacao::kSqlConsulta));
        while (q.next())
            v.linhas.insert(q.value("codigo").toLongLong(),
                            {q.value("produto"), q.value("precoAntigo"), q.value("precoNovo"), q.value("Variacao")});
        return v;
    }

};

}  // namespace

TEST_F(VariacaoTabelaTest, BothPathsListTheSameRowsWithTwoDecimals)
{
    for (int nivel : {1, 3}) {
        SCOPED_TRACE(nivel);
        const Variacao referencia = calcula(nivel, ModoGeracao::PorChamada);
        const Variacao lote = calcula(nivel, ModoGeracao::EmLote);
        EXPECT_EQ(referencia.linhas, lote.linhas);
        EXPECT_TRUE(lote.feita);
        EXPECT_EQ(lote.mensagens, QStringList{QString::fromUtf8(TCalculaVariacao::kMsgSucesso)});
        // The batch path stays within 12 statements in all, exactly 2 of them on the ERP.
        EXPECT_LE(lote.statements + lote.statementsExt, 12u);
        EXPECT_EQ(lote.statementsExt, 2u);

        const Variacao& v = lote;
        EXPECT_EQ(v.linhas.keys(), (QList<qint64>{601, 602, 603, 605})) << "profit 0 in the old version: absent";
        // Level 1 uses the single markups 40.14 and 42.14. Level 3 adds 3 and 6, or 3 and 9, to
        // 25.14.
        const double antigo = grossUp(10, nivel == 1 ? 40.14 : 3 + 6 + 25.14);
        const double novo = grossUp(10, nivel == 1 ? 42.14 : 3 + 9 + 25.14);
        EXPECT_EQ(v.linhas[601][1].toDouble(), std::round(antigo * 100) / 100);
        EXPECT_EQ(v.linhas[601][2].toDouble(), std::round(novo * 100) / 100);
        // The variation is the new price as a percentage of the old one, computed from the
        // unrounded prices and then rounded to two decimals.
        EXPECT_EQ(v.linhas[601][3].toDouble(), std::round(novo * 100 / antigo * 100) / 100);
        EXPECT_LT(v.linhas[602][3].toDouble(), 100);
        EXPECT_EQ(v.linhas[603][0].toString(), QStringLiteral("Doce retirado"));
        EXPECT_EQ(v.linhas[603][2].toDouble(), 0) << "only in the old version";
        // The variation stays NULL rather than being computed against a zero new price.
        EXPECT_TRUE(v.linhas[603][3].isNull());
        EXPECT_EQ(v.linhas[605][3].toDouble(), 100);
    }
}

TEST_F(VariacaoTabelaTest, FilterHidesUnchangedRowsOnly)
{
    calcula(1, ModoGeracao::EmLote);
    // Runs the filtered query over the table the batch run just filled.
    QSqlQuery q = db.query(QString::fromLatin1(TCalculaVariacao::kSqlFiltrada));
    QList<qint64> codigos;
    while (q.next())
        codigos << q.value("codigo").toLongLong();
    // Sorted because the filtered query's order is not part of the check. Only 605, at exactly
    // 100, is dropped.
    std::sort(codigos.begin(), codigos.end());
    EXPECT_EQ(codigos, (QList<qint64>{601, 602, 603}));
}

TEST_F(VariacaoTabelaTest, TableThatCannotBeCreatedStopsWithItsMessage)
{
    Database fora(QStringLiteral("variacao-test-down"));
    // An order database under its own connection name, pointed at an unreachable host with the
    // 2-second timeout from unreachableProfile.
    fora.setProfile(unreachableProfile(pedidos().profile()));
    const quint64 antes = ext.statementCount();
    MessageRecorder recorder;
    TCalculaVariacao calculo(fora, ext, 7);
    EXPECT_FALSE(calculo.CalculaVariacao({1, 12, 13, 1}));
    ASSERT_EQ(recorder.entries.size(), 1);
    EXPECT_TRUE(recorder.last().startsWith(QString::fromUtf8(TCalculaVariacao::kMsgErroTabela)));
    // The message is longer than its fixed prefix, so some error text follows it.
    EXPECT_GT(recorder.last().size(), int(strlen(TCalculaVariacao::kMsgErroTabela)));
    // Failing to create the table stops the run before any ERP statement is sent.
    EXPECT_EQ(ext.statementCount(), antes);
}
