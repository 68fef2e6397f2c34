// libFuzzer target: the label renderer must take any bytes without
// crashing, hanging or drawing an image larger than a label. Built and run
// by fuzz.sh only.
#include <QByteArray>
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

#include "labels/U_RenderizaZPL.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit Qt's own globals go first.
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks the resolution; 600 dpi images are large, so rarely.
    const int dpi = data[0] % 8 == 7 ? 600 : data[0] % 2 ? 300 : 203;
    const doca::TRenderizacaoZPL r = doca::RenderizaZPL(
        QByteArray(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1)), dpi);
    for (const doca::TEtiquetaRenderizada& e : r.etiquetas) {
        if (e.imagem.isNull() || e.imagem.height() > 12 * dpi || e.copias < 1) std::abort();
    }
    return 0;
}
