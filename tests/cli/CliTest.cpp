/*
 * Runs the command-line pricing tool as a separate process against the pricing fixture's database
 * and checks its JSON results, refusals and failure exits. escreveConfig gives each test a
 * settings file whose main section points at the schema's server or at another port. roda passes
 * --config, a subcommand (preco, st or frete) and a JSON request on standard input. preco results
 * are checked against worked numbers or against TPrecoVenda computed in the test over the same
 * database. Bad input, missing settings, unreachable or stalled servers, non-finite results and
 * unwritable output all end with exit code 2 and a reason on standard error.
 */
#include "DirectLookups.h"
#include "EnumNames.h"
#include "Execucao.h"
#include "LatencyProxy.h"
#include "PricingFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {
// The pricing fixture's database, reached by the tool through a settings file.
class CliTest : public PricingTest {
protected:
    void SetUp() override
    {
        PricingTest::SetUp();
        // Each test starts on the schema's real port; some tests replace config with a file aimed
        // elsewhere.
        config = escreveConfig(s_schema->profile().port);
    }

    QString escreveConfig(int porta, const QString& nome = QStringLiteral("vortan.ini"))
    {
        ConnectionProfile p = s_schema->profile();
        p.port = porta;
        p.connectTimeoutSeconds = 3;
        const QString caminho = dir.filePath(nome);
        // Removed first, since QSettings would keep any keys already in an existing file of that
        // name.
        QFile::remove(caminho);
        QSettings s(caminho, QSettings::IniFormat);
        writeProfile(s, "main", p);
        return caminho;
    }

    // Runs the tool with exactly these arguments, for cases that need no --config or a different
    // one.
    Execucao roda(const QStringList& args, const QByteArray& entrada)
    {
        return rodaCli(args, entrada);
    }
    Execucao roda(const QString& comando, const QByteArray& entrada)
    {
        return roda({QStringLiteral("--config"), config, comando}, entrada);
    }

    QTemporaryDir dir;
    QString config;
};

// exemploBase() as input.
const QByteArray kExemplo = R"({"rCusto": 10, "rComissao": 5, "rLucro": 10, "rCustoFixo": 3, "rAlIcms": 12,
    "rAlPis": 1.65, "rAlCofins": 7.6, "rAlFrete": 2, "idVersaoTabela": 12, "IdProduto": 501)";
}  // namespace

TEST_F(CliTest, WorkedExamplesWithFullPrecision)
{
    // kExemplo leaves the object open, so each request appends its own keys and the closing brace.
    Execucao run = roda("preco", kExemplo + "}");
    ASSERT_EQ(run.codigo, 0) << run.erro.toStdString();
    EXPECT_TRUE(run.erro.isEmpty());
    EXPECT_TRUE(run.saida.startsWith(R"({"Resultado":16.7056)")) << run.saida.toStdString();
    // 17 significant digits: the printed number reads back as the same double
    EXPECT_TRUE(run.saida.contains(R"("Markup":40.140000000000001)")) << run.saida.toStdString();

    // Customer 1002 changes rAlIcms to 17 and AlIcmsUFDest to 18, sets ConsumidorFinal to tcfSim
    // and raises Resultado to 19.1122.
    run = roda("preco", kExemplo + R"(, "IdCliente": 1002})");
    ASSERT_EQ(run.codigo, 0) << run.erro.toStdString();
    EXPECT_TRUE(run.saida.startsWith(R"({"Resultado":19.1122)")) << run.saida.toStdString();
    const QJsonObject o = run.json();
    EXPECT_EQ(o["rAlIcms"].toDouble(), 17);
    EXPECT_EQ(o["AlIcmsUFDest"].toDouble(), 18);
    EXPECT_EQ(o["TPrecoVenda"].toObject()["ConsumidorFinal"].toString(), "tcfSim");
    EXPECT_EQ(o["Mensagens"].toArray().size(), 0);
    EXPECT_FALSE(o["Abortado"].toBool());
}

TEST_F(CliTest, PrintsWhatTheLibraryComputes)
{
    // Enumerations by value name, Booleans, and keys left out at their defaults.
    const QByteArray entrada = QByteArray(kExemplo).replace(R"("idVersaoTabela": 12)", R"("idVersaoTabela": 11)")
                               + R"(, "IdCliente": 1003, "TipoFrete": "tfccSim", "ManterPorcFrete": 4,
        "Filial": "tfFilialRJ", "CalculaLucroReal": true, "ValorLiquidoDigitado": 21.5,
        "Quantidade": 3, "PorcJuros": 2, "ClienteCodicaoEspecialTributacao": "tccetNao", "rLucroReal": 5})";
    const Execucao run = roda("preco", entrada);
    ASSERT_EQ(run.codigo, 0) << run.erro.toStdString();
    const QJsonObject o = run.json();

    // The expected values come from the library over the same database, so each number must agree
    // as an exact double.
    DirectLookups lookups(db);
    TPrecoVenda pv(lookups);
    CalculaPrecoVendaParams p = exemploBase();
    p.IdCliente = 1003;
    p.idVersaoTabela = 11;
    p.TipoFrete = TTipoFreteContaCliente::tfccSim;
    p.ManterPorcFrete = 4;
    p.Filial = TFilial::tfFilialRJ;
    p.CalculaLucroReal = true;
    p.ValorLiquidoDigitado = 21.5;
    p.Quantidade = 3;
    p.PorcJuros = 2;
    p.rLucroReal = 5;
    const CalculaPrecoVendaResult r = pv.CalculaPrecoVenda(p);

    EXPECT_EQ(o["Resultado"].toDouble(), r.Resultado);
    EXPECT_EQ(o["rAlIcms"].toDouble(), r.rAlIcms);
    EXPECT_EQ(o["AlIcmsUFDest"].toDouble(), r.AlIcmsUFDest);
    EXPECT_EQ(o["AlFcp"].toDouble(), r.AlFcp);
    EXPECT_EQ(o["PercRedBCIcms"].toDouble(), r.PercRedBCIcms);
    EXPECT_EQ(o["PorcClienteAcrescimoTabela"].toDouble(), r.PorcClienteAcrescimoTabela);
    EXPECT_EQ(o["ValorVerba"].toDouble(), r.ValorVerba);
    EXPECT_EQ(o["rLucroReal"].toDouble(), r.rLucroReal);
    EXPECT_EQ(o["LucroMonetarioUnt"].toDouble(), r.LucroMonetarioUnt);
    EXPECT_EQ(o["AlFreteCobrado"].toDouble(), r.AlFreteCobrado);
    const QJsonObject campos = o["TPrecoVenda"].toObject();
    for (const auto& [nome, valor] : pv.Campos())
        EXPECT_EQ(campos[nome].toDouble(), valor) << nome.toStdString();
    // The TPrecoVenda object holds every Campos field plus ConsumidorFinal, which is written by
    // its value name.
    EXPECT_EQ(campos.size(), pv.Campos().size() + 1);
    EXPECT_EQ(campos["ConsumidorFinal"].toString(), enumName(pv.ConsumidorFinal));
    // A nonzero ValorVerba and a rLucroReal moved off its input of 5 show the fields were
    // computed, not echoed.
    EXPECT_NE(r.ValorVerba, 0);
    EXPECT_NE(r.rLucroReal, 5);
}

TEST_F(CliTest, SilentAbortPrintsOnlyTheMessages)
{
    // Customer 1014 aborts the calculation quietly: the exit code stays 0 and the output holds
    // only the messages and Abortado.
    const Execucao run = roda("preco", kExemplo + R"(, "IdCliente": 1014})");
    ASSERT_EQ(run.codigo, 0);
    EXPECT_EQ(run.json(), QJsonDocument::fromJson(R"({"Mensagens":["Erro função RetDiferencialAliquota"],"Abortado":true})")
                              .object());

    // st aborts the same way for MT and then leaves ValorSt out.
    const Execucao mt = roda("st", R"({"EstadoOrigem":"SC","EstadoDestino":"MT","CodigoProduto":501,"CodigoCliente":1011})");
    ASSERT_EQ(mt.codigo, 0);
    EXPECT_TRUE(mt.json()["Abortado"].toBool());
    EXPECT_FALSE(mt.json().contains("ValorSt"));
}

TEST_F(CliTest, StAndFreight)
{
    Execucao run = roda("st", R"({"TipoSistema":"tsForcaVendas","EstadoOrigem":"SC","EstadoDestino":"RJ",
        "CodigoProduto":501,"CodigoCliente":1007,"Filial":"tfMatriz","vlProdutos":100,"TipoMovimento":"tmSaida","IdCfop":18})");
    ASSERT_EQ(run.codigo, 0) << run.erro.toStdString();
    QJsonObject o = run.json();
    EXPECT_TRUE(o["Resultado"].toBool());
    // With VlIvaSt near 57.9487, ValorSt is (100 + 57.9487) * 0.2 - 12, about 19.5897.
    EXPECT_NEAR(o["VlIvaSt"].toDouble(), 57.9487, 5e-5);
    EXPECT_NEAR(o["ValorSt"].toDouble(), (100 + o["VlIvaSt"].toDouble()) * 0.2 - 12, 1e-9);
    EXPECT_EQ(o["IdCfop"].toInt(), 18);
    EXPECT_EQ(o["CST"].toInt(), 10);
    EXPECT_EQ(o["Cfop"].toString(), "");
    // Exactly 11 keys, so the output carries nothing beyond the expected fields.
    EXPECT_EQ(o.keys().size(), 11);

    // A false Resultado with one message still exits with 0.
    run = roda("st", R"({"EstadoOrigem":"SC","EstadoDestino":"TO","CodigoProduto":501,"CodigoCliente":1014})");
    ASSERT_EQ(run.codigo, 0);
    EXPECT_FALSE(run.json()["Resultado"].toBool());
    EXPECT_EQ(run.json()["Mensagens"].toArray().size(), 1);

    run = roda("frete", R"({"IdTransportadora":20,"IdCliente":1002,"IdMunicipio":4205407,"ValorPedido":1000,"Peso":100,
        "Conexao":1})");
    ASSERT_EQ(run.codigo, 0) << run.erro.toStdString();
    o = run.json();
    EXPECT_TRUE(o["Resultado"].toBool());
    // 45 + 45 * 12 / 88 equals 45 / 0.88, about 51.14. The comparison is exact, so the tool must
    // reach the same double.
    EXPECT_EQ(o["Frete"].toDouble(), 45 + 45 * 12.0 / 88);
    EXPECT_FALSE(o["Abortado"].toBool());

    // For this IdMunicipio no carrier table is found: Resultado is false, Frete is 0 and the exit
    // code is still 0.
    run = roda("frete", R"({"IdTransportadora":20,"IdCliente":1002,"IdMunicipio":3550308,"ValorPedido":1000})");
    ASSERT_EQ(run.codigo, 0);
    EXPECT_FALSE(run.json()["Resultado"].toBool());
    EXPECT_EQ(run.json()["Frete"].toDouble(), 0);
    EXPECT_TRUE(run.json()["Mensagens"].toArray().first().toString().startsWith("Tabela Transportadora não localizada"));
}

TEST_F(CliTest, BadInputExitsTwoWithNothingOnStandardOutput)
{
    const struct {
        const char* comando;
        QByteArray entrada;
    } casos[] = {
        {"preco", "{\"rCusto\": 10"},
        {"preco", "[1, 2]"},
        {"preco", ""},
        {"preco", R"({"Custo": 10})"},
        {"preco", R"({"rCusto": "10"})"},
        {"preco", R"({"rCusto": null})"},
        {"preco", R"({"IdCliente": 1.5})"},
        {"preco", R"({"UsaTTD": 1})"},
        {"preco", R"({"TipoFrete": "sim"})"},
        {"preco", R"({"TipoFrete": 0})"},
        {"preco", R"({"TipoSistema": "tsInterno"})"},
        {"preco", R"({"EstadoDestinoTabelaPreco": 35})"},
        {"st", R"({"IdCfop": "27"})"},
        {"st", R"({"IdProduto": 501})"},
        {"frete", R"({"Conexao": 2})"},
        {"frete", R"({"Peso": "10"})"},
        {"preco", R"({"rCusto": 10, "rCusto": 11})"},
        {"preco", R"({"rCusto": 10, "rC\u0075sto": 11})"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada.toStdString());
        const Execucao run = roda(QString::fromLatin1(c.comando), c.entrada);
        EXPECT_EQ(run.codigo, 2);
        EXPECT_TRUE(run.saida.isEmpty());
        EXPECT_TRUE(run.erro.contains("invalid input")) << run.erro.toStdString();
    }

    // An unknown subcommand also exits with 2.
    EXPECT_EQ(roda({"--config", config, "calcula"}, "{}").codigo, 2);
    const Execucao semArquivo = roda({"--config", dir.filePath("nao-existe.ini"), "preco"}, "{}");
    EXPECT_EQ(semArquivo.codigo, 2);
    EXPECT_TRUE(semArquivo.erro.contains("settings: Arquivo de configura")) << semArquivo.erro.toStdString();
    // --version runs without a settings file and exits 0.
    const Execucao versao = roda(QStringList{"--version"}, "");
    EXPECT_EQ(versao.codigo, 0);
    EXPECT_TRUE(versao.saida.startsWith("vortan-cli 1.357"));
}

TEST_F(CliTest, FailedConnectionExitsTwo)
{
    // Listening on LocalHost picks a free port, and closing the server leaves that port with
    // nothing listening.
    QTcpServer livre;
    ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
    const int porta = livre.serverPort();
    livre.close();
    config = escreveConfig(porta, QStringLiteral("sem-servidor.ini"));
    for (const char* comando : {"preco", "st", "frete"}) {
        SCOPED_TRACE(comando);
        const Execucao run = roda(QString::fromLatin1(comando), "{}");
        EXPECT_EQ(run.codigo, 2);
        EXPECT_TRUE(run.saida.isEmpty());
        EXPECT_TRUE(run.erro.contains("database")) << run.erro.toStdString();
    }
}

// The answer is only given when it reaches its reader, and only when it is a number.
TEST_F(CliTest, ResultThatCannotBeWrittenOrIsNotFiniteExitsTwo)
{
    // A cost of 1e308 drives the result out of the finite range, so the tool refuses to print it.
    const Execucao estouro = roda("preco", R"({"rCusto": 1e308, "rComissao": 5, "rLucro": 10, "idVersaoTabela": 12,
        "IdProduto": 501})");
    EXPECT_EQ(estouro.codigo, 2);
    EXPECT_TRUE(estouro.erro.contains("is not a finite number")) << estouro.erro.toStdString();
    EXPECT_TRUE(estouro.saida.isEmpty());
    EXPECT_TRUE(estouro.erro.startsWith("vortan-cli: calculation failed: ")) << estouro.erro.toStdString();

    const struct {
        const char* redirecao;
        const char* motivo;
    } saidas[] = {{"> /dev/full", "No space left on device"}, {">&-", "standard output is closed"}};
    for (const auto& s : saidas) {
        SCOPED_TRACE(s.redirecao);
        QProcess shell;
        // The shell gets the tool's path as $0 and the settings file as $1, so only the
        // redirection is pasted into the command text.
        shell.start("/bin/sh", {"-c", QStringLiteral("\"$0\" --config \"$1\" preco %1").arg(QLatin1String(s.redirecao)),
                                QStringLiteral(VORTAN_CLI), config});
        ASSERT_TRUE(shell.waitForStarted());
        shell.write(kExemplo + "}");
        shell.closeWriteChannel();
        ASSERT_TRUE(shell.waitForFinished(60000));
        EXPECT_EQ(shell.exitCode(), 2);
        EXPECT_TRUE(shell.readAllStandardError().contains(QByteArray("cannot write the result: ") + s.motivo));
    }
}

TEST_F(CliTest, StalledServerExitsTwoWithinTheReadTimeout)
{
    const ConnectionProfile servidor = s_schema->profile();
    // Puts the proxy in Stall mode between the tool and the real server, so the two-second
    // read_timeout set below decides how long the tool waits.
    const LatencyProxy proxy(servidor.host, quint16(servidor.port), 0, LatencyProxy::Mode::Stall);
    config = escreveConfig(proxy.port(), QStringLiteral("parado.ini"));
    // The temporary QSettings is destroyed at the end of this statement, which writes read_timeout
    // before the tool starts.
    QSettings(config, QSettings::IniFormat).setValue("main/read_timeout", 2);
    QElapsedTimer relogio;
    relogio.start();
    const Execucao run = roda("preco", kExemplo + "}");
    // Two seconds of read timeout plus five seconds of slack for start-up and connecting.
    EXPECT_LT(relogio.elapsed(), 2000 + 5000);
    EXPECT_EQ(run.codigo, 2);
    EXPECT_TRUE(run.saida.isEmpty());
    EXPECT_TRUE(run.erro.contains("database")) << run.erro.toStdString();
}
