#pragma once

#include "Erro.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QUrl>


// Addresses of the company-registry (ReceitaWS) and postal-code (ViaCEP) services and the
// time a lookup may take, from the settings file, section [services].
struct ConfigServicos {
    QString receitawsUrl;
    QString viacepUrl;
    int timeoutMs = 15000;

    static ConfigServicos lidas();

    QUrl urlCnpj(const QString& cnpj) const;  // {receitaws}/v1/cnpj/{cnpj}
    QUrl urlCep(const QString& cep) const;    // {viacep}/ws/{cep}/json/
};

// The request did not get an HTTP answer: no connection, time-out, broken transfer.
class ErroServico : public ErroTexto {
public:
    using ErroTexto::ErroTexto;
};

struct RespostaHttp {
    int status = 0;
    QByteArray corpo;
};

// A GET that asks for JSON and waits for the answer without letting the user act meanwhile.
// An HTTP error status is an answer (its body is returned); anything else throws ErroServico.
RespostaHttp HttpGet(const QUrl& url, int timeoutMs);

// A member that cannot be read.
class ErroCampoJSON : public ErroTexto {
public:
    using ErroTexto::ErroTexto;
};

// One member of a JSON object as text: a string as it is, a number or a boolean as its
// JSON text, null as empty text. Throws ErroCampoJSON when the value is not an object or
// the member is missing.
QString LeCampoJSON(const QJsonValue& valor, const QString& campo);

// The postal code without "." and "-".
QString LimpaCep(const QString& cep);
// The telephone without "(", ")", "-", "\" and blanks; a "/" between two numbers stays.
QString LimpaFone(const QString& fone);

// ViaCEP's answer for a postal code it does not know: {"erro": "true"} or {"erro": true}.
bool CepDesconhecido(const QByteArray& corpo);
