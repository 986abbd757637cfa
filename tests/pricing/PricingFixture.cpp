/*
 * Runs each pricing calculation twice and requires both runs to agree. One run uses DirectLookups,
 * which sends statements as it goes; the other uses LoadedLookups filled for every listed customer
 * and product. capture() wraps a calculation with a MessageRecorder and turns a SilentAbort into
 * the abortado flag, and ambas() counts the statements each run sends. preco() and st() compare
 * the result fields one by one and return the direct run. The database is built once per suite
 * from the fixture script, and each test opens its own connection in SetUp.
 */
#include "PricingFixture.h"

#include "DirectLookups.h"
#include "EnumNames.h"
#include "LoadedLookups.h"
#include "MessageRecorder.h"
#include "SilentAbort.h"
#include "Udm.h"

#include <cmath>

// Shared by every test of the suite; created in SetUpTestSuite and released in TearDownTestSuite.
std::unique_ptr<TestDatabase> PricingTest::s_schema;

// Every fixture customer, one that does not exist, and "no customer"; every product.
const QList<qint64> PricingTest::kClientes{1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011,
                                           1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020, 9999};
const QList<qint64> PricingTest::kProdutos{501, 502, 503, 504, 999};

namespace {
// NaN equals NaN here, so a field that is NaN in both runs counts as the same.
bool mesmo(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

#define EXPECT_SAME(a, b, what) EXPECT_TRUE(mesmo(a, b)) << what << ": " << (a) << " vs " << (b)

template <class Calc>
auto capture(Calc&& calc, bool& abortado, QStringList& mensagens)
{
    // The recorder exists before the calculation starts, so every message it shows is kept. Only
    // SilentAbort is caught; any other exception leaves the test.
    MessageRecorder recorder;
    try {
        calc();
    } catch (const SilentAbort&) {
        abortado = true;
    }
    mensagens = recorder.texts();
}

PrecoRun runPreco(PricingLookups& lookups, const CalculaPrecoVendaParams& p)
{
    PrecoRun out;
    TPrecoVenda pv(lookups);
    // Fields and the final-consumer flag are read after capture, so they are recorded even for an
    // aborted run.
    capture([&] { out.r = pv.CalculaPrecoVenda(p); }, out.abortado, out.mensagens);
    out.campos = pv.Campos();
    out.consumidorFinal = pv.ConsumidorFinal;
    return out;
}

StRun runSt(PricingLookups& lookups, const CalculoStUnicaParams& p)
{
    StRun out;
    TCalculoSt st(lookups);
    capture([&] { out.r = st.CalculoStUnica(p); }, out.abortado, out.mensagens);
    return out;
}

// The run with the per-call lookups and the run with the loaded context, each with the
// statements it sent; checks what every run has in common.
template <class Run, class Params>
std::pair<Run, Run> ambas(Database& db, Run (*run)(PricingLookups&, const Params&), const Params& p,
                          const QList<qint64>& clientes, const QList<qint64>& produtos)
{
    DirectLookups direct(db);
    // Statements are counted as the difference of the connection's counter around each run.
    quint64 before = db.statementCount();
    Run a = run(direct, p);
    a.statements = db.statementCount() - before;

    LoadedLookups loaded(db, clientes, produtos);
    before = db.statementCount();
    Run b = run(loaded, p);
    b.statements = db.statementCount() - before;

    // The loaded context is built before its counter is read, so its own loading is not counted.
    EXPECT_EQ(b.statements, 0u) << "the loaded context answers from memory";
    EXPECT_EQ(a.abortado, b.abortado);
    EXPECT_EQ(a.mensagens, b.mensagens);
    return {a, b};
}
}  // namespace

double PrecoRun::campo(const QString& nome) const
{
    for (const auto& [k, v] : campos)
        if (k == nome)
            return v;
    // A missing field fails the test and returns NaN, which no EXPECT_NEAR can match.
    ADD_FAILURE() << "no field " << nome.toStdString();
    return NAN;
}

void PricingTest::SetUpTestSuite()
{
    s_schema = std::make_unique<TestDatabase>(QStringLiteral("order"));
    s_schema->runFile(sourcePath(QStringLiteral("tests/pricing/fixture.sql")));
}

void PricingTest::TearDownTestSuite() { s_schema.reset(); }

void PricingTest::SetUp()
{
    db.setProfile(s_schema->profile());
    // The hook is set before open() so that it runs for this connection.
    db.afterConnect = MyConnection1AfterConnect;
    db.open();
}

PrecoRun PricingTest::preco(const CalculaPrecoVendaParams& p)
{
    const auto [a, b] = ambas(db, runPreco, p, kClientes, kProdutos);
    EXPECT_EQ(a.consumidorFinal, b.consumidorFinal);
    EXPECT_SAME(a.r.Resultado, b.r.Resultado, "Resultado");
    EXPECT_SAME(a.r.rAlIcms, b.r.rAlIcms, "rAlIcms");
    EXPECT_SAME(a.r.AlIcmsUFDest, b.r.AlIcmsUFDest, "AlIcmsUFDest");
    EXPECT_SAME(a.r.AlFcp, b.r.AlFcp, "AlFcp");
    EXPECT_SAME(a.r.PercRedBCIcms, b.r.PercRedBCIcms, "PercRedBCIcms");
    EXPECT_SAME(a.r.PorcClienteAcrescimoTabela, b.r.PorcClienteAcrescimoTabela, "PorcClienteAcrescimoTabela");
    EXPECT_SAME(a.r.ValorVerba, b.r.ValorVerba, "ValorVerba");
    EXPECT_SAME(a.r.rLucroReal, b.r.rLucroReal, "rLucroReal");
    EXPECT_SAME(a.r.LucroMonetarioUnt, b.r.LucroMonetarioUnt, "LucroMonetarioUnt");
    EXPECT_SAME(a.r.AlFreteCobrado, b.r.AlFreteCobrado, "AlFreteCobrado");
    EXPECT_EQ(a.campos.size(), b.campos.size());
    // The loop stops at the shorter list, so a size mismatch is reported above without reading
    // past its end.
    for (qsizetype i = 0; i < qMin(a.campos.size(), b.campos.size()); ++i)
        EXPECT_SAME(a.campos[i].second, b.campos[i].second, a.campos[i].first.toStdString());
    // The direct run is returned, with its statement count.
    return a;
}

StRun PricingTest::st(const CalculoStUnicaParams& p)
{
    const auto [a, b] = ambas(db, runSt, p, kClientes, kProdutos);
    EXPECT_EQ(a.r.Resultado, b.r.Resultado);
    EXPECT_SAME(a.r.vlProdutos, b.r.vlProdutos, "vlProdutos");
    EXPECT_SAME(a.r.OBaseIcmsSt, b.r.OBaseIcmsSt, "OBaseIcmsSt");
    EXPECT_SAME(a.r.VlIvaSt, b.r.VlIvaSt, "VlIvaSt");
    EXPECT_SAME(a.r.ValorSt, b.r.ValorSt, "ValorSt");
    EXPECT_SAME(a.r.alIcmsDestinatario, b.r.alIcmsDestinatario, "alIcmsDestinatario");
    EXPECT_EQ(a.r.IdCfop, b.r.IdCfop);
    EXPECT_EQ(a.r.CST, b.r.CST);
    EXPECT_EQ(a.r.Cfop, b.r.Cfop);
    return a;
}

CalculaPrecoVendaParams exemploBase()
{
    CalculaPrecoVendaParams p;
    p.IdProduto = 501;
    p.idVersaoTabela = 12;
    p.rCusto = 10;
    p.rComissao = 5;
    p.rLucro = 10;
    p.rCustoFixo = 3;
    p.rAlIcms = 12;
    p.rAlPis = 1.65;
    p.rAlCofins = 7.6;
    p.rAlFrete = 2;
    return p;
}
