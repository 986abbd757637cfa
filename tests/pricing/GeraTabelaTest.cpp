/*
 * Tests TGeraTabela, which builds a representative's price list into TempTabela. Each
 * configuration runs three ways: PorChamada, EmLote, and EmMemoria, which only fills `Linhas`.
 * Statement counts are bounded. Expected prices come from `grossUp` on markups summed in the test
 * comments. Stops raised as SilentAbort are caught so the rows written before them can be checked.
 */
#include "GeraTabela.h"

#include "BancosTabela.h"
#include "Database.h"
#include "MessageRecorder.h"
#include "SilentAbort.h"
#include "TestDatabase.h"
#include "Udm.h"
#include "UnitCalculoST.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

namespace {
// price = cost x M / (100 - M) + cost, where M includes the session's subordinate commission 0.5.
double grossUp(double custo, double markup)
{
    // Example: grossUp(10, 42.14) uses M = 42.64, so 10 × 42.64 / 57.36 + 10 ≈ 17.434.
    markup += 0.5;
    return custo * markup / (100 - markup) + custo;
}

struct Geracao {
    QList<QVariantMap> linhas;  // every column but the id, in list order
    QStringList mensagens;
    bool abortada = false;
    quint64 statements = 0;

    // Uses the first row with that code; a missing row records a failure and returns −1 so the
    // test keeps going.
    double valor(qint64 codigo, const char* coluna) const
    {
        for (const QVariantMap& l : linhas)
            if (l.value("Codigo").toLongLong() == codigo)
                return l.value(coluna).toDouble();
        ADD_FAILURE() << "no row for " << codigo;
        return -1;
    }
};

class GeraTabelaTest : public BancosTabela {
public:
    static void SetUpTestSuite()
    {
        criaBancos({"tests/pricing/fixture.sql", "tests/pricing/tabela_fixture.sql"});
    }
    static void TearDownTestSuite() { apagaBancos(); }

protected:
    Geracao gera(const OpcoesTabela& o, ModoGeracao modo, int rep = 7)
    {
        Geracao g;
        MessageRecorder recorder;
        // Per the comments below, 2 is the session's promoter percentage and 0.5 its subordinate
        // commission.
        TGeraTabela gerador(db, {rep, 2, 0.5}, modo);
        // Only the statements sent by Consulta are counted, not the read-back query.
        const quint64 antes = db.statementCount();
        // A stop leaves whatever rows were already written, which the query below reads back.
        try {
            gerador.Consulta(o);
        } catch (const SilentAbort&) {
            g.abortada = true;
        }
        g.statements = db.statementCount() - antes;
        g.mensagens = recorder.texts();
        // Ordering by id keeps insert order. The id itself is dropped since it differs between
        // runs.
        QSqlQuery q = db.query(QStringLiteral("select * from TempTabela where IdRep = :i order by id"), {{"i", rep}});
        while (q.next()) {
            QVariantMap m;
            for (int c = 0; c < q.record().count(); ++c)
                if (q.record().fieldName(c) != u"id")
                    m.insert(q.record().fieldName(c), q.value(c));
            g.linhas.append(m);
        }
        return g;
    }

    // Both paths; they must leave the same rows and messages.
    Geracao ambos(const OpcoesTabela& o, int rep = 7)
    {
        // The batched run goes second, so TempTabela holds its rows when emMemoria compares counts
        // and sums.
        const Geracao referencia = gera(o, ModoGeracao::PorChamada, rep);
        const Geracao lote = gera(o, ModoGeracao::EmLote, rep);
        EXPECT_EQ(referencia.abortada, lote.abortada);
        EXPECT_EQ(referencia.mensagens, lote.mensagens);
        EXPECT_EQ(referencia.linhas.size(), lote.linhas.size());
        for (qsizetype i = 0; i < qMin(referencia.linhas.size(), lote.linhas.size()); ++i)
            for (auto it = referencia.linhas[i].constBegin(); it != referencia.linhas[i].constEnd(); ++it)
                EXPECT_EQ(it.value(), lote.linhas[i].value(it.key()))
                    << "row " << i << " column " << it.key().toStdString();
        // Batched generation is capped at 20 statements for every list.
        EXPECT_LE(lote.statements, 20u);
        emMemoria(o, lote, rep);
        return lote;
    }

    // The in-memory path gives the batched rows and leaves TempTabela alone.
    void emMemoria(const OpcoesTabela& o, const Geracao& lote, int rep)
    {
        MessageRecorder recorder;
        TGeraTabela gerador(db, {rep, 2, 0.5}, ModoGeracao::EmMemoria);
        bool abortada = false;
        try {
            gerador.Consulta(o);
        } catch (const SilentAbort&) {
            abortada = true;
        }
        EXPECT_EQ(abortada, lote.abortada);
        EXPECT_EQ(recorder.texts(), lote.mensagens);
        if (!abortada) {
            EXPECT_EQ(gerador.Linhas.size(), lote.linhas.size());
            for (qsizetype i = 0; i < qMin(gerador.Linhas.size(), lote.linhas.size()); ++i)
                for (auto it = lote.linhas[i].constBegin(); it != lote.linhas[i].constEnd(); ++it) {
                    // IVANormal and IvaSimples are not compared. Other values are compared as
                    // strings.
                    if (it.key() != u"IVANormal" && it.key() != u"IvaSimples") {
                        EXPECT_EQ(it.value().toString(), gerador.Linhas[i].value(it.key()).toString())
                            << "row " << i << " column " << it.key().toStdString();
                    }
                }
        }
        // Count and sum of v1 unchanged after the in-memory run prove it wrote nothing to
        // TempTabela.
        QSqlQuery q = db.query(QStringLiteral("select count(*), sum(v1) from TempTabela where IdRep = :i"), {{"i", rep}});
        q.next();
        double soma = 0;
        for (const QVariantMap& l : lote.linhas)
            soma += l.value("v1").toDouble();
        EXPECT_EQ(q.value(0).toInt(), lote.linhas.size()) << "TempTabela untouched";
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), soma);
    }

    static OpcoesTabela lista(int tabela, const char* descricao)
    {
        OpcoesTabela o;
        o.Tabela = tabela;
        o.Descricao = QString::fromUtf8(descricao);
        return o;
    }

};

}  // namespace

// Product 604: cost 10, markup without promoter 40.14 (commission 5, fixed 3, ICMS 12, PIS and
// COFINS without ICMS 1.452 + 6.688, freight 2, profit 10), promoter 2 from the session.
// Customer 1015's special taxation: ICMS 7, PIS 0.65, COFINS 3, IPI 4 and profit x 1.1.
TEST_F(GeraTabelaTest, OptionsPriceAsTheCalculationSaysOnBothPaths)
{
    struct Caso {
        const char* nome;
        std::function<void(OpcoesTabela&)> ajusta;
        double markup604;
    };
    // 5 + 3 + 7 + 0.6045 + 2.79 + 4 + 2 + 11 = 35.3945. The ZFM case adds the promoter 2, giving
    // 37.3945.
    const double especial = 5 + 3 + 7 + 0.65 * 0.93 + 3 * 0.93 + 4 + 2 + 11;
    // Worked markups: 42.14 = 40.14 + promoter 2. Without promoter, profit 10 becomes 11, giving
    // 41.14. FOB swaps freight 2 for 4 and profit for 11, plus promoter: 45.14.
    const Caso casos[] = {
        {"none", [](OpcoesTabela&) {}, 42.14},
        {"simple regime", [](OpcoesTabela& o) { o.Simples = true; }, 42.14},
        {"without promoter cost: profit x 1.1", [](OpcoesTabela& o) { o.SemCustoPromotor = true; }, 41.14},
        {"FOB keeps 4 % freight, profit x 1.1",
         [](OpcoesTabela& o) {
             o.FreteFob = true;
             o.CE.ManterPorcFrete = 4;
         },
         45.14},
        {"ZFM: the first customer with special taxation", [](OpcoesTabela& o) { o.ZonaFrancaManaus = true; },
         especial + 2},
        {"customer with special taxation, surcharge 2, freight discount 1",
         [](OpcoesTabela& o) {
             o.CondicoesEspeciais = true;
             o.ClienteCondicoesEspeciais = 1015;
             o.CE.PorcClienteAcrescimoTabela = 2;
             o.CE.ReducaoFrete = 1;
         },
         especial + 2 - 1 + 2},
        {"customer without special taxation: surcharge and discount only",
         [](OpcoesTabela& o) {
             o.CondicoesEspeciais = true;
             o.ClienteCondicoesEspeciais = 1001;
             o.CE.PorcClienteAcrescimoTabela = 2;
             o.CE.ReducaoFrete = 1;
         },
         42.14 - 1 + 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        OpcoesTabela o = lista(30, "SP - Tabela São Paulo");
        c.ajusta(o);
        const Geracao g = ambos(o);
        ASSERT_EQ(g.linhas.size(), 4);
        // The tighter per-option cap of 11 statements applies to the four-product SP list.
        EXPECT_LE(g.statements, 11u);
        EXPECT_FALSE(g.abortada);
        EXPECT_TRUE(g.mensagens.isEmpty()) << g.mensagens.join(u'|').toStdString();
        EXPECT_NEAR(g.valor(604, "v1"), grossUp(10, c.markup604), 1e-9);
        EXPECT_EQ(g.linhas[0].value("Codigo").toInt(), 604) << "list order kept";
        EXPECT_EQ(g.valor(604, "PorcCustoPromotor"), o.SemCustoPromotor ? 0 : 2);
        EXPECT_EQ(g.valor(601, "PorcCustoPromotor"), 0) << "exempt product";
        EXPECT_EQ(g.valor(604, "PorcComissaoSubordinada"), 0.5);
    }
}

TEST_F(GeraTabelaTest, ExemptionTtdAndStRatesOfTheProducts)
{
    const Geracao sp = ambos(lista(30, "SP - Tabela São Paulo"));
    // 601 carries no promoter cost; 602 is priced on its TTD cost 8 with the -8.3 incentive at ICMS 12.
    EXPECT_NEAR(sp.valor(601, "v1"), grossUp(10, 40.14), 1e-9);
    EXPECT_NEAR(sp.valor(602, "v1"), grossUp(8, 42.14 - 8.3), 1e-9);
    // This markup sums to 33.14, nine below v1's 42.14.
    EXPECT_NEAR(sp.valor(604, "v4"), grossUp(10, 2 + 3 + 12 + 1.452 + 6.688 + 2 + 4 + 2), 1e-9);
    // No MVA: no ST.
    EXPECT_EQ(sp.valor(604, "IvaSt"), 0);
    EXPECT_EQ(sp.valor(604, "PorcStNormal"), 0);
    EXPECT_EQ(sp.valor(604, "PorcStSimples"), 0);
    // 603 has the SP benefit: the normal-regime customer keeps MVA 30 (1.3 x 18 - 12); the
    // simple-regime one gets the adjusted MVA ((1.3 x 0.88 / 0.82) x 18 - 12).
    EXPECT_EQ(sp.valor(603, "IvaSt"), 30);
    // 1.3 × 18 − 12 = 11.4 for the normal-regime customer.
    EXPECT_NEAR(sp.valor(603, "PorcStNormal"), 11.4, 1e-9);
    // For the simple-regime customer: 1.3 × 0.88 / 0.82 × 18 − 12 ≈ 13.112.
    EXPECT_NEAR(sp.valor(603, "PorcStSimples"), 1.3 * 0.88 / 0.82 * 18 - 12, 1e-9);

    // PR: adjusted MVA 1.35 x 0.88 / 0.81; a simple-regime customer pays 30 % of it.
    const Geracao pr = ambos(lista(31, "PR - Tabela Paraná"));
    // MVA ≈ 46.667. Normal: 1.46667 × 19 − 12 ≈ 15.867. Simple: 1.14 × 19 − 12 = 9.66.
    const double mva = (1.35 * 0.88 / 0.81 - 1) * 100;
    EXPECT_NEAR(pr.valor(605, "PorcStNormal"), (1 + mva / 100) * 19 - 12, 1e-9);
    EXPECT_NEAR(pr.valor(605, "PorcStSimples"), (1 + mva * 0.3 / 100) * 19 - 12, 1e-9);
}

TEST_F(GeraTabelaTest, StopsKeepTheRowsBuiltSoFar)
{
    // A list without a state stops at its first product. The row written before the stop keeps v1
    // at 0.
    const Geracao semEstado = ambos(lista(32, "XX - Tabela sem estado"));
    EXPECT_TRUE(semEstado.abortada);
    EXPECT_EQ(semEstado.mensagens, QStringList{QString::fromUtf8(TGeraTabela::kMsgEstado)});
    ASSERT_EQ(semEstado.linhas.size(), 1);
    EXPECT_EQ(semEstado.valor(604, "v1"), 0);

    // Representative 9's first normal customer has no MT registration: the ST stops the run.
    const Geracao mt = ambos(lista(33, "MT - Tabela Mato Grosso"), 9);
    EXPECT_TRUE(mt.abortada);
    EXPECT_EQ(mt.mensagens, QStringList{QString::fromUtf8(TCalculoSt::kMsgClienteMT)});
    ASSERT_EQ(mt.linhas.size(), 1);
    // The row keeps the MVA found before the stop, but no price.
    EXPECT_EQ(mt.valor(606, "IvaSt"), 50);
    EXPECT_EQ(mt.valor(606, "v1"), 0);
}

TEST_F(GeraTabelaTest, ANewRunReplacesOnlyTheRepresentativesRows)
{
    // The representative 8 row must survive both of representative 7's runs. The second run leaves
    // only PR's single product 605.
    db.execute(QStringLiteral("INSERT INTO TempTabela (IdRep, Codigo) VALUES (8, 1)"));
    gera(lista(30, "SP - Tabela São Paulo"), ModoGeracao::EmLote);
    const Geracao g = gera(lista(31, "PR - Tabela Paraná"), ModoGeracao::EmLote);
    ASSERT_EQ(g.linhas.size(), 1);
    EXPECT_EQ(g.linhas[0].value("Codigo").toInt(), 605);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from TempTabela where IdRep = 8")).toInt(), 1);
}
