// Cost of one statement through the wrapper, directly and over a link with added latency.
// Needs the server of scripts/db.sh (VORTAN_TEST_DB_* select it).
#include "Database.h"
#include "LatencyProxy.h"
#include "TestDatabase.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {
void BM_BoundStatement(benchmark::State& state)
{
    const int latencyMs = int(state.range(0));
    ConnectionProfile p = testServerProfile();
    std::unique_ptr<LatencyProxy> proxy;
    if (latencyMs > 0) {
        proxy = std::make_unique<LatencyProxy>(p.host, quint16(p.port), latencyMs);
        p.host = "127.0.0.1";
        p.port = proxy->port();
    }
    Database db(QStringLiteral("bench%1").arg(latencyMs));
    db.setProfile(p);
    db.open();
    const quint64 before = db.statementCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(db.scalar("SELECT CONCAT(:a, :b, :a)", {{"a", "O'Brien\\"}, {"b", 12.5}}));
    state.counters["statements/iteration"] = double(db.statementCount() - before) / double(state.iterations());
}
BENCHMARK(BM_BoundStatement)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
