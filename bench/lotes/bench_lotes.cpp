// The returns lot list over 100,000 lots: time until the grid paints its
// first screenful and until every page of lots is in (with the raw libpq
// statements as the baseline), time to refresh after a filter change, peak
// memory, and where the time of the largest refresh goes (server plan,
// libpq, dataset, grid). Wall-clock figures on a shared machine vary;
// run under callgrind for repeatable instruction counts:
//   scripts/db load; eval "$(scripts/db env)"
//   build/bench/lotes/bench_lotes [--lotes N] [--reps N] [--keep] [--db NAME] [--paging]
//   valgrind --tool=callgrind --instr-atstart=no
//            build/bench/lotes/bench_lotes --db NAME --profile
#include <libpq-fe.h>
#include <sys/resource.h>
#include <valgrind/callgrind.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPaintEvent>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/BenchUtil.h"
#include "framework/DataSetModel.h"
#include "returns/U_DevolucaoEntradaFisica.h"
#include "session/U_Datamodule_Library.h"
#include "session/pq.h"

using namespace doca;
using namespace doca::bench;

namespace {

// KiB from /proc/self/status: "VmHWM" (peak resident) or "VmRSS".
long statusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
    return -1;
}

// Process CPU time (user + system) in ms: what the client spends itself,
// as against waiting for the server.
double cpuMs() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 +
           (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
}

double lastCpu = 0;  // CPU ms of the last timed() call

// Wall times of repeated runs, with the CPU time of each.
struct Samples {
    std::vector<double> v, cpu;
    void add(double wall) { add(wall, lastCpu); }
    void add(double wall, double c) {
        v.push_back(wall);
        cpu.push_back(c);
    }
    double min() const { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
    double max() const { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }
};

void report(const char* what, const Samples& s, int rows) {
    std::printf("  %-46s rows %6d  median %7.1f ms (min %.1f, max %.1f, n=%zu)  cpu %6.1f ms\n",
                what, rows, median(s.v), s.min(), s.max(), s.v.size(), median(s.cpu));
}

// Runs fn and returns its wall time in ms; its CPU time goes to lastCpu.
double timed(const std::function<void()>& fn) {
    QElapsedTimer t;
    const double c0 = cpuMs();
    t.start();
    fn();
    const double wall = ms(t);
    lastCpu = cpuMs() - c0;
    return wall;
}

// The screen as the suite opens it: shown, activated, events handled until
// the grid has painted its rows.
std::unique_ptr<TF_DevolucaoEntradaFisica> abre() {
    auto l = std::make_unique<TF_DevolucaoEntradaFisica>();
    l->show();
    l->activateWindow();
    QApplication::processEvents();
    return l;
}

void clique(QCheckBox* cb) {
    cb->click();
    QApplication::processEvents();
}

int linhasGrid(TF_DevolucaoEntradaFisica& l) {
    return l.cxGrid1->model()->rowCount();
}

pq::Params parametros(TQuery& q) {
    pq::Params p;
    for (TParam* t : q.Params()) p.set(t->Name, t->Value());
    return p;
}

// A speck over the grid's first cell: children paint after their parent,
// so its paint tells that the rows under it were painted.
class PaintMark : public QWidget {
public:
    explicit PaintMark(QWidget* viewport) : QWidget(viewport) {
        setGeometry(0, 0, 2, 2);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        show();
    }
    std::function<void()> painted;

protected:
    void paintEvent(QPaintEvent*) override {
        if (painted) painted();
    }
};

// Handles events until the grid paints rows after `since`; ms from since.
double untilPainted(TF_DevolucaoEntradaFisica& l, const QElapsedTimer& since) {
    double at = -1;
    PaintMark mark(l.cxGrid1->view()->viewport());
    mark.painted = [&] {
        if (at < 0 && l.cxGrid1->model()->rowCount() > 0) at = ms(since);
    };
    l.cxGrid1->view()->viewport()->update();
    waitFor([&] { return at >= 0; }, 30000);
    return at;
}

// Handles events until every page is in; ms from since, and the longest
// turn of the event loop meanwhile (what a click would wait at most).
double untilAllIn(TF_DevolucaoEntradaFisica& l, const QElapsedTimer& since, double& longest) {
    longest = 0;
    int before = 0, after = 0;
    while (l.MainTable.Fetching()) {
        QElapsedTimer turn;
        const int rows = l.MainTable.RecordCount();
        turn.start();
        QApplication::processEvents(QEventLoop::AllEvents);
        if (ms(turn) > longest) {
            longest = ms(turn);
            before = rows;
            after = l.MainTable.RecordCount();
        }
    }
    if (std::getenv("BENCH_VERBOSE"))
        std::printf("    longest turn %.1f ms: rows %d -> %d\n", longest, before, after);
    return ms(since);
}

struct Options {
    int lotes = 100000;
    int reps = 5;
    bool keep = false;
    bool profile = false;
    bool pagingOnly = false;
    std::string db;
};

class Bench {
public:
    explicit Bench(const Options& o) : o_(o) {}
    ~Bench() {
        sessao_.reset();
        if (clone_.drop()) std::printf("dropped database %s\n", clone_.name().c_str());
    }

    void prepare() {
        std::string db = o_.db;
        if (db.empty()) {
            double t = timed([&] { clone_.create("bench_lotes", o_.keep); });
            db = clone_.name();
            std::printf("database %s cloned in %.0f ms\n", db.c_str(), t);
        }
        auto c = pq::Connection::open(conninfo(db));
        if (clone_.created()) {
            QFile f(QString::fromUtf8(LOTES_SQL));
            if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " LOTES_SQL);
            const std::string script = f.readAll().toStdString();
            double t = timed([&] {
                c.execScript("SET bench.lotes = " + std::to_string(o_.lotes) + ";\n" + script);
            });
            std::printf("generated %d lots (with bulletins, orders, invoices) in %.0f ms\n",
                        o_.lotes, t);
        }
        sessao_ = std::make_unique<Session>(std::move(c), db);
        std::printf(
            "lots in the database: %s\n",
            qPrintable(conn().exec("select count(*) from tavro_ven.lote_devolucao").text(0, 0)));
    }

    // The first screenful and every page, the default filter and every lot,
    // against the raw statements run through libpq.
    void paging() {
        std::printf("\npaging: first screenful painted, every row in\n");
        {
            auto l = abre();  // warm: fonts, styles, plans
            waitFor([&] { return !l->MainTable.Fetching(); }, 60000);
        }
        Samples firstDefault, allDefault, turnDefault;
        int rowsDefault = 0, pageRows = 0;
        for (int i = 0; i < o_.reps; ++i) {
            QElapsedTimer t;
            t.start();
            auto l = std::make_unique<TF_DevolucaoEntradaFisica>();
            l->show();
            l->activateWindow();
            pageRows = l->MainTable.RecordCount();
            firstDefault.add(untilPainted(*l, t), 0);
            double longest = 0;
            allDefault.add(untilAllIn(*l, t, longest), 0);
            turnDefault.add(longest, 0);
            rowsDefault = l->MainTable.RecordCount();
        }
        auto l = abre();
        clique(l->cbPeriodo);
        clique(l->cbEncerrados);
        waitFor([&] { return !l->MainTable.Fetching(); }, 60000);
        Samples firstAll, allAll, turnAll;
        int rowsAll = 0;
        for (int i = 0; i < o_.reps; ++i) {
            QElapsedTimer t;
            t.start();
            l->cbFinalizado->click();  // every lot
            firstAll.add(untilPainted(*l, t), 0);
            double longest = 0;
            allAll.add(untilAllIn(*l, t, longest), 0);
            turnAll.add(longest, 0);
            rowsAll = l->MainTable.RecordCount();
            if (linhasGrid(*l) != rowsAll) std::printf("  grid rows %d != %d\n", linhasGrid(*l), rowsAll);
            clique(l->cbFinalizado);
        }
        clique(l->cbFinalizado);
        waitFor([&] { return !l->MainTable.Fetching(); }, 60000);

        // Baselines: the whole statement as the list read it before (every
        // row at once), and the first page alone, through libpq.
        TQuery& q = l->MainTable;
        const std::string sql = q.SQL.join('\n').toStdString();
        const std::string page = "SELECT * FROM (\n" + sql +
                                 "\n) pagina__ ORDER BY ID_LOTE_DEVOLUCAO DESC LIMIT " +
                                 std::to_string(q.Paging.PageSize);
        pq::Params every = parametros(q), padrao = every;
        const QDate hoje = QDate::currentDate();
        padrao.set("ENCERRADOS", 0).set("FINALIZADOS", 0).set("FILTRA_PEDIDO", 1);
        padrao.set("DATA_INICIAL", QDateTime(hoje.addDays(-90), QTime(0, 0)));
        padrao.set("DATA_FINAL", QDateTime(hoje, QTime(0, 0)));
        Samples rawAllDefault, rawAll, rawPageDefault, rawPageAll;
        for (int i = 0; i < o_.reps; ++i) {
            rawAllDefault.add(timed([&] { conn().exec(sql, padrao); }));
            rawAll.add(timed([&] { conn().exec(sql, every); }));
            rawPageDefault.add(timed([&] { conn().exec(page, padrao); }));
            rawPageAll.add(timed([&] { conn().exec(page, every); }));
        }
        std::printf("  rows: default filter %d, every lot %d; first page %d\n", rowsDefault, rowsAll,
                    pageRows);
        std::printf("  load %s (/proc/loadavg)\n", load().c_str());
        result("lotes_first_screen_default_ms", median(firstDefault.v), "ms", 1);
        result("lotes_all_rows_in_default_ms", median(allDefault.v), "ms", 1);
        result("lotes_longest_turn_default_ms", median(turnDefault.v), "ms", 1);
        result("lotes_first_screen_all_ms", median(firstAll.v), "ms", 1);
        result("lotes_all_rows_in_all_ms", median(allAll.v), "ms", 1);
        result("lotes_longest_turn_all_ms", median(turnAll.v), "ms", 1);
        result("baseline_libpq_whole_default_ms", median(rawAllDefault.v), "ms", 1);
        result("baseline_libpq_whole_all_ms", median(rawAll.v), "ms", 1);
        result("baseline_libpq_first_page_default_ms", median(rawPageDefault.v), "ms", 1);
        result("baseline_libpq_first_page_all_ms", median(rawPageAll.v), "ms", 1);
        std::printf("  load %s (/proc/loadavg)\n", load().c_str());
        report("first screenful, default filter (min/max)", firstDefault, pageRows);
        report("every row in, default filter", allDefault, rowsDefault);
        report("first screenful, every lot", firstAll, pageRows);
        report("every row in, every lot", allAll, rowsAll);
        report("longest event-loop turn, every lot", turnAll, rowsAll);
    }

    void run() {
        paging();
        if (o_.pagingOnly) return;
        const long rssBase = statusKb("VmRSS"), hwmBase = statusKb("VmHWM");
        std::printf("\nmemory before the screen: RSS %ld KiB, peak %ld KiB\n", rssBase, hwmBase);

        // Warm-up: first use of fonts, styles and the plan cache are not
        // what a second opening pays.
        {
            std::unique_ptr<TF_DevolucaoEntradaFisica> l;
            double t = timed([&] { l = abre(); });
            std::printf("first opening (cold, not in the medians): %.1f ms, %d rows\n", t,
                        l->MainTable.RecordCount());
        }

        std::printf("\nopening (default filter: open lots of the last 90 days)\n");
        Samples ctor, show, close;
        int rows = 0;
        for (int i = 0; i < o_.reps; ++i) {
            std::unique_ptr<TF_DevolucaoEntradaFisica> l;
            ctor.add(timed([&] { l = std::make_unique<TF_DevolucaoEntradaFisica>(); }));
            show.add(timed([&] {
                l->show();
                l->activateWindow();
                QApplication::processEvents();
            }));
            rows = l->MainTable.RecordCount();
            if (linhasGrid(*l) != rows) std::printf("  grid rows %d != %d\n", linhasGrid(*l), rows);
            close.add(timed([&] { l.reset(); }));
        }
        Samples total;
        for (size_t i = 0; i < ctor.v.size(); ++i)
            total.add(ctor.v[i] + show.v[i], ctor.cpu[i] + show.cpu[i]);
        report("construct", ctor, rows);
        report("show until rows painted", show, rows);
        report("open total (construct + show)", total, rows);
        report("close and destroy", close, rows);
        std::printf("  memory after openings: RSS %ld KiB, peak %ld KiB (+%ld over base)\n",
                    statusKb("VmRSS"), statusKb("VmHWM"), statusKb("VmHWM") - hwmBase);

        auto l = abre();
        std::printf("\nrefresh after a filter change (one click, events handled)\n");
        {
            Samples on, off;
            int rowsOn = 0, rowsOff = 0;
            for (int i = 0; i < o_.reps; ++i) {
                on.add(timed([&] { clique(l->cbEncerrados); }));
                rowsOn = l->MainTable.RecordCount();
                off.add(timed([&] { clique(l->cbEncerrados); }));
                rowsOff = l->MainTable.RecordCount();
            }
            report("90 days, check \"Recepção Encerradas\"", on, rowsOn);
            report("90 days, uncheck \"Recepção Encerradas\"", off, rowsOff);
        }
        {
            double first = timed([&] { clique(l->cbPeriodo); });  // period off: searches at once
            std::printf("  %-46s rows %6d  %8.1f ms (once)\n", "uncheck \"Período\" (open lots)",
                        l->MainTable.RecordCount(), first);
            clique(l->cbEncerrados);
            Samples all, part;
            int rowsAll = 0, rowsPart = 0;
            for (int i = 0; i < o_.reps; ++i) {
                all.add(timed([&] { clique(l->cbFinalizado); }));
                rowsAll = l->MainTable.RecordCount();
                if (linhasGrid(*l) != rowsAll) std::printf("  grid rows differ\n");
                part.add(timed([&] { clique(l->cbFinalizado); }));
                rowsPart = l->MainTable.RecordCount();
            }
            report("no period, check \"Processo Finalizado\" (all)", all, rowsAll);
            report("no period, uncheck \"Processo Finalizado\"", part, rowsPart);
            clique(l->cbFinalizado);  // every lot on screen for the breakdown
        }
        const long hwmAll = statusKb("VmHWM");
        std::printf("  memory with every lot listed: RSS %ld KiB, peak %ld KiB (+%ld over base)\n",
                    statusKb("VmRSS"), hwmAll, hwmAll - hwmBase);

        breakdown(*l);
        l.reset();
        std::printf("\nmemory at the end: RSS %ld KiB, peak %ld KiB\n", statusKb("VmRSS"),
                    statusKb("VmHWM"));
    }

    // Where a refresh of every lot goes: the server's plan, libpq alone,
    // the dataset's Open (rows into QVariants, grid model reset), and the
    // events that lay out and paint the grid.
    void breakdown(TF_DevolucaoEntradaFisica& l) {
        TQuery& q = l.MainTable;
        const std::string sql = q.SQL.join('\n').toStdString();
        const pq::Params params = parametros(q);
        std::printf("\nbreakdown of the refresh with every lot (%d rows)\n", q.RecordCount());

        Samples server, exec, close, open, events;
        int rows = 0;
        const std::string explain = "EXPLAIN (ANALYZE, TIMING OFF, COSTS OFF) " + sql;
        for (int i = 0; i < o_.reps; ++i) {
            // Execution on the server without sending the rows.
            auto plan = conn().exec(explain, params);
            for (int k = 0; k < plan.rows(); ++k) {
                const QString line = plan.text(k, 0).trimmed();
                if (line.startsWith("Execution Time:"))
                    server.add(line.section(' ', 2, 2).toDouble(), 0);
            }
            // Closed first, so that only one result of every lot is held.
            close.add(timed([&] { q.Close(); }));
            exec.add(timed([&] { rows = conn().exec(sql, params).rows(); }));
            open.add(timed([&] { q.Open(); }));
            events.add(timed([&] { QApplication::processEvents(); }));
        }
        report("server execution only (EXPLAIN ANALYZE)", server, rows);
        report("libpq: statement executed, result read", exec, rows);
        report("dataset Close (grid emptied)", close, rows);
        report("dataset Open (statement + rows + model)", open, rows);
        report("events after Open (layout, paint)", events, rows);

        for (const char* what : {"every lot", "default filter"}) {
            pq::Params p = params;
            if (std::strcmp(what, "default filter") == 0) {
                const QDate hoje = QDate::currentDate();
                p.set("ENCERRADOS", 0).set("FINALIZADOS", 0).set("FILTRA_PEDIDO", 1);
                p.set("DATA_INICIAL", QDateTime(hoje.addDays(-90), QTime(0, 0)));
                p.set("DATA_FINAL", QDateTime(hoje, QTime(0, 0)));
            }
            auto r = conn().exec("EXPLAIN (ANALYZE, BUFFERS) " + sql, p);
            std::printf("\nplan, %s:\n", what);
            for (int i = 0; i < r.rows(); ++i) std::printf("  %s\n", qPrintable(r.text(i, 0)));
        }
    }

    // The first and a second opening, and one refresh to every lot, each
    // instrumented and dumped on its own.
    void profile() {
        CALLGRIND_START_INSTRUMENTATION;
        auto l = abre();
        CALLGRIND_STOP_INSTRUMENTATION;
        CALLGRIND_DUMP_STATS_AT("open-first");
        l.reset();
        CALLGRIND_START_INSTRUMENTATION;
        l = abre();
        CALLGRIND_STOP_INSTRUMENTATION;
        CALLGRIND_DUMP_STATS_AT("open-second");
        std::printf("opened: %d rows\n", l->MainTable.RecordCount());
        clique(l->cbPeriodo);
        clique(l->cbEncerrados);
        CALLGRIND_START_INSTRUMENTATION;
        clique(l->cbFinalizado);
        CALLGRIND_STOP_INSTRUMENTATION;
        CALLGRIND_DUMP_STATS_AT("refresh-all");
        std::printf("refreshed: %d rows\n", l->MainTable.RecordCount());
    }

private:
    pq::Connection& conn() { return sessao_->conn; }

    Options o_;
    ClonedDatabase clone_;  // none with --db
    std::unique_ptr<Session> sessao_;
};

}  // namespace

int main(int argc, char** argv) {
    offscreenByDefault();
    Options o;
    for (Args a(argc, argv); a.next();)
        if (!a.number("--lotes", o.lotes) && !a.number("--reps", o.reps, 1) &&
            !a.text("--db", o.db) && !a.flag("--keep", o.keep) && !a.flag("--profile", o.profile) &&
            !a.flag("--paging", o.pagingOnly))
            return a.usage("[--lotes N] [--reps N] [--keep] [--db NAME] [--profile] [--paging]");
    QApplication app(argc, argv);
    try {
        Bench b(o);
        b.prepare();
        if (o.profile)
            b.profile();
        else
            b.run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_lotes: %s\n", e.what());
        return 1;
    }
    return 0;
}
