// Readings per second of the generic scale reading and of the packet
// splitter. A scale sends 5 to 10 readings a second; parsing should never
// show up next to that.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QStringList>

#include "devices/PacketSplitter.h"
#include "devices/U_RotinaBalanca.h"

namespace {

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
    const qsizetype mascara = l.size() - 1;
    qsizetype i = 0;
    for (auto _ : state) {
        if (fim.isEmpty())
            b.processarString(l[i++ & mascara]);
        else
            b.processarString(l[i++ & mascara] + fim);
        benchmark::DoNotOptimize(b.Peso());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_processarString_posicional(benchmark::State& state) {
    TBalanca b;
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
    for (int i = 0; i < 16; ++i)
        l << QString("\x02%1 %2\x03").arg(i / 8 + 1, 4, 10, QChar('0')).arg("012340");
    processa(state, b, l);
}
BENCHMARK(BM_processarString_numerada);

void BM_processarString_protocolo2(benchmark::State& state) {
    TBalanca b;
    b.setProtocoloCapturaPeso(2);
    b.setUtilizaEstabilizacaoBalanca(1);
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
    QObject::connect(&s, &doca::PacketSplitter::Packet, [&](const QString&) { ++packets; });
    QByteArray stream;
    for (const auto& l : leiturasPosicionais()) stream += l.toLatin1() + "\r\n";
    QList<QByteArray> reads;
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

}  // namespace

BENCHMARK_MAIN();
