// Labels per second of the template engine for the demo box label (layout
// 101, 203 dpi):
//   template.labels_per_s            filling the template, rows already read;
//   template.imprimelayout_labels_per_s  the whole ImprimeLayout run (statement,
//                                    filling, writing each label to /dev/null,
//                                    recording the layout's use), rolled back.
// Run: scripts/db load; eval "$(scripts/db env)"; build/bench/labels/bench_labels [--rows N]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/BenchUtil.h"
#include "labels/U_EtiquetaSaida.h"
#include "labels/U_EtiquetaZPL.h"
#include "session/pq.h"

using namespace doca;

namespace {

// The columns of the demo box label's statement, for as many boxes as asked.
QString rowsOf(int n) {
    return QStringLiteral(R"(
        SELECT 1000 + n % 4 AS "CODIGO",
               'PICANHA BOVINA RESFRIADA CX 20KG' AS "PRODUTO",
               880000 + n AS "CAIXA",
               REPLACE(TO_CHAR(19.5 + n % 7, 'FM99990.000'), '.', ',') AS "PESO",
               TO_CHAR(DATE '2026-12-01' + n % 30, 'DD/MM/YYYY') AS "PRODUCAO",
               1234 AS "SIF"
          FROM generate_series(1, %1) n)")
        .arg(n);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int rows = 20000;
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--rows")) rows = std::atoi(argv[i + 1]);
    auto conn = pq::Connection::open(bench::conninfo(bench::env("DOCA_BENCH_DB", "doca_demo")));
    conn.exec("CALL tavro.pkg_tavro__set_empresa(1)");
    const pq::Result layout =
        conn.exec("SELECT layout_etiqueta FROM tavro_ven.layout_exp WHERE id_layout_exp = 101");
    if (!layout.rows()) {
        std::fprintf(stderr, "the demo box label (layout 101) is missing: scripts/db load\n");
        return 1;
    }
    const QString templateZpl = layout.text(0, 0);
    const pq::Result data = conn.exec(rowsOf(rows).toStdString());

    QElapsedTimer t;
    double cpu = bench::cpuNs();
    t.start();
    qsizetype bytes = 0;
    for (int r = 0; r < data.rows(); ++r) bytes += PreencheTemplate(templateZpl, data, r).size();
    const double fill = data.rows() / (t.nsecsElapsed() / 1e9);
    const double fillCpu = data.rows() / ((bench::cpuNs() - cpu) / 1e9);
    if (bytes == 0) return 1;

    const int full = rows / 10;
    DefaultLabelOutput output;
    TParametrosEtiquetaList vars;
    conn.exec("BEGIN");
    cpu = bench::cpuNs();
    t.restart();
    vars.ImprimeLayout(conn, output, QStringLiteral("/dev/null"), rowsOf(full), QStringLiteral("1"),
                       101);
    const double whole = full / (t.nsecsElapsed() / 1e9);
    // This process only: the server's share of the run is in the wall figure.
    const double wholeCpu = full / ((bench::cpuNs() - cpu) / 1e9);
    conn.exec("ROLLBACK");

    std::printf("load %s\n", bench::load().c_str());
    bench::result("template.labels_per_s", fill, "labels/s", 0);
    bench::result("template.labels_per_cpu_s", fillCpu, "labels/s", 0);
    bench::result("template.imprimelayout_labels_per_s", whole, "labels/s", 0);
    bench::result("template.imprimelayout_labels_per_cpu_s", wholeCpu, "labels/s", 0);
    return 0;
}
