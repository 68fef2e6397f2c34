// Time to draw the demo box label (layout 101, 203 dpi, filled with the
// values of its golden image) into an image.
//   build/bench/zpl/bench_zpl [--labels N]
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/BenchUtil.h"
#include "labels/U_RenderizaZPL.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int n = 300;
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--labels")) n = std::atoi(argv[i + 1]);
    const QByteArray caixa =
        "^XA\n^CI28\n"
        "^FO30,30^A0N,32,32^FDPICANHA BOVINA RESFRIADA CX 20KG^FS\n"
        "^FO30,80^A0N,26,26^FDProduto 1001   SIF 1234^FS\n"
        "^FO30,120^A0N,26,26^FDPeso liquido: 20,000 kg^FS\n"
        "^FO30,160^A0N,26,26^FDProducao: 01/12/2026^FS\n"
        "^FO30,210^BY2^BCN,90,Y,N,N^FD880006^FS\n"
        "^XZ\r\n";
    // The first drawing loads the font: not what a label costs.
    if (doca::RenderizaZPL(caixa, 203).etiquetas.size() != 1) return 1;
    bool ok = true;
    const doca::bench::Mean t = doca::bench::meanTimes(n, [&](long) {
        if (doca::RenderizaZPL(caixa, 203).etiquetas.empty()) ok = false;
    });
    if (!ok) return 1;
    std::printf("load %s\n", doca::bench::load().c_str());
    doca::bench::result("zpl.render_203dpi_ms", t.wallNs / 1e6, "ms");
    doca::bench::result("zpl.render_203dpi_cpu_ms", t.cpuNs / 1e6, "ms");
    return 0;
}
