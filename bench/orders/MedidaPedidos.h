#pragma once

// What the order benchmarks share: an action's statements and time, the `figure:` line, the
// order database with its fixtures, and a profile through the latency proxy.
#include "Database.h"
#include "LatencyProxy.h"
#include "TestDatabase.h"

#include <QElapsedTimer>

#include <cstdio>
#include <functional>

struct Medida {
    double statements = 0;
    double ms = 0;
};

// Mean statements on `db` and milliseconds of `vezes` runs of `acao`.
inline Medida mede(Database& db, const std::function<void()>& acao, int vezes = 1)
{
    const quint64 antes = db.statementCount();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < vezes; ++i)
        acao();
    return {double(db.statementCount() - antes) / vezes, double(t.elapsed()) / vezes};
}

inline void figura(const char* nome, double valor, const char* unidade)
{
    std::printf("figure: %s = %.1f %s\n", nome, valor, unidade);
}

// The pricing and order fixtures every order benchmark starts from.
inline void CarregaFixturesPedido(TestDatabase& banco)
{
    banco.runFile(sourcePath(QStringLiteral("tests/pricing/fixture.sql")));
    banco.runFile(sourcePath(QStringLiteral("tests/orders/fixture.sql")));
}

// `banco`'s profile, reached through `proxy`.
inline ConnectionProfile PeloProxy(const TestDatabase& banco, const LatencyProxy& proxy)
{
    ConnectionProfile p = banco.profile();
    p.host = QStringLiteral("127.0.0.1");
    p.port = proxy.port();
    return p;
}
