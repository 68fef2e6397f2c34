// libFuzzer target: the GS1 decoder must take any reading without crashing
// or hanging, and answer either a whole reading or a reason, never both.
// Built and run by fuzz.sh only.
#include <QDate>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "returns/U_LeituraGS1.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* p = reinterpret_cast<const char*>(data);
    // Both ways a reading can reach us: bytes of a serial reader, typed text.
    for (const QString& s :
         {QString::fromLatin1(p, qsizetype(size)), QString::fromUtf8(p, qsizetype(size))}) {
        doca::EhLeituraGS1(s);
        const doca::TResultadoGS1 r = doca::DecodificaGS1(s, QDate(2026, 12, 15));
        if (r.ok() == !r.erro.isEmpty()) std::abort();
        if (!r.ok()) continue;
        const doca::TLeituraGS1& l = *r.leitura;
        if (!l.gtin.isEmpty()) {
            if (l.gtin.size() != 14) std::abort();
            if (doca::CandidatosEAN(l.gtin).isEmpty()) std::abort();
        }
        if (!l.sscc.isEmpty() && l.sscc.size() != 18) std::abort();
        if (l.pesoLiquidoKg && *l.pesoLiquidoKg < 0) std::abort();
        doca::TConfiguracaoGS1 c;
        doca::NumeroCaixaGS1(l, c);
        doca::ValidadeGS1(l, c);
        doca::PecasGS1(l, c);
    }
    return 0;
}
