// Gift balance of one representative: the grouped read against the one-gift-at-a-time
// reference, with 6 and 200 gifts projected, used and in the portfolio over 12 months,
// directly and over a link with added latency; each followed by the chart's twelve-month
// read, as the screen does. Needs the server of scripts/db.sh.
#include "Brindes.h"
#include "LatencyProxy.h"
#include "MesesBrindes.h"
#include "TestDatabase.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMap>
#include <QStringList>

#include <cstdio>
#include <memory>

namespace {
// A back office with `gifts` active gifts, each projected, invoiced and in the portfolio
// in every month of 2026 for representative 1.
std::unique_ptr<TestDatabase> banco(int gifts)
{
    // A separate back-office database per call. Its rows are added below.
    auto db = std::make_unique<TestDatabase>(QStringLiteral("erp"));
    QString sql = QStringLiteral(
        "INSERT INTO Filial (id, Nome, UF) VALUES (1, 'MATRIZ', 'SC');"
        "INSERT INTO Familias (ID, Familia) VALUES (9310, 'Brindes');"
        "INSERT INTO GrupoProduto (Id, Grupo) VALUES (9, 'Brindes');"
        "INSERT INTO TipoProduto (ID, Tipo) VALUES (12, 'Brinde');"
        "INSERT INTO Pessoa (ID, Nome) VALUES (100, 'MERCADO');"
        "INSERT INTO PessoaRepresentante (ID, nomerepresentante) VALUES (1, 'ANA');"
        "INSERT INTO TipoDocumento (ID, Descricao, EntradaSaida, CfopExt) VALUES (5, 'Remessa', 0, '5.949');"
        "INSERT INTO StatusProjecaoBrinde (id, Status) VALUES (1, 'Pendente');");
    QStringList produtos, projecoes, itens, carteira;
    QStringList notas, pedidos;
    // One invoice and one order per month of 2026, with ids equal to the month. The month is
    // zero-padded, so m = 3 gives '2026-03-10'.
    for (int m = 1; m <= 12; ++m) {
        notas << QStringLiteral("(%1, '2026-%2-10', %1, 100, 1, 5)").arg(m).arg(m, 2, 10, QLatin1Char('0'));
        pedidos << QStringLiteral("(%1, '2026-%2-12', 100, 1)").arg(m).arg(m, 2, 10, QLatin1Char('0'));
    }
    // For each gift g and month m there are three rows. The projection has quantity 10 + m, the
    // invoice item on invoice m has quantity m, and the order item on order m has quantity 2. With
    // 200 gifts that is 2400 rows in each of the three tables.
    for (int g = 1; g <= gifts; ++g) {
        produtos << QStringLiteral("(%1, 'BRINDE %1', 9310, 9, 12)").arg(g);
        for (int m = 1; m <= 12; ++m) {
            projecoes << QStringLiteral("(%1, %2, %3, 1)").arg(Periodo(2026, m)).arg(g).arg(10 + m);
            itens << QStringLiteral("(%1, %2, %3)").arg(m).arg(g).arg(m);
            carteira << QStringLiteral("(%1, %2, 2)").arg(m).arg(g);
        }
    }
    sql += QStringLiteral("INSERT INTO Produto (ID, Produto, fk_Familias_ID, fk_GrupoProduto_id, fk_TipoProduto_id) VALUES ")
        + produtos.join(',') + ';';
    sql += QStringLiteral("INSERT INTO ProjetaCompraBrindeRep (Periodo, fk_produto_id, Qt, fk_PessoaRepresentante_id) VALUES ")
        + projecoes.join(',') + ';';
    sql += QStringLiteral("INSERT INTO Faturamento (ID, Data, NF, fk_PessoaCliente_id, fk_PessoaRepresentante_id, "
                          "fk_TipoDocumento_id) VALUES ")
        + notas.join(',') + ';';
    sql += QStringLiteral("INSERT INTO FaturamentoItens (fk_Faturamento_id, fk_Produto_id, Quantidade) VALUES ")
        + itens.join(',') + ';';
    sql += QStringLiteral("INSERT INTO PreFaturamento (id, Data, fk_PessoaCliente_id, fk_PessoaRepresentante_id) VALUES ")
        + pedidos.join(',') + ';';
    sql += QStringLiteral("INSERT INTO PreFaturamentoItens (fk_PreFaturamento_id, fk_Produto_id, Quantidade) VALUES ")
        + carteira.join(',') + ';';
    // All inserts go in one `run`.
    db->run(sql);
    return db;
}

// Filled both by the benchmark body and by `Relogio`, then printed by `main` after all runs. A
// `QMap` prints the lines sorted by key.
QMap<QString, QString> g_figuras;

// range(0): gifts; range(1): added latency in ms; range(2): 1 = the per-gift reference
void BM_SaldoBrindes(benchmark::State& state)
{
    const int gifts = int(state.range(0));
    const int latencyMs = int(state.range(1));
    const bool porBrinde = state.range(2) == 1;
    // Built outside the timed loop, so the inserts are not part of the measured time.
    const auto erp = banco(gifts);
    ConnectionProfile p = erp->profile();
    std::unique_ptr<LatencyProxy> proxy;
    if (latencyMs > 0) {
        proxy = std::make_unique<LatencyProxy>(p.host, quint16(p.port), latencyMs);
        p.host = "127.0.0.1";
        p.port = proxy->port();
    }
    // One connection name serves every run. Each run's `Database` is destroyed when the function
    // returns.
    Database db(QStringLiteral("bench_brindes"));
    db.setProfile(p);
    db.open();
    TBrindes brindes(db, 1);
    TMesesBrindes meses;
    // Counted over all iterations and then divided. For example, 2 iterations issuing 14
    // statements give 7 per balance-and-chart.
    const quint64 antes = db.statementCount();
    for (auto _ : state) {
        // Both paths read period 202612 and are followed by the same chart read, so only the
        // balance query differs between them.
        if (porBrinde)
            brindes.ConsultaBrindesRealizadosPorBrinde(202612);
        else
            brindes.ConsultaBrindesRealizados(202612);
        meses.Consulta(db, 1, 202612);
    }
    const double statements = double(db.statementCount() - antes) / double(state.iterations());
    state.counters["statements/balance"] = statements;
    const QString caminho = porBrinde ? QStringLiteral("per-gift") : QStringLiteral("grouped");
    g_figuras.insert(QStringLiteral("balance and chart statements, %1 gifts, %2").arg(gifts).arg(caminho),
                     QStringLiteral("%1 statements").arg(statements));
}

class Relogio : public benchmark::ConsoleReporter {
public:
    // Prints the console table first, then derives figure keys from each run's name. For example,
    // "BM_SaldoBrindes/200/20/1/…" gives 200 gifts, 20 ms and the per-gift path. Names with fewer
    // than four parts are skipped.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const QStringList partes = QString::fromStdString(r.benchmark_name()).split('/');
            if (partes.size() < 4)
                continue;
            const QString caminho = partes[3] == "1" ? QStringLiteral("per-gift") : QStringLiteral("grouped");
            // The time is in the benchmark's unit, milliseconds here, formatted to one decimal.
            g_figuras.insert(QStringLiteral("balance and chart time, %1 gifts, %2, %3 ms latency").arg(partes[1], caminho, partes[2]),
                             QStringLiteral("%1 ms").arg(r.GetAdjustedRealTime(), 0, 'f', 1));
        }
    }
};
}  // namespace

// Runs 2 × 2 × 2 = 8 combinations of gifts, latency and path, each at exactly 2 iterations.
BENCHMARK(BM_SaldoBrindes)
    ->ArgsProduct({{6, 200}, {0, 20}, {0, 1}})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Relogio relogio;
    // The custom reporter takes the place of the default console one. It still prints the table
    // through its base class.
    benchmark::RunSpecifiedBenchmarks(&relogio);
    // Printed only after every run, so the statement figures and time figures of each combination
    // appear together.
    for (auto it = g_figuras.cbegin(); it != g_figuras.cend(); ++it)
        std::printf("figure: %s = %s\n", qUtf8Printable(it.key()), qUtf8Printable(it.value()));
    return 0;
}
