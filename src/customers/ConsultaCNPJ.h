#pragma once

#include "Database.h"
#include "ServicosWeb.h"

#include <QString>

#include <functional>

// What the company registry tells about a CNPJ, postal code and telephone already cleaned.
struct DadosEmpresa {
    QString nome;
    QString logradouro;
    QString numero;
    QString bairro;
    QString municipio;
    QString uf;
    QString cep;
    QString telefone;
    QString fantasia;
    QString situacao;
};

struct ResultadoConsultaCNPJ {
    enum class Fim {
        Interrompida,  // the registry answered with an error: stop without a word
        Concluida,
        Falhou,        // `erro` tells why; boxes already filled stay
    };
    Fim fim = Fim::Falhou;
    QString erro;
    // Both answers arrived: the entry page takes `dados`.
    bool preencher = false;
    DadosEmpresa dados;
    // A member could not be read (its message was shown).
    bool campoFalhou = false;
    // The postal-code service gave the municipality's IBGE code.
    bool codigoMunicipioLido = false;
    qint64 codigoMunicipio = 0;
    // The municipality found in the database is not the registry's.
    bool municipioDiverge = false;
};

// The company-registry and postal-code lookup of a new customer: asks ReceitaWS for the
// company, ViaCEP for the IBGE code of its postal code, and checks that municipality
// against the order database. Shows the message of each member it cannot read.
class ServicoCNPJ {
public:
    ServicoCNPJ(Database& db, ConfigServicos config) : m_db(db), m_config(std::move(config)) {}

    ResultadoConsultaCNPJ executa(const QString& cnpj);

    // Called before a member's message is shown: the screen ends its busy cursor there,
    // and the rest of the lookup runs under the normal one.
    std::function<void()> antesMensagemCampo;

    static QString mensagemCampo(const QString& campo, const QString& erro);

private:
    QString campo(const QJsonValue& json, const QString& nome, ResultadoConsultaCNPJ& r);

    Database& m_db;
    ConfigServicos m_config;
};
