// Time to decode one GS1-128 reading, over the forms a reader sends: the
// symbology identifier with fixed-length AIs, group separators around
// variable-length ones, the bracketed form, and a refused reading.
//   build/bench/gs1/bench_gs1 [--readings N]
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/BenchUtil.h"
#include "returns/U_LeituraGS1.h"

int main(int argc, char** argv) {
    long n = 200000;
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--readings")) n = std::atol(argv[i + 1]);
    const QString gs(QChar(0x1D));
    const QString leituras[] = {
        "]C1010789123456789531020020001126010521880006",
        gs + "0107891234567895" + "10LOTE7" + gs + "3103012345" + "17261100" + "7007261201261203" +
            gs + "21ABC",
        "(01)07891234567895(3102)002000(13)260210(15)270200(21)880006",
        "]C100378912345000000008" + gs + "37" + "40",
        "]C10107891234567894",  // wrong check digit
    };
    const int tipos = int(std::size(leituras));
    long ok = 0;
    const doca::bench::Mean t = doca::bench::meanTimes(
        n, [&](long i) { ok += doca::DecodificaGS1(leituras[i % tipos]).ok(); });
    if (ok != n - n / tipos) {  // every fifth reading is refused
        std::fprintf(stderr, "unexpected decoding results: %ld ok of %ld\n", ok, n);
        return 1;
    }
    std::printf("load %s\n", doca::bench::load().c_str());
    doca::bench::result("gs1.decode_us", t.wallNs / 1e3, "us", 2);
    doca::bench::result("gs1.decode_cpu_us", t.cpuNs / 1e3, "us", 2);
    return 0;
}
