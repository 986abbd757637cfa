#include "PricingFixture.h"

#include "MessageRecorder.h"
#include "Udm.h"
#include "UnitCalculoFretePedido.h"

#include <QSqlDatabase>

namespace {
constexpr int kFlorianopolis = 4205407;

struct FreteRun {
    bool ok = false;
    double frete = -1;
    QStringList mensagens;
};

FreteRun frete(int transportadora, qint64 cliente, double valor, double peso, int municipio = kFlorianopolis)
{
    MessageRecorder recorder;
    FreteRun run;
    run.ok = CalFretePedido(transportadora, cliente, municipio, valor, peso, 1, run.frete);
    run.mensagens = recorder.texts();
    return run;
}

double comIcms(double valor, double aliquota) { return valor + valor * aliquota / (100 - aliquota); }
}  // namespace

class FreteTest : public PricingTest {
protected:
    void SetUp() override
    {
        PricingTest::SetUp();
        usa(s_schema->profile());
        dm = &modulo;
    }
    void TearDown() override { dm = nullptr; }

    // Points the main connection at another server or database.
    void usa(const ConnectionProfile& perfil)
    {
        modulo.MyConnection1.close();
        modulo.MyConnection1.setProfile(perfil);
    }

    Tdm modulo;
};

TEST_F(FreteTest, RoundingCutsToThreeDecimalsThenRoundsHalfToEven)
{
    const struct {
        int casas;
        double valor;
        double esperado;
    } casos[] = {
        {2, 20.1289, 20.13}, {2, 20.1249, 20.12}, {2, 20.125, 20.12}, {2, 20.375, 20.38},
        {2, 20.12499, 20.12}, {2, -20.1289, -20.13}, {0, 2.5, 2}, {0, 3.5, 4}, {2, 30, 30},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(Arredonda(c.casas, c.valor), c.esperado) << c.valor;
}

TEST_F(FreteTest, CarrierTableModels)
{
    // Model 1: minimum 30 over 2 % of 1000, GRIS 0.15 x 100 kg, ICMS 12 on top, never rounded after.
    FreteRun run = frete(20, 1002, 1000, 100);
    EXPECT_TRUE(run.ok);
    EXPECT_DOUBLE_EQ(run.frete, comIcms(45, 12));
    EXPECT_NEAR(run.frete, 51.136363, 1e-6);
    // GRIS x weight is rounded as well: 0.15 x 93.34 = 14.001 -> 14.00; (30 + 14) x 100 / 88 = 50.
    EXPECT_DOUBLE_EQ(frete(20, 1002, 1000, 93.34).frete, 50);

    // Model 1 rounds the percentage part: 20.1289 -> 20.13, 20.1249 -> 20.12.
    EXPECT_DOUBLE_EQ(frete(24, 1002, 1006.445, 0).frete, 20.13);
    EXPECT_DOUBLE_EQ(frete(24, 1002, 1006.245, 0).frete, 20.12);

    // Model 2: GRIS over the order value, no rounding; the weight does not matter.
    EXPECT_DOUBLE_EQ(frete(21, 1002, 1000, 0).frete, 50);
    EXPECT_DOUBLE_EQ(frete(21, 1002, 1000, 100).frete, 50);
    // Model 6 ignores the minimum.
    run = frete(22, 1002, 1000, 100);
    EXPECT_TRUE(run.ok);
    EXPECT_DOUBLE_EQ(run.frete, 20);
    // Another model: no freight and no message.
    run = frete(23, 1002, 1000, 100);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.frete, 0);
    EXPECT_TRUE(run.mensagens.isEmpty());
}

TEST_F(FreteTest, CustomerPricesByCarrier)
{
    // Carrier 1: percentage or minimum, without ICMS.
    FreteRun run = frete(1, 1001, 1000, 100);
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.frete, 30);
    EXPECT_EQ(frete(1, 1001, 2000, 0).frete, 40);
    // Carrier 14: with ICMS.
    EXPECT_DOUBLE_EQ(frete(14, 1001, 1000, 0).frete, comIcms(30, 12));
    // Any other carrier with an agreed price: no freight, yet determined.
    run = frete(20, 1001, 1000, 100);
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.frete, 0);
    // Without an agreed price carrier 1 falls back to its table (model 1, minimum 30).
    EXPECT_EQ(frete(1, 1002, 1000, 0).frete, 30);
}

TEST_F(FreteTest, MissingTableAndConnectionFailures)
{
    // The carrier's table is linked to São Paulo but inactive.
    FreteRun run = frete(20, 1002, 1000, 100, 3550308);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.frete, 0);
    EXPECT_EQ(run.mensagens, QStringList{QString::fromUtf8(kMsgTabelaTransportadora)});

    usa(unreachableProfile(s_schema->profile()));
    run = frete(20, 1002, 1000, 100);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.frete, 0);
    ASSERT_EQ(run.mensagens.size(), 1);
    EXPECT_TRUE(run.mensagens.first().startsWith("Erro função CalFretePedido ")) << run.mensagens.first().toStdString();
}

TEST_F(FreteTest, RunsOnTheMainConnectionWithoutConnectingAgain)
{
    const QStringList antes = QSqlDatabase::connectionNames();
    dm->MyConnection1.open();
    const quint64 enviados = dm->MyConnection1.statementCount();
    const FreteRun run = frete(20, 1002, 1000, 100);
    EXPECT_TRUE(run.ok) << run.mensagens.join('\n').toStdString();
    EXPECT_EQ(QSqlDatabase::connectionNames(), antes);
    EXPECT_GT(dm->MyConnection1.statementCount(), enviados);

    double valor = -1;
    MessageRecorder recorder;
    EXPECT_FALSE(CalFretePedido(20, 1002, kFlorianopolis, 1000, 100, 0, valor));
    EXPECT_EQ(valor, 0);
    ASSERT_EQ(recorder.texts().size(), 1);
    EXPECT_TRUE(recorder.texts().first().startsWith("Erro função CalFretePedido "));
}

TEST_F(FreteTest, FailedCarrierLookupContinuesWithoutAModel)
{
    TestDatabase semTransportadoras(QStringLiteral("order"));
    semTransportadoras.run(QStringLiteral(
        "DROP TABLE PessoaTransportadora;"
        "INSERT INTO TabelaPrecoTransportadoraPessoa (fk_Pessoa_id, fk_PessoaTransportadora_id, porcentagem, alicms, "
        "minimo) VALUES (1001, 1, 2, 12, 30);"));
    usa(semTransportadoras.profile());

    // The agreed price does not need the carrier's model.
    FreteRun run = frete(1, 1001, 1000, 0);
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.frete, 30);
    ASSERT_EQ(run.mensagens.size(), 1);
    EXPECT_TRUE(run.mensagens[0].startsWith("Erro Função RetTipoCalculo ")) << run.mensagens[0].toStdString();

    // The carrier table does, and its statement fails the same way.
    run = frete(20, 1002, 1000, 0);
    EXPECT_FALSE(run.ok);
    ASSERT_EQ(run.mensagens.size(), 2);
    EXPECT_TRUE(run.mensagens[1].startsWith("Erro função CalFretePedido ")) << run.mensagens[1].toStdString();
}
