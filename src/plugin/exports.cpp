// The plug-in's only exported symbols.
#include <cstdint>

#include "plugin/Library.h"

#define DOCA_EXPORT extern "C" __attribute__((visibility("default")))

// The second argument is the host's open PGconn*; the others are unused.
DOCA_EXPORT void DBSync(void* /*unused*/, void* handle, void* /*unused*/) {
    doca::plugin::DBSync(handle);
}

DOCA_EXPORT void Ex_F_DevolucaoEntradaFisica(void* /*unused*/, std::uint8_t modal) {
    doca::plugin::Ex_F_DevolucaoEntradaFisica(modal != 0);
}

DOCA_EXPORT void LibExit() {
    doca::plugin::LibExit();
}

namespace {
// Load and unload of the library, after every static of ours is initialised.
struct LoadTime {
    LoadTime() {
        // Nothing may escape into dlopen; DBSync runs the set-up again and
        // reports the error to the host.
        try {
            doca::plugin::Initialise();
        } catch (...) {
        }
    }
    ~LoadTime() { doca::plugin::Unloading(); }
} loadTime;
}  // namespace
