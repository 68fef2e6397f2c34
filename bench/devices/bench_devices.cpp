// Readings per second of the generic scale reading and of the packet
// splitter. A scale sends 5 to 10 readings a second; parsing should never
// show up next to that.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QStringList>
#include <cstdio>

#include "devices/ModelosBalanca.h"
#include "devices/PacketSplitter.h"
#include "devices/U_RotinaBalanca.h"

namespace {

// Sixteen readings of 9 characters: STX, S or M, six digits, ETX. The weight rises by 10 every
// four readings and the first of each four is M, so i = 5 gives S001260.
QStringList leiturasPosicionais() {
    QStringList l;
    for (int i = 0; i < 16; ++i)
        l << QString("\x02%1%2\x03")
                 .arg(i % 4 ? 'S' : 'M')
                 .arg(1250 + (i / 4) * 10, 6, 10, QChar('0'));
    return l;
}

// Feeds the readings round and round (a power-of-two count of them), each
// with `fim` appended, and counts them.
void processa(benchmark::State& state, TBalanca& b, const QStringList& l, const QString& fim = {}) {
    // For 16 readings the mask is 15 and the index wraps from 15 to 0. A size of 6 would give mask
    // 5 and reach only readings 0, 1, 4 and 5.
    const qsizetype mascara = l.size() - 1;
    qsizetype i = 0;
    for (auto _ : state) {
        if (fim.isEmpty())
            b.processarString(l[i++ & mascara]);
        else
            b.processarString(l[i++ & mascara] + fim);
        benchmark::DoNotOptimize(b.Peso());
    }
    // Adds an items_per_second rate counter, which Resultados prints as a RESULT line like the
    // others.
    state.SetItemsProcessed(state.iterations());
}

void BM_processarString_posicional(benchmark::State& state) {
    TBalanca b;
    // Positions count from 1, STX included: the S or M is character 2 and the weight takes
    // characters 3 to 8.
    b.setPosicaoCaracterEstabilizacao(2);
    b.setCaracterPesoEstavel("S");
    b.setPosicaoInicioPeso(3);
    b.setTamanhoPeso(6);
    b.setCasasDecimaisPeso(3);
    b.setUtilizaEstabilizacaoBalanca(1);
    const QStringList l = leiturasPosicionais();
    processa(state, b, l);
}
BENCHMARK(BM_processarString_posicional);

void BM_processarString_repeticoes_tamanho_fixo(benchmark::State& state) {
    TBalanca b;
    b.setPosicaoInicioPeso(3);
    b.setTamanhoPeso(6);
    b.setCasasDecimaisPeso(3);
    // Equal weights come four in a row in these readings, enough for a count of three within one
    // group.
    b.setQuantidadeVerificacoesPeso(3);
    b.setTamanhoBuffer(9);
    const QStringList l = leiturasPosicionais();
    processa(state, b, l, "\r\n");
}
BENCHMARK(BM_processarString_repeticoes_tamanho_fixo);

void BM_processarString_numerada(benchmark::State& state) {
    TBalanca b;
    b.setFormaEnvioPeso(1);
    b.setPosicaoInicioIndicadorPesagem(2);
    b.setTamanhoPeso(6);
    b.setCasasDecimaisPeso(3);
    b.setUtilizaEstabilizacaoBalanca(1);
    QStringList l;
    // The first eight readings carry 0001 and the last eight 0002, right after the STX; the weight
    // digits stay the same.
    for (int i = 0; i < 16; ++i)
        l << QString("\x02%1 %2\x03").arg(i / 8 + 1, 4, 10, QChar('0')).arg("012340");
    processa(state, b, l);
}
BENCHMARK(BM_processarString_numerada);

void BM_processarString_protocolo2(benchmark::State& state) {
    TBalanca b;
    b.setProtocoloCapturaPeso(2);
    b.setUtilizaEstabilizacaoBalanca(1);
    // Four readings, because processa needs a power of two.
    const QStringList l = {"[U3.085]\r\n", "[12.340]\r\n", "[12.340]\r\n", "[12.340]\r\n"};
    processa(state, b, l);
}
BENCHMARK(BM_processarString_protocolo2);

void BM_geraStringLeitura(benchmark::State& state) {
    TBalanca b;
    b.setCaracterInicioString(2);
    b.setTamanhoBuffer(9);
    // A continuous stream cut in reads of 7 characters.
    QString stream;
    for (const auto& s : leiturasPosicionais()) stream += s.left(10) + "\r\n";
    QStringList pedacos;
    // Each frame is 11 characters with its line end, so the 176 characters make 25 pieces of 7 and
    // one of 1. Frames straddle the pieces, and 26 is no power of two, hence the modulo below.
    for (qsizetype k = 0; k < stream.size(); k += 7) pedacos << stream.mid(k, 7);
    qsizetype i = 0, frames = 0;
    for (auto _ : state) {
        if (!b.geraStringLeitura(pedacos[i++ % pedacos.size()]).isEmpty()) ++frames;
    }
    state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_geraStringLeitura);

void BM_PacketSplitter(benchmark::State& state) {
    const int chunk = int(state.range(0));  // bytes per read
    doca::PacketSplitter s;
    s.setStartString("\x02");
    s.setStopString("\x03");
    s.setIncludeStrings(true);
    qint64 packets = 0;
    // A lambda connected without a context object runs directly inside the emit, so the count is
    // complete when the loop ends.
    QObject::connect(&s, &doca::PacketSplitter::Packet, [&](const QString&) { ++packets; });
    QByteArray stream;
    for (const auto& l : leiturasPosicionais()) stream += l.toLatin1() + "\r\n";
    QList<QByteArray> reads;
    // The 176-byte stream gives 59 reads of up to 3 bytes, 18 of up to 10, or 2 of up to 160; only
    // the largest holds several whole frames.
    for (qsizetype k = 0; k < stream.size(); k += chunk) reads << stream.mid(k, chunk);
    qsizetype i = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray& r = reads[i++ % reads.size()];
        s.feed(r);
        bytes += r.size();
    }
    state.SetBytesProcessed(bytes);
    state.counters["packets"] = benchmark::Counter(double(packets), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PacketSplitter)->Arg(3)->Arg(10)->Arg(160);

// Frames cut from a stream and read, per scale model: a stable weight, a
// moving one and a status, round and round, in reads of 7 bytes.
void BM_modelo(benchmark::State& state, const char* codigo) {
    // The code must be one that PresetPadrao knows, as the result is dereferenced at once.
    const doca::TModeloPreset& m = *doca::PresetPadrao(codigo);
    // Joined as separate arrays because in a literal the hex escape would run on into a following
    // digit or a letter such as E.
    const QByteArray stx(1, '\x02'), etx(1, '\x03');
    QByteArray stream;
    const QString c = codigo;
    if (c == "TOLEDO_PRIX")
        stream = stx + "12340" + etx + stx + "IIIII" + etx + stx + "NNNNN" + etx;
    else if (c == "TOLEDO_P03")
        stream =
            stx + "-0 012340000000\r," + stx + "-8 012340000000\r$" + stx + "-4 999999000000\r(";
    else if (c == "TOLEDO_8217")
        stream = stx + "12.340\r" + stx + "?A\r" + stx + "01.234N\r";
    else if (c == "FILIZOLA")
        stream = stx + "012340" + etx + stx + "IIIIII" + etx + stx + "12,340" + etx;
    else if (c == "URANO")
        stream = "PESO:   5,10kg *\r\nPESO:   5,10kg\r\nPESO:  -----kg\r\n";
    else if (c == "ALFA")
        stream = stx + "+12.340E" + etx + stx + "+12.340I" + etx + stx + "-00.500E" + etx;
    else if (c == "DIGITRON")
        stream = stx + "E001234" + etx + stx + "I001234" + etx + stx + "N000050" + etx;
    else
        stream = "S S      12.345 kg\r\nS D      12.345 kg\r\nS +\r\n";
    QList<QByteArray> reads;
    // Seven bytes is exactly one TOLEDO_PRIX frame, so its reads line up with the frames; FILIZOLA
    // frames have 8 bytes and are split across reads.
    for (qsizetype k = 0; k < stream.size(); k += 7) reads << stream.mid(k, 7);
    // Lives outside the loop because it must keep the start of a frame until a later read
    // completes it.
    doca::TMontadorQuadros montador(m);
    qsizetype i = 0;
    qint64 quadros = 0;
    for (auto _ : state) {
        // One read can complete no frame, one or several, so frames are counted here and not taken
        // from the iterations.
        for (const QByteArray& q : montador.alimenta(reads[i++ % reads.size()])) {
            const doca::TLeituraPreset l = doca::LeQuadro(m, q);
            benchmark::DoNotOptimize(l.peso);
            ++quadros;
        }
    }
    state.counters["frames"] = benchmark::Counter(double(quadros), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_modelo, toledo_prix, "TOLEDO_PRIX");
BENCHMARK_CAPTURE(BM_modelo, toledo_p03, "TOLEDO_P03");
BENCHMARK_CAPTURE(BM_modelo, toledo_8217, "TOLEDO_8217");
BENCHMARK_CAPTURE(BM_modelo, filizola, "FILIZOLA");
BENCHMARK_CAPTURE(BM_modelo, urano, "URANO");
BENCHMARK_CAPTURE(BM_modelo, alfa, "ALFA");
BENCHMARK_CAPTURE(BM_modelo, digitron, "DIGITRON");
BENCHMARK_CAPTURE(BM_modelo, mt_sics, "MT_SICS");

// Google Benchmark's table, then one RESULT line per rate counter and the
// machine's load.
class Resultados : public benchmark::ConsoleReporter {
public:
    // Tabular without the colour option, so no colour codes mix with the lines that scripts read.
    Resultados() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        // The table row goes first. The library has already divided rate counters by the elapsed
        // time, so their values are printed as they are.
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            for (const auto& [nome, c] : r.counters)
                if (c.flags & benchmark::Counter::kIsRate)
                    std::printf("RESULT %s.%s %.0f per_s\n", r.benchmark_name().c_str(),
                                nome.c_str(), double(c));
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Removes the library's own flags from argv; whatever is left counts as unrecognized and ends
    // the run.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Read before the benchmarks run, so their own work does not raise the figure. fgets keeps the
    // line's newline, so the format adds none.
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        char linha[128] = {};
        if (std::fgets(linha, sizeof linha, f)) std::printf("load %s", linha);
        std::fclose(f);
    }
    Resultados r;
    // Passing the reporter replaces the default console one, which is how the RESULT lines get
    // printed.
    benchmark::RunSpecifiedBenchmarks(&r);
    benchmark::Shutdown();
    return 0;
}
