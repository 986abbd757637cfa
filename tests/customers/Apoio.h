#pragma once

#include "Database.h"
#include "QtPrinters.h"
#include "StubHttpServer.h"
#include "TestDatabase.h"

#include <QByteArray>
#include <QJsonValue>
#include <QMap>
#include <QTemporaryDir>

// An order database with states, a few municipalities and representative 7's customers.
void carregaCadastrosBasicos(const TestDatabase& banco);

// ReceitaWS's answer for a company, in its real layout; members can be replaced or removed.
QByteArray empresaReceitaWs(const QMap<QString, QJsonValue>& trocas = {}, const QStringList& semMembros = {});
// ViaCEP's answer for a postal code of the given IBGE municipality.
QByteArray enderecoViaCep(const QString& ibge);

// Both services on one local stub: answers by path, each a JSON body (200) unless set
// otherwise; a settings file points [services] at it. At first the registry knows the
// company of empresaReceitaWs() as CNPJ 11222333000181, and the postal-code service its
// postal code, in Florianópolis.
class ServicosFalsos {
public:
    ServicosFalsos();
    ~ServicosFalsos();

    QMap<QByteArray, StubHttpServer::Response> respostas;  // by request path
    // The answers for CNPJ 11222333000181 and for postal code 88010001.
    StubHttpServer::Response& respostaEmpresa() { return respostas["/v1/cnpj/11222333000181"]; }
    StubHttpServer::Response& respostaCep() { return respostas["/ws/88010001/json/"]; }
    StubHttpServer servidor;
    QList<QByteArray> caminhos() const;

    // Points the settings at this stub with this time limit.
    void configura(int timeoutMs = 3000);

private:
    QTemporaryDir m_pasta;
};

