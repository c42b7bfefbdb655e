#!/usr/bin/env bash
# Installs what is needed, builds the program and starts it on the example model. The
# program registers its components on first start. Without a display it says so and stops
# after the build (QT_QPA_PLATFORM=offscreen runs it without one, unseen).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF -DVELMORA_BENCHMARKS=OFF
cmake --build build-run -j "$(nproc)" --target velmora velmora-data

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Built build-run/bin/velmora, but there is no display to show it on." >&2
  echo "Start it on a desktop with: build-run/bin/velmora build-run/share/velmora/Example.vmd" >&2
  exit 0
fi
exec ./build-run/bin/velmora build-run/share/velmora/Example.vmd
