#!/usr/bin/env bash
# Builds the libFuzzer target of the GS1 decoder with clang (address and
# undefined-behaviour sanitizers) and runs it for a bounded time. Not part of
# the normal build or of CI.
#   bench/gs1/fuzz.sh [seconds=60]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
SECONDS_TO_RUN="${1:-60}"
OUT="${DOCA_FUZZ_DIR:-$ROOT/build-fuzz/gs1}"

# clang and its fuzzer runtime; installed here, not in scripts/deps.
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Needs clang and libclang-rt-14-dev: apt-get install -y clang libclang-rt-14-dev" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends clang libclang-rt-14-dev
fi

mkdir -p "$OUT/corpus"
FLAGS=(-std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$ROOT/src" $(pkg-config --cflags Qt6Core libpq))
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
