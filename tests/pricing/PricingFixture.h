#pragma once

#include "Database.h"
#include "TestDatabase.h"
#include "UCalculaPrecoVerba.h"
#include "UnitCalculoST.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

// What one calculation left behind: result, fields, messages, abort, statements sent.
struct PrecoRun {
    bool abortado = false;
    QStringList mensagens;
    CalculaPrecoVendaResult r;
    QList<QPair<QString, double>> campos;
    TConsumidorFinal consumidorFinal = TConsumidorFinal::tcfNao;
    quint64 statements = 0;

    double campo(const QString& nome) const;
};

struct StRun {
    bool abortado = false;
    QStringList mensagens;
    CalculoStUnicaResult r;
    quint64 statements = 0;
};

// The order database with the pricing fixture rows, shared by the tests of one process.
// Every calculation goes through both lookup implementations: one statement per lookup,
// and a context loaded for every fixture customer and product; the two must agree on
// every output, field and message, and the loaded context must send no statement.
class PricingTest : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;

    PrecoRun preco(const CalculaPrecoVendaParams& p);
    StRun st(const CalculoStUnicaParams& p);

    static const QList<qint64> kClientes;
    static const QList<qint64> kProdutos;
    static std::unique_ptr<TestDatabase> s_schema;
    Database db{QStringLiteral("pricing-test")};
};

// The worked-example row: cost 10, commission 5, profit 10, fixed cost 3, ICMS 12,
// PIS 1.65, COFINS 7.6, freight 2, version 12, no customer, head office.
CalculaPrecoVendaParams exemploBase();
