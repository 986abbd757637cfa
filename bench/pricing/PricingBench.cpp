// Sale-price calculation: calculations per second answering from a loaded context, and
// statements per calculation with the per-call lookups and with the loaded context; then a
// whole price list (four levels and two ST calculations per product) both ways, directly
// and over a link with added latency.
// Needs the server of scripts/db.sh (VORTAN_TEST_DB_* select it); builds its own database.
#include "Database.h"
#include "DirectLookups.h"
#include "LatencyProxy.h"
#include "LoadedLookups.h"
#include "TabelaPreco.h"
#include "TestDatabase.h"
#include "UCalculaPrecoVerba.h"
#include "UnitCalculoST.h"
#include "Udm.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>

namespace {
// Product count for the generated list. seq_1_to_%1 yields codes 20001 to 20200, and the
// price-list benchmark uses it as its largest size.
constexpr int kProdutos = 200;

// Built by preparaBanco before any benchmark runs and deleted after all of them. Each benchmark
// opens its own connection from this profile.
TestDatabase* g_db = nullptr;
// Rows of list 9, read once in main. Both the calculation loops and the price list index into
// them.
QList<TabelaPrecoRow> g_linhas;
// Product codes of g_linhas in the same order, handed to LoadedLookups to choose what it loads.
QList<qint64> g_codigos;

struct Cenario {
    const char* nome;
    qint64 cliente;
    TFilial filial;
    int versao;
    TCliCondEspecialTributacao condicao;
};
// From the cheapest to the costliest: no customer, a reseller, and a final consumer sold by
// the RJ branch with a special tax condition (the seven lookups).
const Cenario kCenarios[] = {
    {"price list, no customer", 0, TFilial::tfMatriz, 12, TCliCondEspecialTributacao::tccetNao},
    {"order, reseller", 1001, TFilial::tfMatriz, 12, TCliCondEspecialTributacao::tccetNao},
    {"final consumer, RJ branch, special condition", 1003, TFilial::tfFilialRJ, 11,
     TCliCondEspecialTributacao::tccetSim},
};

// The second insert gives every product one substitution row per state in Estados. MVA runs from
// 30 to 49 by seq mod 20, and Beneficio43sp alternates 0 and 1.
void preparaBanco()
{
    g_db = new TestDatabase(QStringLiteral("order"));
    g_db->runFile(sourcePath(QStringLiteral("tests/pricing/fixture.sql")));
    // A list of kProdutos products with an MVA in every fixture state.
    g_db->run(QStringLiteral(
                  "INSERT INTO tabela (id, codigo_produto, produto, classificacao_fiscal, un, c1, c2, c3, c4, l1, l2, "
                  "l3, l4, custofixo, pis, cofins, frete, icms, ipi, custo, CustoTTD01, UsaTTD, versao, ativo, "
                  "sequenciaTabela) SELECT 9, 20000 + seq, CONCAT('Produto ', seq), '19021900', 'CX', 5, 4, 3, 2, 10, "
                  "8, 6, 4, 3, 1.65, 7.6, 2, 12, seq MOD 3, 10 + seq / 10, 8 + seq / 10, seq MOD 2, 12, 1, seq "
                  "FROM seq_1_to_%1;"
                  "INSERT INTO substituicao_tributaria2 (CODIGO, UF, MVA, Beneficio43sp) SELECT 20000 + s.seq, e.UF, "
                  "30 + s.seq MOD 20, s.seq MOD 2 FROM seq_1_to_%1 s CROSS JOIN Estados e;")
                  .arg(kProdutos));
}

// With latenciaMs 0, this returns g_db's profile and leaves `proxy` empty. Otherwise it points the
// profile at the new proxy on 127.0.0.1. The proxy is owned by the caller's pointer, so it must
// outlive the connection opened with this profile.
ConnectionProfile perfil(int latenciaMs, std::unique_ptr<LatencyProxy>& proxy)
{
    ConnectionProfile p = g_db->profile();
    if (latenciaMs > 0) {
        proxy = std::make_unique<LatencyProxy>(p.host, quint16(p.port), latenciaMs);
        p.host = QStringLiteral("127.0.0.1");
        p.port = proxy->port();
    }
    return p;
}

// afterConnect is set before open so that it runs when the connection is made.
void abre(Database& db, const ConnectionProfile& p)
{
    db.setProfile(p);
    db.afterConnect = MyConnection1AfterConnect;
    db.open();
}

// Cycles through the list: i mod the row count picks the row, and i divided by the row count, mod
// 4, plus 1 picks the level. With 200 rows, i = 850 gives row 50 at level 1 (850 / 200 = 4, and 4
// mod 4 = 0). A scenario with a customer also sets the order state to MG.
CalculaPrecoVendaParams parametros(const Cenario& c, qint64 i)
{
    OpcoesPreco o;
    if (c.cliente)
        o.EstadoPedido = QStringLiteral("MG");
    CalculaPrecoVendaParams p = ParametrosNivel(g_linhas[i % g_linhas.size()], int(i / g_linhas.size() % 4) + 1, o);
    p.IdCliente = c.cliente;
    p.Filial = c.filial;
    p.idVersaoTabela = c.versao;
    p.ClienteCodicaoEspecialTributacao = c.condicao;
    p.EstadoDestinoTabelaPreco = QStringLiteral("SC");
    p.ValorLiquidoDigitado = 25;
    p.Quantidade = 6;
    p.LiberaCalculoVerba = TLiberaCalculoVerbaProduto::tlcvpNao;
    return p;
}

// statements/calculation is the connection's statement growth over the loop divided by the
// iterations. For example, 700 statements over 100 calculations give 7. Building the lookups
// happens before `antes`, so it is not included.
void calcula(benchmark::State& state, PricingLookups& lookups, Database& db)
{
    const Cenario& c = kCenarios[state.range(0)];
    state.SetLabel(c.nome);
    TPrecoVenda preco(lookups);
    qint64 i = 0;
    const quint64 antes = db.statementCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(preco.CalculaPrecoVenda(parametros(c, i++)).Resultado);
    state.SetItemsProcessed(state.iterations());
    state.counters["statements/calculation"] = double(db.statementCount() - antes) / double(state.iterations());
}

void BM_CalculaPrecoVenda_Loaded(benchmark::State& state)
{
    Database db(QStringLiteral("bench-loaded"));
    abre(db, g_db->profile());
    const quint64 antes = db.statementCount();
    // The load is counted apart as "statements to load", before calcula takes its own starting
    // count. The first scenario's customer is 0.
    LoadedLookups contexto(db, {kCenarios[state.range(0)].cliente}, g_codigos);
    state.counters["statements to load"] = double(db.statementCount() - antes);
    calcula(state, contexto, db);
}
// One run per scenario index 0 to 2, on a direct connection.
BENCHMARK(BM_CalculaPrecoVenda_Loaded)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_CalculaPrecoVenda_PerCall(benchmark::State& state)
{
    std::unique_ptr<LatencyProxy> proxy;
    Database db(QStringLiteral("bench-per-call"));
    // Second argument is the added latency in ms. With 0, no proxy is created.
    abre(db, perfil(int(state.range(1)), proxy));
    DirectLookups lookups(db);
    calcula(state, lookups, db);
}
// Every scenario runs direct, and the costliest one also runs at 10 ms each way. Real time is
// reported because time spent waiting on the network is not CPU time.
BENCHMARK(BM_CalculaPrecoVenda_PerCall)
    ->ArgsProduct({{0, 1, 2}, {0}})
    ->Args({2, 10})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A whole price list as the price-list screen computes it: four levels per product, and the
// ST of a normal and of a simple-regime customer for the list's state.
void BM_TabelaDePrecos(benchmark::State& state)
{
    // Arguments: 1 for the loaded context, the latency in ms, and how many products of the list to
    // price.
    const bool carregado = state.range(0) == 1;
    const int latencia = int(state.range(1));
    const qsizetype produtos = state.range(2);
    state.SetLabel(carregado ? "loaded context" : "per-call lookups");
    std::unique_ptr<LatencyProxy> proxy;
    Database db(QStringLiteral("bench-list"));
    abre(db, perfil(latencia, proxy));
    const quint64 antes = db.statementCount();
    for (auto _ : state) {
        std::unique_ptr<PricingLookups> lookups;
        // The lookups are rebuilt on each iteration, so LoadedLookups' loading of customers 1009
        // and 1010 and of the first `produtos` codes falls inside statements/product.
        if (carregado)
            lookups = std::make_unique<LoadedLookups>(db, QList<qint64>{1009, 1010}, g_codigos.mid(0, produtos));
        else
            lookups = std::make_unique<DirectLookups>(db);
        TPrecoVenda preco(*lookups);
        TCalculoSt st(*lookups);
        for (qsizetype i = 0; i < produtos; ++i) {
            double v = 0;
            // Only the level-4 price remains in `v`, and it is the product value both ST
            // calculations start from.
            for (int nivel = 1; nivel <= 4; ++nivel) {
                CalculaPrecoVendaParams p = ParametrosNivel(g_linhas[i], nivel);
                p.EstadoDestinoTabelaPreco = QStringLiteral("SP");
                v = preco.CalculaPrecoVenda(p).Resultado;
            }
            for (qint64 cliente : {1009, 1010}) {
                CalculoStUnicaParams s;
                s.EstadoOrigem = QStringLiteral("SC");
                s.EstadoDestino = QStringLiteral("SP");
                s.CodigoProduto = g_linhas[i].codigo_produto;
                s.CodigoCliente = cliente;
                s.vlProdutos = v;
                benchmark::DoNotOptimize(st.CalculoStUnica(s).ValorSt);
            }
        }
    }
    // Example: 2 iterations over 20 products with 400 statements give 10 per product.
    state.counters["statements/product"] =
        double(db.statementCount() - antes) / double(state.iterations()) / double(produtos);
}
// Both kinds of lookup price all 200 products directly, but only 20 at 10 ms. Iterations is fixed
// at 2 so that each case runs a known number of times.
BENCHMARK(BM_TabelaDePrecos)
    ->Args({0, 0, kProdutos})
    ->Args({1, 0, kProdutos})
    ->Args({0, 10, 20})
    ->Args({1, 10, 20})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Parses and removes the benchmark flags before any database work.
    benchmark::Initialize(&argc, argv);
    preparaBanco();
    {
        Database db(QStringLiteral("bench-rows"));
        abre(db, g_db->profile());
        g_linhas = LinhasTabela(db, 9);
        for (const TabelaPrecoRow& r : g_linhas)
            g_codigos.append(r.codigo_produto);
    }
    benchmark::RunSpecifiedBenchmarks();
    delete g_db;
    return 0;
}
