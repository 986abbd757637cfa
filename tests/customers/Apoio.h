#pragma once

#include "Database.h"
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
// otherwise; a settings file points [services] at it.
class ServicosFalsos {
public:
    ServicosFalsos();
    ~ServicosFalsos();

    QMap<QByteArray, StubHttpServer::Response> respostas;  // by request path
    StubHttpServer servidor;
    QList<QByteArray> caminhos() const;

    // Points the settings at this stub with this time limit.
    void configura(int timeoutMs = 3000);

private:
    QTemporaryDir m_pasta;
};

#include <ostream>
// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
