/*
 * Tests the web-service layer that fills in a company from its CNPJ. It covers reading JSON
 * members as text, cleaning postal codes and phone numbers, recognising an unknown-postal-code
 * answer, building service URLs from settings, and the HTTP GET helper against a local stub
 * server. The CNPJ fixture points the settings at ServicosFalsos with a 1500 ms timeout and runs
 * ServicoCNPJ on one CNPJ. It then checks the end state, the filled data, the municipality code
 * and its divergence flag, the messages shown and the paths the stub received.
 */
#include "Apoio.h"
#include "ConsultaCNPJ.h"
#include "MessageRecorder.h"
#include "ServicosWeb.h"
#include "Settings.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>

TEST(LeCampoJSON, ReadsEachKindOfMemberAsText)
{
    const QJsonObject o = QJsonDocument::fromJson(R"({
        "nome": "PADARIA \"PÃO QUENTE\" D'OESTE \\ FILIAL",
        "numero": 515,
        "capital": 12.5,
        "ativa": true,
        "vazio": "",
        "nulo": null,
        "lista": ["a", 1]
    })").object();
    // Strings come back unescaped; numbers, booleans and arrays come back as their text; empty and
    // null members both give an empty string.
    EXPECT_EQ(LeCampoJSON(o, "nome"), QString::fromUtf8("PADARIA \"PÃO QUENTE\" D'OESTE \\ FILIAL"));
    EXPECT_EQ(LeCampoJSON(o, "numero"), "515");
    EXPECT_EQ(LeCampoJSON(o, "capital"), "12.5");
    EXPECT_EQ(LeCampoJSON(o, "ativa"), "true");
    EXPECT_EQ(LeCampoJSON(o, "vazio"), "");
    EXPECT_EQ(LeCampoJSON(o, "nulo"), "");
    EXPECT_EQ(LeCampoJSON(o, "lista"), "[a,1]");
    // A missing member, or a value that is not an object, throws ErroCampoJSON.
    EXPECT_THROW(LeCampoJSON(o, "fantasia"), ErroCampoJSON);
    EXPECT_THROW(LeCampoJSON(QJsonValue(QJsonArray{o}), "nome"), ErroCampoJSON);
    EXPECT_THROW(LeCampoJSON(QJsonValue(), "nome"), ErroCampoJSON);
}

TEST(LimpezaDosCampos, PostalCodeAndTelephone)
{
    // Punctuation, spaces and backslashes are dropped, but the slash between two phone numbers is
    // kept.
    EXPECT_EQ(LimpaCep("88.010-001"), "88010001");
    EXPECT_EQ(LimpaCep("88010001"), "88010001");
    EXPECT_EQ(LimpaFone("(48) 3222-1100"), "4832221100");
    EXPECT_EQ(LimpaFone("(11) 3333-4444 / (11) 5555-6666"), "1133334444/1155556666");
    EXPECT_EQ(LimpaFone("(48)\\ 3222-1100"), "4832221100");
}

TEST(CepDesconhecido, BothFormsOfViaCepsAnswer)
{
    // An error flag of true means unknown, whether written as a string or a boolean and with any
    // spacing. A false flag, a real address or a non-JSON page does not.
    EXPECT_TRUE(CepDesconhecido(R"({"erro": "true"})"));
    EXPECT_TRUE(CepDesconhecido("{\n  \"erro\": \"true\"\n}"));
    EXPECT_TRUE(CepDesconhecido(R"({"erro": true})"));
    EXPECT_TRUE(CepDesconhecido(R"({"erro":"true"})"));
    EXPECT_FALSE(CepDesconhecido(enderecoViaCep("4205407")));
    EXPECT_FALSE(CepDesconhecido(R"({"erro": false})"));
    EXPECT_FALSE(CepDesconhecido("<html>Bad Request</html>"));
}

TEST(ConfigServicos, DefaultsAreThePublicHostsAndTheSettingsOverrideThem)
{
    // A settings file that does not exist leaves every value at its default.
    Settings::load("/nonexistent/vortan.ini");
    const ConfigServicos padrao = ConfigServicos::lidas();
    EXPECT_EQ(padrao.urlCnpj("11222333000181").toString(), "https://receitaws.com.br/v1/cnpj/11222333000181");
    EXPECT_EQ(padrao.urlCep("88010001").toString(), "https://viacep.com.br/ws/88010001/json/");
    EXPECT_GT(padrao.timeoutMs, 0);

    ServicosFalsos servicos;
    // After configura(1234), lidas reports that timeout and builds URLs on the stub server's base
    // URL.
    servicos.configura(1234);
    const ConfigServicos lidas = ConfigServicos::lidas();
    EXPECT_EQ(lidas.timeoutMs, 1234);
    EXPECT_EQ(lidas.urlCep("88010001").toString(), servicos.servidor.baseUrl() + "/ws/88010001/json/");
    // a hostile value stays one path segment
    EXPECT_EQ(lidas.urlCep("../../x?y").path(QUrl::FullyEncoded), "/ws/..%2F..%2Fx%3Fy/json/");
}

TEST(HttpGet, AsksForJsonReturnsErrorStatusBodiesAndFailsOnTransportErrors)
{
    ServicosFalsos servicos;
    servicos.respostas["/ok"] = StubHttpServer::json(R"({"a":1})");
    const QList<int> statusDeErro{400, 404, 418, 429, 500};
    for (int status : statusDeErro)
        servicos.respostas["/nao" + QByteArray::number(status)] = StubHttpServer::json(R"({"status":"ERROR"})", status);
    // The slow route waits 3000 ms, well past the 300 ms timeout used below; the cut route ends
    // its body early through cutAfter.
    StubHttpServer::Response lenta = StubHttpServer::json("{}");
    lenta.delayMs = 3000;
    servicos.respostas["/lenta"] = lenta;
    StubHttpServer::Response cortada = StubHttpServer::json(R"({"nome":"ABCDEFGHIJ"})");
    cortada.cutAfter = 5;
    servicos.respostas["/cortada"] = cortada;
    const QString base = servicos.servidor.baseUrl();

    const RespostaHttp ok = HttpGet(QUrl(base + "/ok"), 2000);
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.corpo, R"({"a":1})");
    // The first recorded request carries the header Accept: application/json.
    EXPECT_EQ(servicos.servidor.requests.value(0).headers.value("accept"), "application/json");

    // Error statuses do not throw; the status and body come back for the caller to read.
    for (int status : statusDeErro) {
        const RespostaHttp nao = HttpGet(QUrl(base + "/nao" + QString::number(status)), 2000);
        EXPECT_EQ(nao.status, status);
        EXPECT_EQ(nao.corpo, R"({"status":"ERROR"})") << status;
    }

    QElapsedTimer relogio;
    relogio.start();
    try {
        HttpGet(QUrl(base + "/lenta"), 300);
        ADD_FAILURE() << "a slow service must time out";
    } catch (const ErroServico& e) {
        EXPECT_TRUE(e.text().contains("não respondeu")) << e.text().toStdString();
    }
    // Finishing in under 2500 ms shows the wait ended at the timeout and not at the stub's 3000 ms
    // delay.
    EXPECT_LT(relogio.elapsed(), 2500);

    EXPECT_THROW(HttpGet(QUrl(base + "/cortada"), 2000), ErroServico);

    // Listening on port 0 takes a free port, and closing it leaves a port with nothing listening,
    // so the connection fails and HttpGet throws.
    QTcpServer fechado;
    fechado.listen(QHostAddress::LocalHost, 0);
    const quint16 porta = fechado.serverPort();
    fechado.close();
    EXPECT_THROW(HttpGet(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(porta)), 2000), ErroServico);
}

namespace {
class ConsultaCNPJTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        carregaCadastrosBasicos(banco);
        db.setProfile(banco.profile());
        servicos.configura(1500);
    }
    // A new ServicoCNPJ on each call reads the settings as they are at that moment, with whatever
    // stub responses the test has swapped in.
    ResultadoConsultaCNPJ consulta() { return ServicoCNPJ(db, ConfigServicos::lidas()).executa("11222333000181"); }

    TestDatabase banco{"order"};
    Database db{"ConsultaCNPJTest"};
    ServicosFalsos servicos;
    MessageRecorder mensagens;
};
}  // namespace

TEST_F(ConsultaCNPJTest, ACompanyIsReadCleanedAndItsMunicipalityConfirmed)
{
    const ResultadoConsultaCNPJ r = consulta();
    EXPECT_EQ(r.fim, ResultadoConsultaCNPJ::Fim::Concluida) << r.erro.toStdString();
    EXPECT_TRUE(r.preencher);
    EXPECT_EQ(r.dados.nome, "DISTRIBUIDORA SABOR DO SUL LTDA");
    EXPECT_EQ(r.dados.fantasia, "SABOR DO SUL");
    EXPECT_EQ(r.dados.logradouro, "RUA FELIPE SCHMIDT");
    EXPECT_EQ(r.dados.numero, "515");
    EXPECT_EQ(r.dados.bairro, "CENTRO");
    EXPECT_EQ(r.dados.uf, "SC");
    EXPECT_EQ(r.dados.cep, "88010001");
    EXPECT_EQ(r.dados.telefone, "4832221100");
    EXPECT_EQ(r.dados.situacao, "ATIVA");
    EXPECT_TRUE(r.codigoMunicipioLido);
    EXPECT_EQ(r.codigoMunicipio, 4205407);
    EXPECT_FALSE(r.municipioDiverge);
    EXPECT_FALSE(r.campoFalhou);
    EXPECT_TRUE(mensagens.entries.isEmpty());
    // The postal-code request comes after the registry request and uses the cleaned cep, 88010001.
    EXPECT_EQ(servicos.caminhos(), (QList<QByteArray>{"/v1/cnpj/11222333000181", "/ws/88010001/json/"}));
}

TEST_F(ConsultaCNPJTest, ErrorAnywhereInTheRegistryAnswerStopsSilently)
{
    // A status ERROR body and a body where "Errors" appears only inside the name both end as
    // Interrompida, with nothing filled, no message and no postal-code request.
    for (const QByteArray& corpo :
         {QByteArray(R"({"status":"ERROR","message":"CNPJ inválido"})"),
          empresaReceitaWs({{"nome", "MIRROR Errors COMERCIO LTDA"}})}) {
        servicos.servidor.requests.clear();
        servicos.respostaEmpresa() = StubHttpServer::json(corpo, 200);
        const ResultadoConsultaCNPJ r = consulta();
        EXPECT_EQ(r.fim, ResultadoConsultaCNPJ::Fim::Interrompida);
        EXPECT_FALSE(r.preencher);
        EXPECT_EQ(servicos.caminhos().size(), 1) << "no postal-code lookup";
    }
    EXPECT_TRUE(mensagens.entries.isEmpty());
}

TEST_F(ConsultaCNPJTest, AMissingMemberCostsOnlyThatMember)
{
    // With fantasia and telefone left out, each missing member shows one message, telefone's
    // first. The other fields are still filled and the lookup still completes.
    servicos.respostaEmpresa() = StubHttpServer::json(empresaReceitaWs({}, {"fantasia", "telefone"}));
    const ResultadoConsultaCNPJ r = consulta();
    EXPECT_EQ(r.fim, ResultadoConsultaCNPJ::Fim::Concluida);
    EXPECT_TRUE(r.campoFalhou);
    EXPECT_EQ(r.dados.fantasia, "");
    EXPECT_EQ(r.dados.telefone, "");
    EXPECT_EQ(r.dados.nome, "DISTRIBUIDORA SABOR DO SUL LTDA");
    EXPECT_EQ(r.codigoMunicipio, 4205407);
    ASSERT_EQ(mensagens.entries.size(), 2);
    EXPECT_TRUE(mensagens.entries[0].text.startsWith("Erro Retorno JSon. Campo: telefone "));
    EXPECT_TRUE(mensagens.entries[1].text.startsWith("Erro Retorno JSon. Campo: fantasia "));
}

TEST_F(ConsultaCNPJTest, UnknownPostalCodeKeepsTheCodeAndChecksTheNameAsABoundValue)
{
    // The two forms of the unknown-postal-code answer: the flag as a string and as a boolean.
    for (const QByteArray& desconhecido : {QByteArray(R"({"erro": "true"})"), QByteArray(R"({"erro": true})")}) {
        // the registry's municipality reaches SQL only as a value: quotes do nothing
        servicos.respostaEmpresa() =
            StubHttpServer::json(empresaReceitaWs({{"municipio", "X' OR '1'='1"}}));
        servicos.respostaCep() = StubHttpServer::json(desconhecido);
        mensagens.clear();
        ResultadoConsultaCNPJ r = consulta();
        EXPECT_EQ(r.fim, ResultadoConsultaCNPJ::Fim::Concluida) << desconhecido.toStdString();
        EXPECT_TRUE(r.preencher);
        EXPECT_FALSE(r.codigoMunicipioLido);
        // With no code from the postal service, the quoted name matches no municipality, so it
        // diverges without any message.
        EXPECT_TRUE(r.municipioDiverge);
        EXPECT_TRUE(mensagens.entries.isEmpty());

        servicos.respostaEmpresa() = StubHttpServer::json(empresaReceitaWs({{"municipio", "joinville"}}));
        r = consulta();
        EXPECT_FALSE(r.codigoMunicipioLido);
        EXPECT_FALSE(r.municipioDiverge) << "found by name, letter case ignored";
    }
}

TEST_F(ConsultaCNPJTest, MunicipalityOutsideTheDatabaseOrAnotherNameDiverges)
{
    // A municipality code that differs from the default address diverges. A code absent from the
    // database also diverges, but the lookup still completes.
    servicos.respostaCep() = StubHttpServer::json(enderecoViaCep("4209102"));
    ResultadoConsultaCNPJ r = consulta();
    EXPECT_EQ(r.codigoMunicipio, 4209102);
    EXPECT_TRUE(r.municipioDiverge);

    servicos.respostaCep() = StubHttpServer::json(enderecoViaCep("1234567"));
    r = consulta();
    EXPECT_EQ(r.fim, ResultadoConsultaCNPJ::Fim::Concluida);
    EXPECT_EQ(r.codigoMunicipio, 1234567);
    EXPECT_TRUE(r.municipioDiverge);
}

TEST_F(ConsultaCNPJTest, FailuresEndTheLookupWithOneClearError)
{
    struct Caso {
        const char* nome;
        StubHttpServer::Response empresa;
        StubHttpServer::Response endereco;
        bool preenche;
        const char* erro;
    };
    // Each 3000 ms delay exceeds the 1500 ms timeout set in SetUp.
    StubHttpServer::Response lenta = StubHttpServer::json(empresaReceitaWs());
    lenta.delayMs = 3000;
    StubHttpServer::Response cepLento = StubHttpServer::json(enderecoViaCep("4205407"));
    cepLento.delayMs = 3000;
    const StubHttpServer::Response empresa = StubHttpServer::json(empresaReceitaWs());
    // preenche is the expected preencher for each point of failure. The erro text names the cause;
    // for a non-numeric ibge it quotes the bad value.
    const Caso casos[] = {
        {"slow registry", lenta, StubHttpServer::json(enderecoViaCep("4205407")), false, "não respondeu"},
        {"slow postal code", empresa, cepLento, false, "não respondeu"},
        {"malformed registry body", StubHttpServer::json(R"({"nome": "ABC", "uf": )"), {}, false,
         "resposta inválida"},
        {"html page", StubHttpServer::json("<html><body>502 Bad Gateway</body></html>", 502), {}, false,
         "resposta inválida"},
        {"malformed postal-code body", empresa, StubHttpServer::json("{\"cep\": "), true, "resposta inválida"},
        {"ibge not a number", empresa, StubHttpServer::json(R"({"cep": "88010-001", "ibge": "42O5407"})"), true,
         "42O5407"},
    };
    for (const Caso& c : casos) {
        servicos.respostaEmpresa() = c.empresa;
        servicos.respostaCep() = c.endereco;
        mensagens.clear();
        const ResultadoConsultaCNPJ r = consulta();
        EXPECT_EQ(r.fim, ResultadoConsultaCNPJ::Fim::Falhou) << c.nome;
        EXPECT_EQ(r.preencher, c.preenche) << c.nome;
        EXPECT_FALSE(r.codigoMunicipioLido) << c.nome;
        EXPECT_TRUE(r.erro.contains(QString::fromUtf8(c.erro))) << c.nome << ": " << r.erro.toStdString();
        // These failures are reported only through r.erro, never as shown messages.
        EXPECT_TRUE(mensagens.entries.isEmpty()) << c.nome;
    }
}

TEST_F(ConsultaCNPJTest, MissingIbgeShowsTheMemberMessageAndFails)
{
    // Unlike the other postal-code failures, a missing ibge shows the member message; the lookup
    // fails with preencher still set.
    servicos.respostaCep() = StubHttpServer::json(R"({"cep": "88010-001", "uf": "SC"})");
    const ResultadoConsultaCNPJ r = consulta();
    EXPECT_EQ(r.fim, ResultadoConsultaCNPJ::Fim::Falhou);
    EXPECT_TRUE(r.preencher);
    EXPECT_FALSE(r.codigoMunicipioLido);
    ASSERT_EQ(mensagens.entries.size(), 1);
    EXPECT_TRUE(mensagens.entries[0].text.startsWith("Erro Retorno JSon. Campo: ibge "));
}
