/*
 * Runs the handler for one reading at a time: a call made from inside a running handler only
 * queues or counts, and the outermost call drains the queue before it reports the overflow.
 */
#include "devices/FilaLeituras.h"

#include "core/EventGuard.h"

namespace doca {

TFilaLeituras::TFilaLeituras(std::function<void(const QString&)> trata,
                             std::function<void(int)> descartadas, int limite)
    : trata_(std::move(trata)), descartadas_(std::move(descartadas)), limite_(limite) {}

void TFilaLeituras::Recebe(const QString& leitura) {
    if (ocupada_) {
        if (espera_.size() < limite_)
            espera_ << leitura;
        else
            ++descartadasAgora_;
        return;
    }
    ocupada_ = true;
    // Clears the flag however the function ends; left set, it would make later readings only wait.
    struct Livre {
        bool& b;
        ~Livre() { b = false; }
    } livre{ocupada_};
    QString proxima = leitura;
    for (;;) {
        // Each reading ends on its own: a refusal of one leaves the next to run.
        guarded([&] { trata_(proxima); });
        if (espera_.isEmpty()) break;
        proxima = espera_.takeFirst();
    }
    if (descartadasAgora_ > 0) {
        const int n = descartadasAgora_;
        descartadasAgora_ = 0;
        guarded([&] { descartadas_(n); });
    }
}

}  // namespace doca
