#!/usr/bin/env bash
# Builds the fuzz programs (storage reader, template language) with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build-fuzz and runs each briefly on a copy of its seed corpus.
# Exits non-zero on any finding; the input that caused it is kept in build-fuzz/findings.
# FUZZ_SECONDS (default 60) sets how long it runs, FUZZ_BUILD_JOBS the build's parallelism.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"
jobs="${FUZZ_BUILD_JOBS:-$(nproc)}"

CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_FUZZ=ON -DVELMORA_TESTS=OFF -DVELMORA_BENCHMARKS=OFF
cmake --build build-fuzz -j "$jobs" --target storage-reader-fuzz template-fuzz

work="$(mktemp -d "${TMPDIR:-/tmp}/velmora-fuzz-corpus-XXXXXX")"
trap 'rm -rf "$work"' EXIT
findings="$PWD/build-fuzz/findings"
mkdir -p "$findings"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LC_ALL=C.UTF-8
# Symbolized reports (llvm-14 ships the symbolizer).
if [ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi

# run TARGET CORPUS DICT: fuzzes a copy of the seed corpus; the program's own temporary
# folder (registry, input file) goes below $work too.
status=0
run() {
  local target="$1" corpus="$2" dict="$3" result=0
  cp -r "tests/fuzz/corpus/$corpus" "$work/$corpus"
  TMPDIR="$work" "./build-fuzz/bin/$target" "$work/$corpus" \
    -dict="tests/fuzz/$dict" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/$target-" || result=$?
  if [ "$result" -ne 0 ]; then
    echo "$target found a problem (exit $result); inputs in $findings:" >&2
    ls -l "$findings" >&2
    status=$result
  fi
}
run storage-reader-fuzz storage storage.dict
run template-fuzz template template.dict
exit "$status"
