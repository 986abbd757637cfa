/*
 * Runs the command-line price-list tool against the databases the price-list screen uses and
 * compares its answers with the screen's. The suite builds the pedidos and erp databases once from
 * SQL fixtures plus kRepresentantes. Each test writes a settings file that points the tool at
 * them. naTela fills TempTabela the way the screen does, and roda sends a JSON request on standard
 * input to the tabela subcommand and returns the exit code and both outputs. The tests check that
 * the tool's rows match the screen's, that running it leaves the work table untouched, and that
 * bad requests are refused.
 */
#include "BancosTabela.h"
#include "Database.h"
#include "Execucao.h"
#include "ExportaTabela.h"
#include "GeraTabela.h"
#include "MessageRecorder.h"
#include "Session.h"
#include "TestDatabase.h"
#include "Udm.h"
#include "XlsxReader.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

namespace {
// Representative 7 as the price-list tests know him; 8 may not waive the promoter cost;
// 11 is inactive.
const char* kRepresentantes = R"(
INSERT INTO representante (id, nome, ativo, porc_salario_promotor, porc_comissao_subordinada,
                           PermiteIsentarCustoPromotor, ManterPorcentagemFrete, GeraTabelaZFM) VALUES
 (7, 'Rep 7', 'S', 2, 0.5, 1, 4, 1), (8, 'Rep 8', 'S', 2, 0, 0, 0, 0), (9, 'Rep 9', 'S', 0, 0, 0, 0, 0),
 (11, 'Inativo', 'N', 0, 0, 0, 0, 0);
)";

class CliTabelaTest : public BancosTabela {
public:
    // Built once for the whole suite and dropped in TearDownTestSuite, so every test shares the
    // same data.
    static void SetUpTestSuite()
    {
        criaBancos({"tests/pricing/fixture.sql", "tests/pricing/tabela_fixture.sql"}, {"tests/pricing/tabela_erp.sql"},
                   QString::fromUtf8(kRepresentantes));
    }
    static void TearDownTestSuite() { apagaBancos(); }

protected:
    void SetUp() override
    {
        BancosTabela::SetUp();
        config = escreveConfig(pedidos().profile().port);
    }

    // Writes the main and erp sections with the given port and a three-second connect timeout. The
    // erp external_host is set to the erp host itself, so a connection through the external
    // address reaches the test server.
    QString escreveConfig(int porta)
    {
        // The port is part of the file name, so a second configuration does not overwrite the
        // first.
        const QString caminho = dir.filePath(QStringLiteral("vortan-%1.ini").arg(porta));
        QSettings s(caminho, QSettings::IniFormat);
        ConnectionProfile p = pedidos().profile();
        p.port = porta;
        p.connectTimeoutSeconds = 3;
        writeProfile(s, "main", p);
        ConnectionProfile e = erp().profile();
        e.port = porta;
        e.connectTimeoutSeconds = 3;
        writeProfile(s, "erp", e);
        s.setValue("erp/external_host", e.host);
        return caminho;
    }

    Execucao roda(const QByteArray& entrada, const QStringList& opcoes = {}, const QString& configuracao = {})
    {
        // An empty configuracao means the file written in SetUp.
        return rodaCli(QStringList{"--config", configuracao.isEmpty() ? config : configuracao, "tabela"} + opcoes, entrada);
    }

    // The list as the screen leaves it in TempTabela for the same options.
    QList<QVariantMap> naTela(const OpcoesTabela& o)
    {
        // Captures any box the screen would show, so the comparison run stays silent.
        MessageRecorder silencio;
        // The 2 and 0.5 equal rep 7's porc_salario_promotor and porc_comissao_subordinada in
        // kRepresentantes.
        TGeraTabela(db, {7, 2, 0.5}).Consulta(o);
        return LinhasTempTabela(db, 7);
    }

    QTemporaryDir dir;
    QString config;
};

}  // namespace

TEST_F(CliTabelaTest, TheScreensListWithoutTouchingTheWorkTable)
{
    // The screen's options are set field by field, while the tool gets only the representative,
    // state, customer and DescontoFrete. Equal rows show the tool works out list 30, the special
    // conditions and ZonaFrancaManaus by itself.
    OpcoesTabela o{.Tabela = 30,
                   .Descricao = QStringLiteral("SP - Tabela São Paulo"),
                   .CondicoesEspeciais = true,
                   .ClienteCondicoesEspeciais = 1015,
                   .ZonaFrancaManaus = true};
    o.CE.PorcClienteAcrescimoTabela = 2;
    o.CE.ReducaoFrete = 1;
    const QList<QVariantMap> tela = naTela(o);
    ASSERT_EQ(tela.size(), 4);

    const QByteArray entrada =
        R"({"codigoRep": 7, "Estado": "sp", "ClienteCondicoesEspeciais": 1015, "DescontoFrete": true})";
    const Execucao run = roda(entrada);
    ASSERT_EQ(run.codigo, 0) << run.erro.toStdString();
    const QJsonObject j = run.json();
    EXPECT_EQ(j["Tabela"].toInt(), 30);
    EXPECT_EQ(j["Descricao"].toString(), o.Descricao);
    // The lowercase sp in the request comes back upper-cased.
    EXPECT_EQ(j["Estado"].toString(), QStringLiteral("SP"));
    EXPECT_EQ(j["versao"].toInt(), 12);
    EXPECT_TRUE(j["Mensagens"].toArray().isEmpty());
    const QJsonArray linhas = j["Linhas"].toArray();
    ASSERT_EQ(linhas.size(), tela.size());
    for (qsizetype i = 0; i < tela.size(); ++i) {
        const QJsonObject l = linhas[i].toObject();
        // Exactly 14 keys: the three integer, three text and eight number columns compared below.
        EXPECT_EQ(l.keys().size(), 14);
        for (const char* c : {"Codigo", "Quantidade", "UsaTTD"})
            EXPECT_EQ(l[c].toInteger(), tela[i].value(c).toLongLong()) << c;
        for (const char* c : {"Produto", "Un", "Estado"})
            EXPECT_EQ(l[c].toString(), tela[i].value(c).toString()) << c;
        for (const char* c : {"IvaSt", "v1", "v2", "v3", "v4", "Ipi", "PorcStNormal", "PorcStSimples"})
            EXPECT_EQ(l[c].toDouble(), tela[i].value(c).toDouble()) << "row " << i << " " << c;
    }

    // The CLI's own list changed nothing on the representative's screen.
    EXPECT_EQ(LinhasTempTabela(db, 7), tela);

    const Execucao csv = roda(entrada, {"--csv"});
    ASSERT_EQ(csv.codigo, 0) << csv.erro.toStdString();
    // The CSV output must equal what CsvTabela makes of the kSqlCsvTabela query for rep 7.
    EXPECT_EQ(csv.saida, CsvTabela(db.query(QString::fromLatin1(kSqlCsvTabela), {{"i", 7}})));

    const QString arquivo = dir.filePath(QStringLiteral("tabela.xlsx"));
    // Niveis [3, 1] cuts the JSON rows down to v1 and v3, while the workbook written to --xlsx
    // keeps every level.
    const Execucao xlsx = roda(R"({"codigoRep": 7, "Tabela": 30, "Niveis": [3, 1]})", {"--xlsx", arquivo});
    ASSERT_EQ(xlsx.codigo, 0) << xlsx.erro.toStdString();
    const QJsonObject primeira = xlsx.json()["Linhas"].toArray().first().toObject();
    EXPECT_TRUE(primeira.contains("v1") && primeira.contains("v3"));
    EXPECT_FALSE(primeira.contains("v2") || primeira.contains("v4")) << "other levels dropped";
    const XlsxSheet s = LeXlsx(arquivo);
    EXPECT_EQ(s.ultimaLinha, 5);
    EXPECT_TRUE(s.tem(QStringLiteral("H2"))) << "the workbook keeps every level";
}

TEST_F(CliTabelaTest, RefusalsExitTwoWithTheReason)
{
    struct Caso {
        const char* entrada;
        const char* motivo;
    };
    // Each request is refused for one reason: bad JSON or types, Niveis out of range, an unknown
    // or inactive representative, a list or state that does not fit the representative, a customer
    // without special conditions, freight options that exclude each other, or a flag rep 8 may not
    // use.
    const Caso casos[] = {
        {R"({"codigoRep": 7, "Tabela": 30)", "malformed JSON"},
        {R"({"codigoRep": 7, "Tabela": 30, "Filial": 1})", "unknown key Filial"},
        {R"({"codigoRep": 7, "Tabela": "30"})", "Tabela must be an integer"},
        {R"({"codigoRep": 7, "Tabela": 30, "Niveis": [1, 5]})", "Niveis must be"},
        {R"({"codigoRep": 99, "Tabela": 30})", "representative 99 is unknown or inactive"},
        {R"({"codigoRep": 11, "Tabela": 30})", "representative 11 is unknown or inactive"},
        {R"({"codigoRep": 7, "Tabela": 2})", "list 2 is not one of the representative's lists"},
        {R"({"codigoRep": 7, "Tabela": 30, "Estado": "PR"})", "list 30 is not the representative's list for PR"},
        {R"({"codigoRep": 7, "Estado": "MG"})", "no single list for MG"},
        {R"({"codigoRep": 7, "Tabela": 30, "ClienteCondicoesEspeciais": 1002})", "customer 1002 has no special"},
        {R"({"codigoRep": 7, "Tabela": 30, "ClienteCondicoesEspeciais": 1015, "DescontoFrete": true,
             "FreteFob": true})",
         "exclude each other"},
        {R"({"codigoRep": 7, "Tabela": 30, "DescontoFrete": true})", "DescontoFrete needs"},
        {R"({"codigoRep": 8, "Tabela": 1, "SemCustoPromotor": true})", "SemCustoPromotor is not allowed"},
        {R"({"codigoRep": 7, "Tabela": 32})", "Estado da tabela de preço não foi localizado"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        const Execucao run = roda(c.entrada);
        // A refusal exits with 2 and leaves standard output empty; the reason goes to standard
        // error only.
        EXPECT_EQ(run.codigo, 2);
        EXPECT_TRUE(run.saida.isEmpty()) << run.saida.toStdString();
        EXPECT_TRUE(QString::fromUtf8(run.erro).contains(QString::fromUtf8(c.motivo))) << run.erro.toStdString();
    }
    // No server where the settings point.
    const Execucao fora = roda(R"({"codigoRep": 7, "Tabela": 30})", {}, escreveConfig(1));
    EXPECT_EQ(fora.codigo, 2);
    EXPECT_TRUE(fora.saida.isEmpty());
    EXPECT_TRUE(fora.erro.contains("database: ")) << fora.erro.toStdString();
}
