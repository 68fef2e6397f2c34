// libFuzzer target: the generic scale reading, frame assembly, the packet
// splitter and every scale model's frame cutting and reading must take any
// bytes without crashing, hanging or growing without bound. Built and run
// by fuzz.sh only.
#include <QByteArray>
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "devices/ModelosBalanca.h"
#include "devices/PacketSplitter.h"
#include "devices/U_RotinaBalanca.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    // The first bytes choose the configuration, the rest is the stream.
    const uint8_t* c = data;
    TBalanca b;
    b.setPosicaoCaracterEstabilizacao(qint16(int8_t(c[0])));
    b.setCaracterPesoEstavel(QString(QChar(c[1])));
    b.setPosicaoInicioPeso(qint16(int8_t(c[2])));
    b.setTamanhoPeso(qint16(int8_t(c[3])));
    b.setCasasDecimaisPeso(qint16(c[4] % 12) - 2);
    b.setUtilizaEstabilizacaoBalanca(c[5] & 1);
    b.setQuantidadeVerificacoesPeso((c[5] >> 1) & 7);
    b.setUtilizaProtocoloPrt1(c[5] & 16);
    b.setProtocoloCapturaPeso(c[5] & 32 ? 2 : 0);
    b.setFormaEnvioPeso(c[5] & 64 ? 1 : 0);
    b.setTamanhoBuffer(qint16(c[6] % 64));
    b.setPosicaoInicioIndicadorPesagem(qint16(c[7] % 16));
    b.setCaracterInicioString(c[0]);

    doca::PacketSplitter s;
    s.setStartString(QString(QChar(c[1] % 4)));
    s.setStopString(c[2] & 1 ? QStringLiteral("\r\n") : QString(QChar(c[3] % 5)));
    s.setSize(c[4] % 8);
    s.setIncludeStrings(c[6] & 1);
    s.setMaxBufferSize(4096);
    QObject::connect(&s, &doca::PacketSplitter::Packet,
                     [&](const QString& p) { b.processarString(p); });

    const QByteArray stream(reinterpret_cast<const char*>(data + 8), qsizetype(size - 8));
    // One scale model, chosen by the configuration, over the same stream.
    const auto& modelos = doca::PresetsPadrao();
    const doca::TModeloPreset& modelo = modelos[c[7] % modelos.size()];
    doca::TMontadorQuadros montador(modelo);
    auto leQuadro = [&](const QByteArray& q) {
        const doca::TLeituraPreset l = doca::LeQuadro(modelo, q);
        if (l.temPeso && !std::isfinite(l.peso)) abort();
        if (l.temPeso && !l.valida) abort();
    };
    // Reads of varying length, as a port delivers them.
    qsizetype at = 0, step = 1;
    while (at < stream.size()) {
        const QByteArray read = stream.mid(at, step);
        s.feed(read);
        b.processarString(QString::fromLatin1(read));
        b.geraStringLeitura(QString::fromLatin1(read));
        if (b.StringSerial().size() > 200 + 64 + read.size()) abort();
        if (s.buffered() > 4096 + read.size()) abort();
        for (const QByteArray& q : montador.alimenta(read)) leQuadro(q);
        if (montador.pendentes() > 1024 + read.size()) abort();
        if (read.size() == 1 && read[0] == '\x7f')
            if (auto resto = montador.silencio()) leQuadro(*resto);
        // Every model reads every read as one whole frame too.
        for (const auto& m : modelos) (void)doca::LeQuadro(m, read);
        double v = 0;
        (void)doca::LeNumeroPeso(read, int(c[4] % 12) - 4, &v);
        at += step;
        step = step % 13 + 1;
    }
    return 0;
}
