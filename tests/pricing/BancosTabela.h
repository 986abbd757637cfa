#pragma once

#include "Database.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

// The order database and, when a suite asks for one, the back-office database of the
// price-list tests, created by the suite from files under tests/ and opened for each test
// (`db` main, `ext` back office) in the sessions' relaxed mode.
class BancosTabela : public ::testing::Test {
protected:
    // `sqlPedidos`: further SQL run on the order database after its files.
    static void criaBancos(const QStringList& pedidos, const QStringList& erp = {}, const QString& sqlPedidos = {});
    static void apagaBancos();
    static const TestDatabase& pedidos() { return *s_order; }
    static const TestDatabase& erp() { return *s_erp; }

    void SetUp() override;

    Database db{QStringLiteral("tabela-test")};
    Database ext{QStringLiteral("tabela-test-ext")};

private:
    static std::unique_ptr<TestDatabase> s_order;
    static std::unique_ptr<TestDatabase> s_erp;
};
