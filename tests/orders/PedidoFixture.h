#pragma once

#include "Database.h"
#include "PedidoEmDigitacao.h"
#include "Session.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <memory>

// One product typed on the items page: code, Enter, quantity, Enter, optionally a level
// and an overtyped price, Enter into the commission box.
struct Digitado {
    qint64 codigo = 0;
    QString quantidade;
    int nivel = 0;   // 0: leave the level as it is
    QString valor;   // empty: keep the price shown
};

// The header of a typed order.
struct Cabecalho {
    qint64 cliente = 1001;
    QString estado = QStringLiteral("SC");
    int tabela = 1;
    double juros = 1.5;
    double descBoleto = 0;
    bool bonificado = false;
    bool freteConta = false;
    bool entregaDireta = false;
    bool isentaPromotor = false;
};

// What the representative saw for one item and what was left in the working table.
struct ItemVisto {
    QString valorMostrado;
    QString comissaoMostrada;
    QString lttd;
    double preco = 0;
    QStringList mensagens;
};

struct PedidoDigitado {
    QList<ItemVisto> itens;
    // Every column of the working rows but the id, in id order.
    QList<QVariantList> linhas;
    quint64 statements = 0;
};

// The order being typed as the tests drive it: the given header state, the working items
// open, and its parts under short names.
struct PedidoAberto {
    PedidoAberto(Database& db, const Sessao& s, const EstadoPedido& inicial, PedidoEmDigitacao::Opcoes opcoes = {});
    // Code, quantity (whose check must pass), the level when given, the typed price when given,
    // then Enter into the commission box.
    void digita(qint64 codigo, const QString& quantidade, const QString& valor = {}, int nivel = 0);
    // Only the code, the quantity and the typed price into their boxes.
    void carrega(qint64 codigo, const QString& quantidade, const QString& valor = {});

    PedidoEmDigitacao pedido;
    EstadoPedido& e;
    ItensTemp& temp;
    CabecalhoPedido& cab;
    PrecoItem& preco;
    EntradaItem& entrada;
    TotaisPedido& totais;
    BrindesTrocas& bt;
    GravacaoPedido& gravacao;
};

// The order database with the pricing and order fixtures, shared by a test program.
class PedidoFixture : public ::testing::Test {
public:
    PedidoFixture();
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;

    // The header state as the screen leaves it after the customer and list are chosen.
    EstadoPedido estadoPara(const Cabecalho& c) const;
    // Types the items on an emptied working table, on the loaded or the per-call context.
    PedidoDigitado digita(const Cabecalho& c, const QList<Digitado>& itens, bool contextoDireto);
    QList<QVariantList> linhasTemp();
    // Opens `via` as the order connection on the suite's database through a local proxy
    // listening on `porta`, giving up a read after 5 s.
    void conectaPeloProxy(Database& via, quint16 porta) const;

    static std::unique_ptr<TestDatabase> s_db;
    Database db{QStringLiteral("orders-test")};
    Sessao sessao;
};
