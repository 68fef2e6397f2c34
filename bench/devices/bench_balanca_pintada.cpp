// Scale byte to weight painted: this process plays the scale on a
// pseudo-terminal and the capture reads it as the receiving screen does,
// painting the net weight on a label. Each frame carries a weight of its
// own, so the label's text names the frame; the time is from the last byte
// written to the label painted with it. The generic reading (positional
// frames) is the baseline, then two scale models: Toledo P03 (continuous,
// status bits) and Digitron (continuous, status text).
//   build/bench/devices/bench_balanca_pintada [--count 200] [--interval 50]
#include <QApplication>
#include <QLabel>
#include <atomic>
#include <cstdio>
#include <map>
#include <thread>

#include "common/BenchUtil.h"
#include "devices/ModelosBalanca.h"
#include "framework/DataSet.h"
#include "returns/U_CapturaBalanca.h"

using namespace doca;
using namespace doca::bench;

namespace {

class AfterPaint : public QObject {
public:
    AfterPaint(QWidget* w, std::function<void()> fn) : fn_(std::move(fn)) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint || inside_) return false;
        inside_ = true;
        o->event(e);
        inside_ = false;
        fn_();
        return true;
    }

private:
    std::function<void()> fn_;
    bool inside_ = false;
};

// The frame of reading i, whose weight is 1.000 + i grams.
std::string quadro(const std::string& modelo, int i) {
    char f[64];
    const int gramas = 1000 + i;
    if (modelo == "GENERICO") {
        std::snprintf(f, sizeof f, "\x02S%06d\x03", gramas);
    } else if (modelo == "TOLEDO_P03") {
        std::snprintf(f, sizeof f, "\x02-0 %06d000000\r", gramas);
        int soma = 0;
        for (const char* c = f; *c; ++c) soma += (unsigned char)*c;
        const size_t n = std::strlen(f);
        f[n] = char((-soma) & 0x7F);
        if (f[n] == 0) f[n] = 1;
        f[n + 1] = 0;
    } else {  // DIGITRON: tens of grams, so weights step by 10 g
        std::snprintf(f, sizeof f,
                      "\x02"
                      "E%06d\x03",
                      100 + i);
    }
    return f;
}
double peso(const std::string& modelo, int i) {
    return modelo == "DIGITRON" ? (100 + i) / 100.0 : (1000 + i) / 1000.0;
}

struct Medida {
    std::vector<double> lat;
    int perdidas = 0;
};

Medida mede(const std::string& modelo, int count, int intervalo) {
    Pty pty;
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.balancaComunicacao = "S";
    p.PortaComunicacao = "COM1";
    p.BitsSegundos = 9600;
    p.BitsDados = 8;
    p.BitsParada = 1;
    p.TipoRotinaBalanca = "G";
    p.CaracterInicio = 2;
    p.CaracterFim = 3;
    p.PosicoesInicioEstab = 2;
    p.CaracterEstab = "S";
    p.PosicoesInicioPeso = 3;
    p.TamanhoString = 6;
    p.NumeroDecimais = 3;
    p.UtilizaEstabilizacaoBalanca = 1;
    devices::setPortOverride("COM1", QString::fromStdString(pty.path));
    QLabel liquido;
    liquido.resize(200, 40);
    liquido.show();
    TTelaPesagem t;
    t.modoBalanca = [] { return true; };
    t.visivel = [] { return true; };
    t.automatico = [] { return false; };
    t.registrando = [] { return false; };
    t.tara = [] { return 0.0; };
    t.mostraPeso = [&](double, double n) { liquido.setText(FormatFloat("###0.000", n)); };
    t.ofereceLiquido = [](double) {};
    t.habilitaConfirmacao = [](bool) {};
    t.confirmacaoHabilitada = [] { return false; };
    t.confirma = [](bool) {};
    t.desconectada = [] {};
    TCapturaBalanca c(p, t);
    c.DefineModelo(true, {}, 0, "S");
    if (modelo != "GENERICO") c.DefinePreset(*PresetPadrao(QString::fromStdString(modelo)));
    c.ConfiguraBalancaGenerica();
    c.SetarConfiguracaoBalanca();
    c.AtivaBalanca(true);
    if (!c.PortaBalanca() || !c.PortaBalanca()->isOpen())
        throw std::runtime_error("the capture did not open the pty");

    std::map<QString, int> porTexto;
    for (int i = 0; i < count; ++i) porTexto[FormatFloat("###0.000", peso(modelo, i))] = i;
    const size_t n = size_t(count);
    std::vector<Clock::time_point> escrito(n), pintado(n);
    std::vector<char> visto(n, 0);
    std::atomic<int> escritos{0};
    int vistos = 0;
    QString ultimo;
    AfterPaint filtro(&liquido, [&] {
        const auto agora = Clock::now();
        const QString texto = liquido.text();
        if (texto == ultimo) return;
        ultimo = texto;
        auto it = porTexto.find(texto);
        if (it == porTexto.end() || visto[size_t(it->second)]) return;
        visto[size_t(it->second)] = 1;
        pintado[size_t(it->second)] = agora;
        ++vistos;
    });
    std::thread balanca([&] {
        auto proximo = Clock::now() + std::chrono::milliseconds(200);
        for (int i = 0; i < count; ++i) {
            std::this_thread::sleep_until(proximo);
            proximo += std::chrono::milliseconds(intervalo);
            const std::string f = quadro(modelo, i);
            if (::write(pty.master, f.data(), f.size()) != ssize_t(f.size())) break;
            escrito[size_t(i)] = Clock::now();
            escritos.store(i + 1);
        }
    });
    waitFor([&] { return escritos.load() == count; }, count * intervalo + 30000);
    waitFor([&] { return vistos == count; }, 2000);
    balanca.join();
    Medida m;
    for (int i = 0; i < count; ++i) {
        if (!visto[size_t(i)]) {
            ++m.perdidas;
            continue;
        }
        // Painted before the writer read its clock: it lost the core in
        // between; the latency is under a scheduling slice, counted as 0.
        m.lat.push_back(std::max(0.0, ms(pintado[size_t(i)] - escrito[size_t(i)])));
    }
    c.FechaDispositivos();
    devices::clearPortOverrides();
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    offscreenByDefault();
    QApplication app(argc, argv);
    quietOffscreenNotes();
    int count = 200, intervalo = 50;
    Args a(argc, argv);
    while (a.next())
        if (!a.number("--count", count, 1) && !a.number("--interval", intervalo, 5))
            return a.usage("[--count N] [--interval MS]");
    std::printf("load %s; %d frames per scale, one every %d ms\n", load().c_str(), count,
                intervalo);
    for (const std::string modelo : {"GENERICO", "TOLEDO_P03", "DIGITRON"}) {
        const Medida m = mede(modelo, count, intervalo);
        if (m.lat.empty()) {
            std::printf("%s: nothing painted\n", modelo.c_str());
            return 1;
        }
        std::printf(
            "%-10s latency ms: median %.3f  p90 %.3f  p99 %.3f  max %.3f  (lost %d)  load %s\n",
            modelo.c_str(), percentile(m.lat, 50), percentile(m.lat, 90), percentile(m.lat, 99),
            percentile(m.lat, 100), m.perdidas, load().c_str());
        std::string nome = modelo;
        for (char& ch : nome) ch = char(std::tolower((unsigned char)ch));
        result("balanca.pintada." + nome + ".p99", percentile(m.lat, 99), "ms");
        result("balanca.pintada." + nome + ".perdidas", m.perdidas, "frames", 0);
    }
    return 0;
}
