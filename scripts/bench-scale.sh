#!/usr/bin/env bash
# The order, price-list, follow-up and gift benchmarks at 0 ms added latency, first on their own
# demo-sized rows (a private test server, as scripts/test.sh starts one), then on head office's
# volume: the instance that VORTAN_DB_DIR / VORTAN_DB_PORT select (as for db.sh), loaded with
# `scripts/db.sh load --scale`. Each benchmark database there gets the scaled rows copied in beside
# its own (VORTAN_TEST_DB_SCALED, tests/support/TestDatabase.h).
#   scripts/bench-scale.sh [BENCHMARK...]     (default: all of them; build them first)
# Prints every time figure of both runs with their ratio; the full outputs go to build/bench-scale/.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="$ROOT/build/bin"
OUT="$ROOT/build/bench-scale"

# Every benchmark at 0 ms; the gift benchmark's other latency would only repeat its cases.
args() { [[ "$1" == bench_gifts ]] && echo "--benchmark_filter=BM_SaldoBrindes/[0-9]+/0/" || true; }
export VORTAN_BENCH_LATENCY_MS=0 QT_QPA_PLATFORM=offscreen

# --run SUFFIX BENCHMARK...: the benchmarks on the server of VORTAN_TEST_DB_*, outputs to OUT/NAME.SUFFIX.
if [[ "${1:-}" == --run ]]; then
    suffix="$2"
    shift 2
    for b in "$@"; do
        echo "bench-scale.sh: $b ($suffix)" >&2
        # shellcheck disable=SC2046
        "$BIN/$b" $(args "$b") >"$OUT/$b.$suffix" 2>"$OUT/$b.$suffix.err" \
            || { echo "bench-scale.sh: $b failed ($suffix), see $OUT/$b.$suffix.err" >&2; exit 1; }
    done
    exit 0
fi

BENCHMARKS=("$@")
if ((${#BENCHMARKS[@]} == 0)); then
    BENCHMARKS=(bench_orders bench_orders_totais bench_orders_impressao bench_orders_fundo bench_orders_lista
                bench_orders_edicao bench_pricing bench_tabela bench_followup bench_followup_faturamento bench_gifts)
fi
for b in "${BENCHMARKS[@]}"; do
    [[ -x "$BIN/$b" ]] || { echo "bench-scale.sh: $BIN/$b is not built (cmake --build build --target $b)" >&2; exit 1; }
done
mkdir -p "$OUT"

# The demo-sized run, on a server of its own.
"$ROOT/scripts/with-test-server.sh" "$0" --run demo "${BENCHMARKS[@]}"
# The scaled run.
"$ROOT/scripts/db.sh" start
eval "$("$ROOT/scripts/db.sh" env)"
scaled="$(MYSQL_PWD="$VORTAN_DB_ROOT_PASSWORD" mariadb --no-defaults -h127.0.0.1 -P"$VORTAN_DB_PORT" -uroot -N -B \
    -e "SELECT (SELECT COUNT(*) FROM zovodozavu_.pedido) > 10000 AND (SELECT COUNT(*) FROM vortan.Faturamento) > 10000" \
    2>/dev/null || true)"
[[ "$scaled" == 1 ]] || { echo "bench-scale.sh: no scaled data on port $VORTAN_DB_PORT: scripts/db.sh load --scale first" >&2; exit 1; }
export VORTAN_TEST_DB_HOST="$VORTAN_DB_HOST" VORTAN_TEST_DB_PORT="$VORTAN_DB_PORT" VORTAN_TEST_DB_USER=root
export VORTAN_TEST_DB_PASSWORD="$VORTAN_DB_ROOT_PASSWORD" VORTAN_TEST_DB_SSL_CA="$VORTAN_DB_SSL_CA"
export VORTAN_TEST_DB_SSL_CERT="$VORTAN_DB_SSL_CERT" VORTAN_TEST_DB_SSL_KEY="$VORTAN_DB_SSL_KEY"
VORTAN_TEST_DB_SCALED=1 "$0" --run scale "${BENCHMARKS[@]}"

# The times of an output as "name<TAB>ms": its figures in ms and the real time of its Google Benchmark rows.
times() {
    awk '/^figure: .* ms$/ { sub(/^figure: /, ""); v = $(NF - 1); sub(/ = [0-9.]+ ms$/, ""); print $0 "\t" v; next }
         /^BM_[^ ]+ +[0-9.]+ (ms|us|ns) / { f = $3 == "ms" ? 1 : $3 == "us" ? 0.001 : 0.000001; print $1 "\t" $2 * f }' "$1" \
        | sort -t $'\t' -k1,1
}

# name, demo, scale, scale / demo
printf '%-90s %10s %10s %7s\n' "time (0 ms added latency)" "demo ms" "scale ms" "ratio"
export LC_ALL=C
for b in "${BENCHMARKS[@]}"; do
    join -t $'\t' <(times "$OUT/$b.demo") <(times "$OUT/$b.scale") \
        | awk -F'\t' -v b="$b" '{ r = $2 > 0 ? $3 / $2 : 0;
              printf "%-90s %10.3f %10.3f %6.2fx%s\n", b ": " $1, $2, $3, r, (r > 1.5 && $3 - $2 > 5) ? "  <<" : "" }'
done
