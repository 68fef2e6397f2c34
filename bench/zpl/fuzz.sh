#!/usr/bin/env bash
# Builds the libFuzzer target of the label renderer with clang (address and
# undefined-behaviour sanitizers) and runs it for a bounded time. Not part of
# the normal build or of CI.
#   bench/zpl/fuzz.sh [seconds=60]
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../common/fuzz.sh" zpl "$@"
FLAGS+=($(pkg-config --cflags Qt6Gui))
clang++ "${FLAGS[@]}" \
  "$ROOT/bench/zpl/fuzz_zpl.cpp" "$ROOT/src/labels/U_RenderizaZPL.cpp" \
  $(pkg-config --libs Qt6Gui) -lzint -o "$OUT/fuzz_zpl"

# Seeds: the demo labels and one of each barcode (the first byte is the resolution).
printf '\0^XA^CI28^FO30,30^A0N,32,32^FDPICANHA^FS^FO30,210^BY2^BCN,90,Y,N,N^FD880006^FS^XZ' > "$OUT/corpus/box"
printf '\1^XA^LH10,10^FO0,0^GB100,50,50^FS^FO0,0^FR^FB200,2,0,C^A0N,30,30^FH^FD_41B\\&C^FS^PQ2^XZ' > "$OUT/corpus/fields"
printf '\0^XA^FO10,10^BEN,50^FD789123456789^FS^FO10,100^B2N,50,Y,N,Y^FD1234^FS^XZ' > "$OUT/corpus/linear"
printf '\2^XA^FO10,10^BQN,2,4^FDQA,880006^FS^FO200,10^BXN,6,200^FD880006^FS^XZ' > "$OUT/corpus/matrix"
printf '\0^XA^FO10,10^BCN,80,Y,N,N,D^FD(01)07891234567895(3102)002000(21)880006^FS^XZ' > "$OUT/corpus/gs1"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
cd "$OUT"
# Qt and fontconfig keep caches to the end: leaks are not what this looks for.
exec ./fuzz_zpl corpus -max_total_time="$SECONDS_TO_RUN" -detect_leaks=0 -timeout=10 -rss_limit_mb=2048 -max_len=2048 \
  -print_final_stats=1
