#!/usr/bin/env bash
# Builds the libFuzzer target of the scale reading, the scale models' frame
# cutting and reading, and the packet splitter
# with clang (address and undefined-behaviour sanitizers) and runs it for a
# bounded time. Not part of the normal build or of CI.
#   bench/devices/fuzz.sh [seconds=60]
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../common/fuzz.sh" devices "$@"
QT_CFLAGS="$(pkg-config --cflags Qt6Core)"
QT_LIBS="$(pkg-config --libs Qt6Core)"
MOC="$(pkg-config --variable=libexecdir Qt6Core)/moc"
[ -x "$MOC" ] || MOC=/usr/lib/qt6/libexec/moc
"$MOC" "$ROOT/src/devices/PacketSplitter.h" -o "$OUT/moc_PacketSplitter.cpp"

# EventGuard's handler is not reached by feed(); a stub keeps Widgets out.
cat > "$OUT/stub_guard.cpp" <<'CPP'
#include "core/EventGuard.h"
namespace doca {
void handleCurrentException() noexcept {}
void handleException(const std::exception&) noexcept {}
void setExceptionHandler(ExceptionHandler) {}
}
CPP

FLAGS+=($QT_CFLAGS)
clang++ "${FLAGS[@]}" \
  "$ROOT/bench/devices/fuzz_devices.cpp" "$ROOT/src/devices/U_RotinaBalanca.cpp" \
  "$ROOT/src/devices/PacketSplitter.cpp" "$ROOT/src/devices/ModelosBalanca.cpp" \
  "$OUT/moc_PacketSplitter.cpp" "$OUT/stub_guard.cpp" \
  $QT_LIBS -o "$OUT/fuzz_devices"

# Seeds: the frames the emulators send.
printf '\x01S\x03\x06\x03\x01\x00\x01\x02S001250\x03\r\n' > "$OUT/corpus/positional"
printf '\x01S\x02\x06\x03\x21\x00\x01[U1.250]\r\n[1.250]\r\n' > "$OUT/corpus/protocol2"
printf '\x01S\x02\x06\x03\x41\x00\x020001 001250\r\n0002 000000\r\n' > "$OUT/corpus/numbered"
# One seed per scale model (the eighth byte picks the model, in table order).
printf '\x01S\x02\x06\x03\x01\x00\x00\x0212340\x03\x02IIIII\x03\x02NNNNN\x03' > "$OUT/corpus/toledo-prix"
printf '\x01S\x02\x06\x03\x01\x00\x01\x02-0 012340000000\r\x2c\x028\x300 012340000000\r' > "$OUT/corpus/toledo-p03"
printf '\x01S\x02\x06\x03\x01\x00\x02\x0212.340\r\x02?A\r\x0201.234N\r' > "$OUT/corpus/toledo-8217"
printf '\x01S\x02\x06\x03\x01\x00\x03\x02012340\x03\x0212,340\x03\x02IIIIII\x03' > "$OUT/corpus/filizola"
printf '\x01S\x02\x06\x03\x01\x00\x04PESO:   5,10kg *\r\nPESO:  -----kg\r\n' > "$OUT/corpus/urano"
printf '\x01S\x02\x06\x03\x01\x00\x05\x02+12.340E\x03\x02-00.500I\x03' > "$OUT/corpus/alfa"
printf '\x01S\x02\x06\x03\x01\x00\x06\x02E001234\x03\x02N000050\x03' > "$OUT/corpus/digitron"
printf '\x01S\x02\x06\x03\x01\x00\x07S S      12.345 kg\r\nS D     -0.500 kg\r\nES\r\n' > "$OUT/corpus/mt-sics"

cd "$OUT"
exec ./fuzz_devices corpus -max_total_time="$SECONDS_TO_RUN" -timeout=5 -rss_limit_mb=512 -max_len=4096 \
  -print_final_stats=1
