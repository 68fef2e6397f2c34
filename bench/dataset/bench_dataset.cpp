// 100,000 rows opened in a query and shown in a grid with a footer sum,
// against bare PQexecParams reading the same rows. Each variant runs in a
// process of its own so that peak memory is its own:
//   eval "$(scripts/db env)"; build/bench/dataset/bench_dataset
#include <libpq-fe.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/BenchUtil.h"
#include "framework/DataSetModel.h"
#include "session/U_Datamodule_Library.h"

namespace {

using doca::bench::demoConninfo;

// One text serves both variants: runRaw rewrites :rows as $1, runDataset binds it by name. Row 1
// has weight 0.143 (1 / 7 to three places), and the weights repeat every 1000 rows.
const char* kSql =
    "SELECT g AS id, 'Produto ' || g AS product, round((g % 1000) / 7.0, 3)::numeric(12,3) AS "
    "weight,"
    " (g % 5)::integer AS quantity, timestamp '2026-01-01 00:00:00' + g * interval '1 minute' AS "
    "made"
    " FROM generate_series(1, :rows) g";

long peakKb() {
    // Linux gives ru_maxrss in KiB. It is a high-water mark that never falls, so callers subtract
    // a reading taken before the work.
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

int rowsWanted() {
    const char* v = std::getenv("BENCH_ROWS");
    // The children started by main inherit BENCH_ROWS, so both variants read the same number of
    // rows.
    return v && *v ? std::atoi(v) : 100000;
}

int runRaw() {
    PGconn* c = PQconnectdb(demoConninfo().c_str());
    if (PQstatus(c) != CONNECTION_OK) return std::fprintf(stderr, "%s", PQerrorMessage(c)), 1;
    const long base = peakKb();
    std::string sql = kSql;
    sql.replace(sql.find(":rows"), 5, "$1");
    const std::string n = std::to_string(rowsWanted());
    const char* values[] = {n.c_str()};
    QElapsedTimer t;
    t.start();
    // The final 0 asks for text results. The call returns once the whole result is in client
    // memory, so the exec time includes the transfer.
    PGresult* r = PQexecParams(c, sql.c_str(), 1, nullptr, values, nullptr, nullptr, 0);
    const qint64 open = t.nsecsElapsed();
    double sum = 0;
    long chars = 0;
    const int rows = PQntuples(r), cols = PQnfields(r);
    for (int i = 0; i < rows; ++i) {
        // Touches every value, as a reader would; printing the total keeps the compiler from
        // dropping the loop.
        for (int k = 0; k < cols; ++k) chars += std::strlen(PQgetvalue(r, i, k));
        sum += std::strtod(PQgetvalue(r, i, 2), nullptr);
    }
    const qint64 total = t.nsecsElapsed();
    std::printf(
        "raw      rows %d  exec %.1f ms  exec+read %.1f ms  peak +%ld KiB  (sum %.3f, %ld chars)\n",
        rows, open / 1e6, total / 1e6, peakKb() - base, sum, chars);
    PQclear(r);
    PQfinish(c);
    return 0;
}

int runDataset(int argc, char** argv) {
    QApplication app(argc, argv);
    auto conn = doca::pq::Connection::open(demoConninfo());
    TDataModule_Library dm;
    DataModule_Library = &dm;
    dm.Database1.AttachHandle(conn.raw());
    doca::TDBGrid grid;
    grid.resize(900, 600);
    grid.show();
    // Lets the empty window appear before the base is read, so its cost stays out of the peak and
    // the timings.
    QApplication::processEvents();
    const long base = peakKb();

    QElapsedTimer t;
    t.start();
    doca::TQuery q;
    q.SQL = QStringList{kSql};
    q.ParamByName("rows").setAsInteger(rowsWanted());
    q.Open();
    const qint64 open = t.nsecsElapsed();
    doca::TGridColumn weight{"Peso", "WEIGHT", 80, ",0.000"};
    weight.Footer = doca::FooterKind::Sum;
    weight.FooterFormat = ",0.000";
    grid.model()->setColumns({{"Id", "ID", 60},
                              {"Produto", "PRODUCT", 200},
                              weight,
                              {"Qtde", "QUANTITY", 50},
                              {"Data", "MADE", 140, "dd/mm/yyyy hh:nn"}});
    grid.setDataSet(&q);
    // repaint() paints at once, where update() would only schedule it, so the time shown includes
    // the drawing.
    grid.view()->viewport()->repaint();
    grid.footer()->repaint();
    QApplication::processEvents();
    const qint64 shown = t.nsecsElapsed();
    // Walking every record the way screens do (First/Next, FieldByName),
    // with the grid attached, then inside DisableControls.
    double sum = 0;
    // Looked up once, outside the loops, so the walks time moving and reading rather than the
    // search by name.
    doca::TField& w = q.FieldByName("weight");
    for (q.First(); !q.Eof(); q.Next()) sum += w.AsFloat();
    QApplication::processEvents();
    const qint64 walked = t.nsecsElapsed();
    q.DisableControls();
    for (q.First(); !q.Eof(); q.Next()) sum += w.AsFloat();
    q.EnableControls();
    QApplication::processEvents();
    const qint64 walked2 = t.nsecsElapsed();
    // The peak is read here, so it covers the walks as well. Footer index 2 is the weight column,
    // and the sum is halved because two walks added each weight twice, which makes it comparable
    // with the raw figure.
    std::printf(
        "dataset  rows %d  open %.1f ms  open+grid shown %.1f ms  walk %.1f ms  walk (controls "
        "disabled) %.1f ms  "
        "peak +%ld KiB  (footer %s, sum %.3f)\n",
        q.RecordCount(), open / 1e6, shown / 1e6, (walked - shown) / 1e6, (walked2 - walked) / 1e6,
        peakKb() - base, qPrintable(grid.footerText(2)), sum / 2);
    // q is declared after grid and so destroyed first; the grid has to let go of it before that.
    // The handle is likewise detached while conn is still open.
    grid.setDataSet(nullptr);
    q.Close();
    dm.Database1.AttachHandle(nullptr);
    DataModule_Library = nullptr;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Set in the environment, so the child processes started below inherit it too.
    doca::bench::offscreenByDefault();
    if (argc > 1 && std::strcmp(argv[1], "raw") == 0) return runRaw();
    if (argc > 1 && std::strcmp(argv[1], "dataset") == 0) return runDataset(argc, argv);
    // Both, each in a fresh process, three times.
    int rc = 0;
    // A non-zero status ends the rounds, but only after both modes of the current one have run.
    // argv[0] is quoted for the shell in case its path has spaces.
    for (int i = 0; i < 3 && rc == 0; ++i)
        for (const char* mode : {"raw", "dataset"})
            rc |= std::system((std::string("\"") + argv[0] + "\" " + mode).c_str());
    return rc;
}
