/*
 * Test helpers for the customer tests. They seed the reference tables, build JSON bodies shaped
 * like the ReceitaWS company lookup and the ViaCEP address lookup, and run a local stub HTTP
 * server that answers by request path. ServicosFalsos presets the two answers, and tests may
 * change them before calling configura, which points the service URLs in Settings at the stub. The
 * destructor loads an empty settings path, so those URLs do not outlive the object.
 */
#include "Apoio.h"

#include "Settings.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

void carregaCadastrosBasicos(const TestDatabase& banco)
{
    // Customers 13 and 100002 belong to representative 8 and the others to 7. Customer 14 points
    // to municipio 9999999, which has no row, so tests can cover another representative's
    // customers and a missing municipality.
    banco.run(QStringLiteral(
        "INSERT INTO uf (id, sigla, nome) VALUES (42, 'SC', 'Santa Catarina'), (35, 'SP', 'São Paulo'),"
        " (24, 'RN', 'Rio Grande do Norte');"
        "INSERT INTO municipio (ID, codigo, nome, id_uf, fk_estado_id) VALUES"
        " (4205407, 4205407, 'FLORIANOPOLIS', 42, 42), (4209102, 4209102, 'JOINVILLE', 42, 42),"
        " (4202404, 4202404, 'BLUMENAU', 42, 42), (3550308, 3550308, 'SAO PAULO', 35, 35),"
        " (4211900, 4211900, 'PALHOCA', 42, 42);"
        "INSERT INTO cliente (id, razao_social, nome_fantasia, cnpj, inscricao_estadual, id_municipio, estado, cep,"
        " bairro, endereco, numero, fone, email_nfe, tributacao, codigo_representante) VALUES"
        " (11, 'ATACADO ILHA LTDA', 'ILHA', '27315948000192', '192446203', 4205407, 'SC', '88070017', 'ESTREITO',"
        "  'RUA GENERAL LIBERATO', '1250', '4831010137', 'nfe@ilha.com.br', '1', 7),"
        " (12, 'MERCADO BOA VISTA', 'BOA VISTA', '31846205000116', '224158002', 4209102, 'SC', '89201034', 'AMERICA',"
        "  'RUA DOS SUICOS', '845', '4731020274', NULL, '2', 7),"
        " (13, 'CLIENTE DE OUTRO REP', 'OUTRO', '45190327000101', '1', 3550308, 'SP', '01310068', 'BELA VISTA',"
        "  'RUA TREZE', '1', '1131040548', NULL, '1', 8),"
        " (14, 'SEM MUNICIPIO LTDA', 'SEM', '38271654000122', '2', 9999999, 'SC', '88000000', 'X', 'Y', '1', '1', NULL,"
        "  '1', 7),"
        " (100001, 'NOVO CLIENTE UM LTDA', 'NOVO UM', '33444555000181', '3', 4202404, 'SC', '89010051', 'VELHA',"
        "  'RUA H', '310', '4731030411', NULL, '1', 7),"
        " (100002, 'NOVO DE OUTRO REP', 'NOVO OUTRO', '19131100000185', '4', 4202404, 'SC', '89010051', 'VELHA',"
        "  'RUA H', '311', '4731030411', NULL, '1', 8);"));
}

// The replacements in trocas are applied first, replacing or adding members; semMembros is applied
// after them, so a key listed in both ends up missing.
QByteArray empresaReceitaWs(const QMap<QString, QJsonValue>& trocas, const QStringList& semMembros)
{
    QJsonObject o{
        {"abertura", "12/03/1998"},
        {"situacao", "ATIVA"},
        {"tipo", "MATRIZ"},
        {"nome", "DISTRIBUIDORA SABOR DO SUL LTDA"},
        {"fantasia", "SABOR DO SUL"},
        {"porte", "DEMAIS"},
        {"natureza_juridica", "206-2 - Sociedade Empresária Limitada"},
        {"atividade_principal", QJsonArray{QJsonObject{{"code", "46.39-7-01"}, {"text", "Comércio atacadista"}}}},
        {"logradouro", "RUA FELIPE SCHMIDT"},
        {"numero", "515"},
        {"complemento", "SALA 2"},
        {"municipio", "FLORIANOPOLIS"},
        {"bairro", "CENTRO"},
        {"uf", "SC"},
        {"cep", "88.010-001"},
        {"email", "contato@sabordosul.com.br"},
        {"telefone", "(48) 3222-1100"},
        {"data_situacao", "12/03/1998"},
        {"cnpj", "11.222.333/0001-81"},
        {"ultima_atualizacao", "2024-05-02T10:11:12.000Z"},
        {"status", "OK"},
        {"efr", ""},
        {"motivo_situacao", ""},
        {"situacao_especial", ""},
        {"data_situacao_especial", ""},
        {"capital_social", "50000.00"},
        {"qsa", QJsonArray{}},
        {"billing", QJsonObject{{"free", true}, {"database", true}}},
    };
    for (auto it = trocas.begin(); it != trocas.end(); ++it)
        o.insert(it.key(), it.value());
    for (const QString& m : semMembros)
        o.remove(m);
    return QJsonDocument(o).toJson();
}

// Only the ibge member varies; the constructor passes 4205407, which is the municipio ID seeded
// for FLORIANOPOLIS.
QByteArray enderecoViaCep(const QString& ibge)
{
    return QJsonDocument(QJsonObject{{"cep", "88010-001"},
                                     {"logradouro", "Rua Felipe Schmidt"},
                                     {"complemento", ""},
                                     {"unidade", ""},
                                     {"bairro", "Centro"},
                                     {"localidade", "Florianópolis"},
                                     {"uf", "SC"},
                                     {"estado", "Santa Catarina"},
                                     {"regiao", "Sul"},
                                     {"ibge", ibge},
                                     {"gia", ""},
                                     {"ddd", "48"},
                                     {"siafi", "8105"}})
        .toJson();
}

ServicosFalsos::ServicosFalsos()
    : servidor([this](const StubHttpServer::Request& r) {
          const auto it = respostas.constFind(r.path);
          if (it != respostas.constEnd())
              return it.value();
          return StubHttpServer::json(R"({"status":"ERROR","message":"não encontrado"})", 404);
      })
{
    // respostaEmpresa() and respostaCep() are assigned through the lvalues they return, which
    // presets the answers a test can overwrite.
    respostaEmpresa() = StubHttpServer::json(empresaReceitaWs());
    respostaCep() = StubHttpServer::json(enderecoViaCep("4205407"));
}

ServicosFalsos::~ServicosFalsos() { Settings::load(QString()); }

// Returns the path of each recorded request, so a test can check which services were called.
QList<QByteArray> ServicosFalsos::caminhos() const
{
    QList<QByteArray> out;
    for (const auto& r : servidor.requests)
        out << r.path;
    return out;
}

void ServicosFalsos::configura(int timeoutMs)
{
    const QString arquivo = m_pasta.filePath(QStringLiteral("vortan.ini"));
    {
        QSettings s(arquivo, QSettings::IniFormat);
        s.setValue(QStringLiteral("services/receitaws_url"), servidor.baseUrl());
        // Only the ViaCEP URL gets a trailing slash; the ReceitaWS URL is stored bare.
        s.setValue(QStringLiteral("services/viacep_url"), servidor.baseUrl() + QStringLiteral("/"));
        s.setValue(QStringLiteral("services/timeout_ms"), timeoutMs);
    }
    Settings::load(arquivo);
}
