#!/usr/bin/env bash
# Builds the libFuzzer target of the GS1 decoder with clang (address and
# undefined-behaviour sanitizers) and runs it for a bounded time. Not part of
# the normal build or of CI.
#   bench/gs1/fuzz.sh [seconds=60]
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../common/fuzz.sh" gs1 "$@"
FLAGS+=($(pkg-config --cflags Qt6Core libpq))
clang++ "${FLAGS[@]}" \
  "$ROOT/bench/gs1/fuzz_gs1.cpp" "$ROOT/src/returns/U_LeituraGS1.cpp" "$ROOT/src/session/pq.cpp" \
  $(pkg-config --libs Qt6Core libpq) -o "$OUT/fuzz_gs1"

# Seeds: the forms a reader sends.
printf ']C1010789123456789531020020001126010521880006' > "$OUT/corpus/fixed"
printf '\x1d010789123456789510LOTE7\x1d31030123451726110021ABC' > "$OUT/corpus/separators"
printf '(01)07891234567895(3102)002000(13)260210(15)270200(21)880006' > "$OUT/corpus/brackets"
printf ']C100378912345000000008\x1d3740\x1d7007261201261203' > "$OUT/corpus/sscc"

cd "$OUT"
exec ./fuzz_gs1 corpus -max_total_time="$SECONDS_TO_RUN" -timeout=5 -rss_limit_mb=1024 -max_len=512 \
  -print_final_stats=1
