#!/usr/bin/env bash
# Installs what is needed, builds with AddressSanitizer and UndefinedBehaviorSanitizer
# (warnings are errors), starts throw-away PostgreSQL and MariaDB servers, runs every test,
# then fuzzes the storage reader briefly (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_SANITIZE=ON -DVELMORA_WERROR=ON -DVELMORA_TESTS=ON -DVELMORA_BENCHMARKS=ON
cmake --build build -j "$(nproc)"

# The schema import and round-trip tests use throw-away database servers on 127.0.0.1.
source scripts/test-postgres.sh
source scripts/test-mariadb.sh
trap 'stop_test_postgres; stop_test_mariadb' EXIT
start_test_postgres
start_test_mariadb

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build && ctest --output-on-failure -j "$(nproc)")

bash scripts/fuzz.sh
