# Sourced by each folder's fuzz.sh, with the target's name and the script's
# arguments:
#   . "$(dirname "${BASH_SOURCE[0]}")/../common/fuzz.sh" NAME "$@"
# Sets ROOT, SECONDS_TO_RUN (first argument, 60 by default), OUT (with an
# empty corpus folder) and FLAGS, clang's flags for a libFuzzer target with
# the address and undefined-behaviour sanitizers; the caller adds its own.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
SECONDS_TO_RUN="${2:-60}"
OUT="${DOCA_FUZZ_DIR:-$ROOT/build-fuzz/$1}"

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
       -I"$ROOT/src")
