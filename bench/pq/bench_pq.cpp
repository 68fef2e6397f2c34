// One round trip of a one-row statement: our pq layer against bare
// PQexecParams, and BuscaValor. Runs on the private cluster's demo copy:
//   eval "$(scripts/db env)"; build/bench/pq/bench_pq
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <QCoreApplication>
#include <cstdlib>
#include <string>

#include "common/BenchUtil.h"
#include "session/U_Datamodule_Library.h"
#include "session/U_TAVRO.h"
#include "session/pq.h"

using doca::bench::demoConninfo;

namespace {

// The same query twice, differing only in placeholder style: $1 for bare libpq, :empresa for the
// layer. Change both together, or the timings stop comparing like with like.
const char* kSql =
    "SELECT codigo_empresa, razao_social FROM tavro_fis.empresa WHERE codigo_empresa = $1";
const char* kNamed =
    "SELECT codigo_empresa, razao_social FROM tavro_fis.empresa WHERE codigo_empresa = :empresa";

// The connection is opened and closed outside the loop, so only the statement's round trip, one
// field read and the freeing of the result are timed.
void BM_RawPQexecParams(benchmark::State& state) {
    PGconn* c = PQconnectdb(demoConninfo().c_str());
    const char* values[] = {"1"};
    for (auto _ : state) {
        PGresult* r = PQexecParams(c, kSql, 1, nullptr, values, nullptr, nullptr, 0);
        benchmark::DoNotOptimize(PQgetvalue(r, 0, 1));
        // Freed inside the timed loop because the layer's result also goes out of scope in each
        // iteration.
        PQclear(r);
    }
    PQfinish(c);
}
BENCHMARK(BM_RawPQexecParams)->MinTime(2.0);

void BM_PqLayer(benchmark::State& state) {
    auto c = doca::pq::Connection::open(demoConninfo());
    for (auto _ : state) {
        auto r = c.exec(kNamed, {{"empresa", 1}});
        benchmark::DoNotOptimize(r.value(0, 1));
    }
}
BENCHMARK(BM_PqLayer)->MinTime(2.0);

// BuscaValor takes no connection argument, so the global DataModule_Library is pointed at a local
// module holding c's raw handle.
void BM_BuscaValor(benchmark::State& state) {
    auto c = doca::pq::Connection::open(demoConninfo());
    TDataModule_Library dm;
    DataModule_Library = &dm;
    dm.Database1.AttachHandle(c.raw());
    for (auto _ : state)
        benchmark::DoNotOptimize(
            BuscaValor("TAVRO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", 1));
    // Both are undone before dm and c are destroyed, so the global is not left pointing at a dead
    // local.
    dm.Database1.AttachHandle(nullptr);
    DataModule_Library = nullptr;
}
BENCHMARK(BM_BuscaValor)->MinTime(2.0);

}  // namespace

// Under callgrind: `bench_pq --count N` runs N calls of each kind between
// collection toggles, so the client-side instructions per call can be read
// from the dumps (valgrind --tool=callgrind --collect-atstart=no).
int countMode(int n) {
    PGconn* c = PQconnectdb(demoConninfo().c_str());
    const char* values[] = {"1"};
    auto layer = doca::pq::Connection::open(demoConninfo());
    // Runs before instrumentation starts, keeping first-call costs out of both dumps.
    for (int warm = 0; warm < 100; ++warm) {
        PQclear(PQexecParams(c, kSql, 1, nullptr, values, nullptr, nullptr, 0));
        (void)layer.exec(kNamed, {{"empresa", 1}}).value(0, 1);
    }
    CALLGRIND_START_INSTRUMENTATION;
    // Each toggle flips the collection state, so this one switches it on only if callgrind started
    // with collection off. A dump also zeroes the counters, so "layer" holds the second loop
    // alone; with --count 1000, divide each dump by 1000.
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < n; ++i) {
        PGresult* r = PQexecParams(c, kSql, 1, nullptr, values, nullptr, nullptr, 0);
        benchmark::DoNotOptimize(PQgetvalue(r, 0, 1));
        PQclear(r);
    }
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("raw");
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < n; ++i) {
        auto r = layer.exec(kNamed, {{"empresa", 1}});
        benchmark::DoNotOptimize(r.value(0, 1));
    }
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("layer");
    PQfinish(c);
    return 0;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A non-numeric count becomes 0 through atoi: both loops are skipped, but the dumps are still
    // requested.
    if (argc == 3 && std::string(argv[1]) == "--count") return countMode(std::atoi(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
