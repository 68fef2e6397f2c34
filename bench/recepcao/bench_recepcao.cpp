// The product receiving screen, two figures:
//  - scale: from the last byte of a scale frame written on the pseudo-
//    terminal to the net weight label painted, over N readings at 10 a
//    second (median, 99th percentile, max);
//  - open: a lot holding 10,000 items, from constructing the screen until
//    its grid has painted, with the resident memory it adds.
// This process plays the scale itself: it opens a pty master, points COM1
// at the slave (DOCA_PORT_COM1) and writes the frames from a thread, so
// both ends are timestamped on the same monotonic clock.
//   scripts/db load; eval "$(scripts/db env)"
//   build/bench/recepcao/bench_recepcao [--count N] [--items N] [--reps N]
//                                       [--only peso|abertura] [--keep]
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QTableView>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/BenchUtil.h"
#include "core/Dialogs.h"
#include "returns/U_DevolucaoEntradaFisicaDetalheProduto.h"
#include "session/U_Datamodule_Library.h"
#include "session/pq.h"

using namespace doca;
using namespace doca::bench;

namespace {

// Resident set in KiB, from /proc/self/statm (second field, in pages).
long rssKb() {
    std::ifstream in("/proc/self/statm");
    long size = 0, resident = 0;
    in >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Heap bytes in use, in KiB: what the screen holds, whether or not the
// allocator took it from pages already resident.
long heapKb() {
    const struct mallinfo2 m = mallinfo2();
    return long((m.uordblks + m.hblkhd) / 1024);
}

// Lets a widget handle its paint event first, then notes the moment: the
// pixels are in the backing store when the callback runs.
class AfterPaint : public QObject {
public:
    AfterPaint(QWidget* w, std::function<void()> fn) : fn_(std::move(fn)) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint || inside_) return false;
        inside_ = true;
        o->event(e);  // what notify() would do next
        inside_ = false;
        fn_();
        return true;
    }

private:
    std::function<void()> fn_;
    bool inside_ = false;
};

struct Options {
    int count = 1000;
    int items = 10000;
    int reps = 5;
    bool peso = true, abertura = true, keep = false;
};

class Bench {
public:
    explicit Bench(const Options& o) : o_(o) {}
    ~Bench() {
        tela_.reset();
        sessao_.reset();
    }

    void prepare() {
        db_.create("bench_recepcao", o_.keep);
        std::printf("database %s cloned\n", db_.name().c_str());
        sessao_ = std::make_unique<Session>(db_.name());
        // Dialogs are answered and counted, never shown.
        Dialogs::setResponder([this](const DialogRecord& r) {
            dialogos_.push_back(r.text);
            return acceptAll(r);
        });
        // DOCA01 weighs on its serial scale, on our pty.
        qputenv("ClientName", "DOCA01");
        qputenv("DOCA_PORT_COM1", QByteArray::fromStdString(pty_.path));
    }

    // Lot 3, open, with the bulletin item of the demo.
    void abreTela() {
        lote_ = std::make_unique<TQuery>();
        lote_->SQL =
            LinhasSQL("SELECT * FROM tavro_ven.lote_devolucao WHERE id_lote_devolucao = 3");
        lote_->Open();
        item_ = std::make_unique<TQuery>();
        item_->SQL = LinhasSQL(
            "SELECT b.*, p.codigo_produto, 0 AS PRODUTO_SEM_COD_BARRA, 0 AS confirmar_motivo "
            "FROM tavro_ven.boletim_ocorrencia_dev_item b JOIN tavro_ven.produto p USING "
            "(sequencial_produto) WHERE id_boletim_ocorrencia_dev_item = 50061");
        item_->Open();
        contexto_.Lote = lote_.get();
        contexto_.ItemBoletim = item_.get();
        contexto_.Empresa = [] { return QVariant(1); };
        contexto_.VERSAO_CONTROLE_ESTOQUE = [] { return 1; };
        contexto_.Base = FindDatabase(kDataBase);
    }

    void peso() {
        std::printf("\n-- scale reading to net weight painted, %d readings at 10/s\n", o_.count);
        abreTela();
        // Each screen starts from the terminal's defaults, not the last one's choices.
        QSettings(QSettings::IniFormat, QSettings::UserScope, "doca", "recepcao").clear();
        tela_ = std::make_unique<TF_DevolucaoEntradaFisicaDetalheProduto>(contexto_, nullptr);
        tela_->show();
        QApplication::processEvents();
        tela_->SelecionaModo("B");
        if (!tela_->PortaBalanca() || !tela_->PortaBalanca()->isOpen())
            throw std::runtime_error("the screen did not open COM1");
        QLabel* liquido = tela_->Label24;

        // The gross weight of reading i is 1.000 + i grams: every reading
        // changes the label, and its text names the reading.
        const double tara = tela_->NumEdit1->Value();
        auto bruto = [](int i) { return 1.0 + i * 0.001; };
        std::map<QString, int> porTexto;
        for (int i = 0; i < o_.count; ++i) porTexto[FormatFloat("###0.000", bruto(i) - tara)] = i;

        std::vector<Clock::time_point> escrito(size_t(o_.count)), antes(size_t(o_.count)),
            pintado(size_t(o_.count));
        std::vector<Clock::time_point> lido(size_t(o_.count));
        std::vector<char> visto(size_t(o_.count), 0), chegou(size_t(o_.count), 0);
        // When the frame has come out of the port and been split: connected
        // after the screen's own slot, which only queues the reading.
        QObject::connect(&tela_->SeparadorBalanca(), &PacketSplitter::Packet, tela_.get(),
                         [&](const QString& pacote) {
                             const auto agora = Clock::now();
                             const int i = pacote.mid(2, 6).toInt() - 1000;
                             if (i >= 0 && i < o_.count && !chegou[size_t(i)]) {
                                 chegou[size_t(i)] = 1;
                                 lido[size_t(i)] = agora;
                             }
                         });
        std::atomic<int> escritos{0};
        QString ultimo = liquido->text();
        int vistos = 0, fora = 0;
        QStringList foraTextos;
        AfterPaint filtro(liquido, [&] {
            const auto agora = Clock::now();
            const QString texto = liquido->text();
            if (texto == ultimo) return;
            ultimo = texto;
            auto it = porTexto.find(texto);
            if (it == porTexto.end()) {
                ++fora;
                foraTextos << texto;
                return;
            }
            if (!visto[size_t(it->second)]) {
                visto[size_t(it->second)] = 1;
                pintado[size_t(it->second)] = agora;
                ++vistos;
            }
        });

        std::thread balanca([&] {
            auto proximo = Clock::now() + std::chrono::milliseconds(200);
            for (int i = 0; i < o_.count; ++i) {
                std::this_thread::sleep_until(proximo);
                proximo += std::chrono::milliseconds(100);
                char frame[16];
                const int n = std::snprintf(frame, sizeof frame, "\x02S%06d\x03", 1000 + i);
                antes[size_t(i)] = Clock::now();
                if (::write(pty_.master, frame, size_t(n)) != n) break;
                escrito[size_t(i)] = Clock::now();  // the last byte is in
                escritos.store(i + 1);
            }
        });
        waitFor([&] { return escritos.load() == o_.count; }, o_.count * 100 + 30000);
        waitFor([&] { return vistos == o_.count; }, 2000);
        balanca.join();

        std::vector<double> lat, porta, tela;
        int preemptado = 0;
        for (int i = 0; i < o_.count; ++i) {
            const size_t k = size_t(i);
            if (!visto[k]) continue;
            // Painted before the writer read the clock after write(): the
            // writer lost the core in between. The time since just before
            // write() bounds the latency from above.
            if (pintado[k] < escrito[k]) {
                ++preemptado;
                lat.push_back(ms(pintado[k] - antes[k]));
                continue;
            }
            lat.push_back(ms(pintado[k] - escrito[k]));
            if (chegou[k] && lido[k] >= escrito[k]) {
                porta.push_back(ms(lido[k] - escrito[k]));
                tela.push_back(ms(pintado[k] - lido[k]));
            }
        }
        std::printf(
            "readings written %d, painted %zu, unknown texts %d, dialogs %zu, "
            "writer preempted after write() %d\n",
            escritos.load(), lat.size(), fora, dialogos_.size(), preemptado);
        for (const QString& d : dialogos_) std::printf("  dialog: %s\n", qPrintable(d));
        if (fora)
            std::printf("  texts painted that are no reading: %s\n",
                        qPrintable(foraTextos.join(" ")));
        QStringList perdidas;
        for (int i = 0; i < escritos.load() && perdidas.size() < 20; ++i)
            if (!visto[size_t(i)])
                perdidas << QString::number(i) + (chegou[size_t(i)] ? " (split)" : " (not split)");
        if (!perdidas.isEmpty())
            std::printf("  readings never painted: %s\n", qPrintable(perdidas.join(", ")));
        if (lat.empty()) throw std::runtime_error("no reading was painted");
        std::printf("latency ms: min %.3f  median %.3f  p90 %.3f  p99 %.3f  max %.3f\n",
                    percentile(lat, 0), percentile(lat, 50), percentile(lat, 90),
                    percentile(lat, 99), percentile(lat, 100));
        std::printf(
            "  of which pty to packet split: median %.3f  p99 %.3f;  packet to label "
            "painted: median %.3f  p99 %.3f\n",
            percentile(porta, 50), percentile(porta, 99), percentile(tela, 50),
            percentile(tela, 99));
        result("recepcao.peso.mediana", percentile(lat, 50), "ms");
        result("recepcao.peso.p99", percentile(lat, 99), "ms");
        result("recepcao.peso.max", percentile(lat, 100), "ms");
        result("recepcao.peso.perdidas", double(o_.count - int(lat.size())), "readings");
        tela_->close();
        tela_.reset();
        dialogos_.clear();
    }

    void abertura() {
        std::printf("\n-- opening lot 3 with %d items\n", o_.items);
        conn().exec(
            "INSERT INTO tavro_ven.item_lote_devolucao (id_item_lote_devolucao, "
            "id_lote_devolucao, id_boletim_ocorrencia_dev_item, sequencial_produto, peso, "
            "quantidade, numero_caixa, codigo_sif, data_producao) "
            "SELECT 1000000 + g, 3, 50061, 3001, 10 + (g % 2000) / 100.0, 1, 900000 + g, 1234, "
            "localtimestamp(0)::date - 15 - g % 30 FROM generate_series(1, :ITENS) g",
            {{"ITENS", o_.items}});
        conn().exec("ANALYZE tavro_ven.item_lote_devolucao");
        abreTela();

        struct Abertura {
            double construir, mostrar, total;
            long rss, heap;
            int linhas;
        };
        auto abre = [&] {
            const long antes = rssKb(), heapAntes = heapKb();
            const auto t0 = Clock::now();
            // Each screen starts from the terminal's defaults, not the last one's choices.
            QSettings(QSettings::IniFormat, QSettings::UserScope, "doca", "recepcao").clear();
            tela_ = std::make_unique<TF_DevolucaoEntradaFisicaDetalheProduto>(contexto_, nullptr);
            const auto t1 = Clock::now();
            Clock::time_point pintou{};
            QWidget* vp = tela_->cxGrid1->view()->viewport();
            AfterPaint filtro(vp, [&] {
                if (pintou == Clock::time_point{} && tela_->cxGrid1->model()->rowCount() > 0)
                    pintou = Clock::now();
            });
            tela_->show();
            waitFor([&] { return pintou != Clock::time_point{}; }, 20000);
            Abertura a{ms(t1 - t0),     ms(pintou - t1),      ms(pintou - t0),
                       rssKb() - antes, heapKb() - heapAntes, tela_->cxGrid1->model()->rowCount()};
            vp->removeEventFilter(&filtro);
            tela_->close();
            tela_.reset();
            QApplication::processEvents();
            return a;
        };
        std::vector<double> total, mostrar, construir, rss, heap;
        for (int i = 0; i <= o_.reps; ++i) {
            const Abertura a = abre();
            std::printf(
                "%s: construct %.1f ms, show until grid painted %.1f ms, total %.1f ms, "
                "rows %d, RSS +%ld KiB, heap in use +%ld KiB\n",
                i == 0 ? "first " : "again ", a.construir, a.mostrar, a.total, a.linhas, a.rss,
                a.heap);
            if (i == 0) {
                result("recepcao.abertura.primeira", a.total, "ms");
                result("recepcao.abertura.primeira.rss", a.rss / 1024.0, "MiB");
                result("recepcao.abertura.primeira.heap", a.heap / 1024.0, "MiB");
                continue;
            }
            total.push_back(a.total);
            mostrar.push_back(a.mostrar);
            construir.push_back(a.construir);
            rss.push_back(double(a.rss));
            heap.push_back(double(a.heap));
        }
        std::printf("dialogs %zu\n", dialogos_.size());
        for (const QString& d : dialogos_) std::printf("  dialog: %s\n", qPrintable(d));
        if (total.empty()) return;
        result("recepcao.abertura.mediana", percentile(total, 50), "ms");
        result("recepcao.abertura.max", percentile(total, 100), "ms");
        result("recepcao.abertura.rss", percentile(rss, 50) / 1024.0, "MiB");
        result("recepcao.abertura.heap", percentile(heap, 50) / 1024.0, "MiB");
        partes();
    }

    // Where an opening goes, on an open screen: the statement through libpq
    // alone, the dataset's Open (rows into the dataset, grid model reset),
    // and the events that lay out and paint the grid.
    void partes() {
        // Each screen starts from the terminal's defaults, not the last one's choices.
        QSettings(QSettings::IniFormat, QSettings::UserScope, "doca", "recepcao").clear();
        tela_ = std::make_unique<TF_DevolucaoEntradaFisicaDetalheProduto>(contexto_, nullptr);
        tela_->show();
        QApplication::processEvents();
        TQuery& q = tela_->ItensLote();
        const std::string sql = q.SQL.join('\n').toStdString();
        pq::Params params;
        for (TParam* t : q.Params()) params.set(t->Name, t->Value());
        std::vector<double> libpq, open, eventos;
        int linhas = 0;
        for (int i = 0; i < o_.reps; ++i) {
            q.Close();
            QApplication::processEvents();
            auto t0 = Clock::now();
            linhas = conn().exec(sql, params).rows();
            auto t1 = Clock::now();
            q.Open();
            auto t2 = Clock::now();
            QApplication::processEvents();
            auto t3 = Clock::now();
            libpq.push_back(ms(t1 - t0));
            open.push_back(ms(t2 - t1));
            eventos.push_back(ms(t3 - t2));
        }
        std::printf(
            "parts (median of %d, %d rows): statement through libpq %.1f ms, dataset "
            "Open %.1f ms, events after Open %.1f ms\n",
            o_.reps, linhas, percentile(libpq, 50), percentile(open, 50), percentile(eventos, 50));
        result("recepcao.abertura.sql", percentile(libpq, 50), "ms");
        result("recepcao.abertura.dataset", percentile(open, 50), "ms");
        result("recepcao.abertura.eventos", percentile(eventos, 50), "ms");
        tela_->close();
        tela_.reset();
    }

private:
    pq::Connection& conn() { return sessao_->conn; }

    Options o_;
    ClonedDatabase db_;
    Pty pty_;
    std::unique_ptr<Session> sessao_;
    std::unique_ptr<TQuery> lote_, item_;
    TContextoDevolucao contexto_;
    std::unique_ptr<TF_DevolucaoEntradaFisicaDetalheProduto> tela_;
    std::vector<QString> dialogos_;
};

}  // namespace

int main(int argc, char** argv) {
    offscreenByDefault();
    Options o;
    for (Args a(argc, argv); a.next();) {
        if (const char* w = a.value("--only")) {
            o.peso = std::strcmp(w, "peso") == 0;
            o.abertura = std::strcmp(w, "abertura") == 0;
        } else if (!a.number("--count", o.count, 1) && !a.number("--items", o.items, 0) &&
                   !a.number("--reps", o.reps, 1) && !a.flag("--keep", o.keep))
            return a.usage("[--count N] [--items N] [--reps N] [--only peso|abertura] [--keep]");
    }
    quietOffscreenNotes();
    QApplication app(argc, argv);
    // The screen's remembered choices stay out of the measurement: none to start.
    QTemporaryDir ajustes;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, ajustes.path());
    try {
        Bench b(o);
        b.prepare();
        if (o.peso) b.peso();
        if (o.abertura) b.abertura();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_recepcao: %s\n", e.what());
        return 1;
    }
    return 0;
}
