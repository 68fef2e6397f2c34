// Label output with the printer emulator (tools/printer) on a free loopback
// port, printing each label in --print-ms (20 ms by default), and the
// worker's default output:
//  - latency: from CriarEtq of the demo box label (layout 101) to the
//    emulator announcing the stored job (the last byte arrived and the
//    connection closed), and to the label's job reported "impressa" on the
//    user-interface thread (the printer's status said its labels are out),
//    one label after the other (median, 99th percentile, max);
//  - verification: drawing the demo box label and reading its barcodes
//    back, per label, on a thread of its own as the worker does, beside
//    the drawing alone;
//  - stall: 200 pallet and box labels (layouts 102 and 101) queued at once
//    from the user-interface thread; the longest gap between two turns of
//    its event loop until all have printed, timestamped by a 1 ms timer,
//    offscreen. The queuing itself counts as a turn. Beside it, the longest
//    gap of the same timer over as long a time with no label at all.
//   scripts/db load; eval "$(scripts/db env)"
//   build/bench/labels/bench_labels_saida [--count N] [--queue N] [--print-ms N] [--keep]
#include <sys/syscall.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/BenchUtil.h"
#include "core/Dialogs.h"
#include "labels/LabelJobs.h"
#include "labels/LabelVerify.h"
#include "labels/U_EtiquetaZPL.h"
#include "labels/U_GeraEtiquetaProducao.h"
#include "labels/U_RenderizaZPL.h"
#include "session/U_Datamodule_Library.h"
#include "session/pq.h"

using namespace doca;
using namespace doca::bench;

namespace {

// This thread's time on a CPU and waiting for one, in ns (the kernel's
// schedstat): a gap spent waiting for a CPU is the machine's load, one
// spent neither running nor waiting is the thread blocked on something.
struct Sched {
    qint64 cpu = 0, fila = 0;
};
Sched sched() {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%ld/schedstat", long(syscall(SYS_gettid)));
    Sched s;
    if (FILE* f = std::fopen(path, "r")) {
        long long a = 0, b = 0;
        if (std::fscanf(f, "%lld %lld", &a, &b) == 2) s = {a, b};
        std::fclose(f);
    }
    return s;
}

struct Options {
    int count = 500;
    int queue = 200;
    int printMs = 20;
    bool keep = false;
};

class Bench {
public:
    explicit Bench(const Options& o) : o_(o) {}
    ~Bench() {
        printer_.terminate();  // our own child only
        if (!printer_.waitForFinished(3000)) printer_.kill();
        sessao_.reset();
    }

    void prepare() {
        db_.create("bench_labels_saida", o_.keep);
        sessao_ = std::make_unique<Session>(db_.name(), nullptr);
        sessao_->conn.exec(
            "INSERT INTO tavro_pcp.pallet (id_pallet, codigo_empresa, situacao) "
            "SELECT 990000 + n, 1, 'C' FROM generate_series(0, 3) n");
        Dialogs::setResponder([this](const DialogRecord& r) {
            ++dialogos_;
            std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
            return acceptAll(r);
        });
        qputenv("ClientName", "DOCA01");

        printer_.setProgram(QCoreApplication::applicationDirPath() +
                            "/../../tools/printer/doca-printer");
        printer_.setArguments({"--tcp", "0", "--no-pty", "--no-png", "--print-ms",
                               QString::number(o_.printMs), "--jobs", jobs_.path(), "--timeout",
                               "3600"});
        printer_.start();
        if (!printer_.waitForStarted(5000) || !printer_.waitForReadyRead(5000))
            throw std::runtime_error("the printer emulator did not start (build doca-printer)");
        const QString line = QString::fromLatin1(printer_.readLine()).trimmed();
        porta_ = "socket://127.0.0.1:" + line.section(':', -1);
        if (!line.startsWith("TCP ")) throw std::runtime_error("unexpected emulator output");
        QObject::connect(&LabelJobNotifier::instance(), &LabelJobNotifier::estadoEtiqueta,
                         [this](qlonglong, const QString& estado, const QString&) {
                             if (estado == QLatin1String(kImpressa)) ++impressas_;
                             if (estado == QLatin1String(kFalhou)) ++falhas_;
                         });
    }

    TEtiqueta etiqueta(bool pallet, int n) const {
        TEtiqueta e;
        e.imprimeTesteira = true;
        e.qtdEtiquetas = 1;
        e.idLayoutImpressao = pallet ? 102 : 101;
        // A demo box; a pallet of our own.
        e.numeroCaixa = pallet ? QStringLiteral("ISENTO") : QStringLiteral("880006");
        e.idPallet = pallet ? QVariant(990000 + n % 4) : QVariant();
        e.codigoEmpresa = 1;
        e.idIdioma = 1;
        e.portaImpressora = porta_;
        return e;
    }

    // Jobs the emulator has announced so far.
    int jobs() {
        while (printer_.canReadLine())
            if (printer_.readLine().startsWith("JOB ")) ++jobs_vistos_;
        return jobs_vistos_;
    }

    // The label workers delete themselves later: waits let them.
    template <class F>
    static bool waitFor(F&& cond, int timeoutMs) {
        return bench::waitFor(cond, timeoutMs, Deferred::Delete);
    }

    void latency() {
        std::vector<double> v, impressa;
        for (int i = 0; i < o_.count; ++i) {
            const int antes = jobs();
            const int impressasAntes = impressas_;
            QElapsedTimer t;
            t.start();
            QPointer<TGeraEtiquetaTesteira> w =
                TGeraEtiquetaTesteira::CriarEtq(etiqueta(false, i), false);
            if (!waitFor([&] { return jobs() > antes; }, 10000))
                throw std::runtime_error("a label did not reach the emulator");
            v.push_back(double(t.nsecsElapsed()) / 1e6);
            if (!waitFor([&] { return impressas_ > impressasAntes || falhas_; }, 30000) || falhas_)
                throw std::runtime_error("a label was not reported printed");
            impressa.push_back(double(t.nsecsElapsed()) / 1e6);
            waitFor([&] { return w.isNull(); }, 10000);  // the worker gone before the next
        }
        result("labels.criaretq_to_printer_median_ms", percentile(v, 50), "ms");
        result("labels.criaretq_to_printer_p99_ms", percentile(v, 99), "ms");
        result("labels.criaretq_to_printer_max_ms", *std::max_element(v.begin(), v.end()), "ms");
        result("labels.criaretq_to_impressa_median_ms", percentile(impressa, 50), "ms");
        result("labels.criaretq_to_impressa_p99_ms", percentile(impressa, 99), "ms");
        result("labels.criaretq_to_impressa_max_ms",
               *std::max_element(impressa.begin(), impressa.end()), "ms");
    }

    // The demo box label as the worker fills it, drawn and read back.
    void verification() {
        const pq::Result layout = sessao_->conn.exec(
            "SELECT layout_etiqueta, sql FROM tavro_ven.layout_exp WHERE id_layout_exp = 101");
        if (!layout.rows()) throw std::runtime_error("the demo box label (layout 101) is missing");
        const pq::Result linha = sessao_->conn.exec(R"SQL(
            SELECT 1001 AS "CODIGO", 'PICANHA BOVINA RESFRIADA CX 20KG' AS "PRODUTO",
                   880006 AS "CAIXA", '19,600' AS "PESO", '01/12/2026' AS "PRODUCAO",
                   1234 AS "SIF")SQL");
        const QByteArray zpl = PreencheTemplate(layout.text(0, 0), linha, 0).toUtf8();
        std::vector<double> verifica, desenha;
        QString falha;
        // On a thread of its own, as the worker runs it.
        std::unique_ptr<QThread> t(QThread::create([&] {
            for (int i = 0; i < 200; ++i) {
                QElapsedTimer c;
                c.start();
                const QString f = VerificaCodigosEtiqueta(zpl, 203);
                verifica.push_back(double(c.nsecsElapsed()) / 1e6);
                if (!f.isEmpty()) falha = f;
                c.restart();
                const TRenderizacaoZPL r = RenderizaZPL(zpl, 203);
                desenha.push_back(double(c.nsecsElapsed()) / 1e6);
                if (r.etiquetas.empty() || r.etiquetas[0].codigos.empty())
                    falha = QStringLiteral("no barcode drawn");
            }
        }));
        t->start();
        t->wait();
        if (!falha.isEmpty()) throw std::runtime_error("verification: " + falha.toStdString());
        result("labels.verify_per_label_median_ms", percentile(verifica, 50), "ms");
        result("labels.verify_per_label_p99_ms", percentile(verifica, 99), "ms");
        result("labels.verify_drawing_alone_median_ms", percentile(desenha, 50), "ms");
    }

    // The timer's longest gap with nothing printing, for as long as `ms`.
    void idle(qint64 ms) {
        QElapsedTimer relogio;
        relogio.start();
        qint64 ultimo = 0, maior = 0;
        QTimer tique;
        tique.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tique, &QTimer::timeout, [&] {
            const qint64 agora = relogio.nsecsElapsed();
            maior = std::max(maior, agora - ultimo);
            ultimo = agora;
        });
        tique.start(1);
        waitFor([&] { return relogio.elapsed() >= ms; }, int(ms) + 1000);
        result("labels.idle_longest_stall_ms", double(maior) / 1e6, "ms");
    }

    void stall() {
        const int antes = jobs();
        QElapsedTimer relogio;
        relogio.start();
        qint64 ultimo = 0, maior = 0, fila = 0, maiorDepois = 0, ultimoDepois = 0;
        Sched antesTique = sched(), noMaior;
        bool enfileirado = false;
        QTimer tique;
        tique.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tique, &QTimer::timeout, [&] {
            const qint64 agora = relogio.nsecsElapsed();
            const Sched s = sched();
            if (agora - ultimo > maior) {
                maior = agora - ultimo;
                noMaior = {s.cpu - antesTique.cpu, s.fila - antesTique.fila};
            }
            if (enfileirado) maiorDepois = std::max(maiorDepois, agora - ultimoDepois);
            if (std::getenv("BENCH_GAPS") && agora - ultimo > 10000000)
                std::fprintf(stderr, "gap %.1f ms at %.1f ms, %d jobs, running %.1f ms\n",
                             double(agora - ultimo) / 1e6, double(agora) / 1e6, jobs_vistos_,
                             double(s.cpu - antesTique.cpu) / 1e6);
            ultimo = ultimoDepois = agora;
            antesTique = s;
        });
        tique.start(1);
        std::vector<QPointer<TGeraEtiquetaTesteira>> workers;
        // One turn of the loop queues them all, as a screen's handler would.
        QTimer::singleShot(0, [&] {
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < o_.queue; ++i)
                workers.push_back(TGeraEtiquetaTesteira::CriarEtq(etiqueta(i % 2 == 0, i), false));
            fila = t.nsecsElapsed();
            enfileirado = true;
            ultimoDepois = relogio.nsecsElapsed();
        });
        const bool ok = waitFor(
            [&] {
                return jobs() - antes >= o_.queue &&
                       std::all_of(workers.begin(), workers.end(),
                                   [](const auto& w) { return w.isNull(); }) &&
                       workers.size() == size_t(o_.queue);
            },
            120000);
        tique.stop();
        if (!ok) throw std::runtime_error("the queued labels did not all print");
        result("labels.queue200_longest_stall_ms", double(maior) / 1e6, "ms");
        result("labels.queue200_queueing_ms", double(fila) / 1e6, "ms");
        result("labels.queue200_longest_stall_while_printing_ms", double(maiorDepois) / 1e6, "ms");
        total_ = relogio.elapsed();
        result("labels.queue200_total_ms", double(relogio.nsecsElapsed()) / 1e6, "ms");
        // Where the longest gap went: running, waiting for a CPU, or blocked.
        result("labels.queue200_longest_stall_running_ms", double(noMaior.cpu) / 1e6, "ms");
        result("labels.queue200_longest_stall_waiting_for_cpu_ms", double(noMaior.fila) / 1e6,
               "ms");
    }

    int dialogos() const { return dialogos_; }
    qint64 total() const { return total_; }

private:
    Options o_;
    ClonedDatabase db_;
    std::unique_ptr<Session> sessao_;
    QTemporaryDir jobs_;
    QProcess printer_;
    QString porta_;
    int jobs_vistos_ = 0;
    int dialogos_ = 0;
    int impressas_ = 0, falhas_ = 0;
    qint64 total_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    offscreenByDefault();
    Options o;
    for (Args a(argc, argv); a.next();)
        if (!a.number("--count", o.count, 1) && !a.number("--queue", o.queue, 1) &&
            !a.number("--print-ms", o.printMs, 0) && !a.flag("--keep", o.keep))
            return a.usage("[--count N] [--queue N] [--print-ms N] [--keep]");
    QApplication app(argc, argv);
    try {
        Bench b(o);
        std::printf("load %s\n", load().c_str());
        b.prepare();
        b.latency();
        b.verification();
        b.stall();
        b.idle(std::min<qint64>(b.total(), 20000));
        std::printf("load %s\n", load().c_str());
        if (b.dialogos()) {
            std::fprintf(stderr, "bench_labels_saida: %d messages shown\n", b.dialogos());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_labels_saida: %s\n", e.what());
        return 1;
    }
    return 0;
}
