#!/usr/bin/env bash
# Installs what is needed, builds, registers the components and shows what is registered.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)"

./build/bin/velmora-regsvr build/lib/libtabulon.so
./build/bin/velmora-regsvr build/lib/libvelmora-storage.so
./build/bin/velmora-regsvr build/lib/libvelmora-mapengine.so
echo "Registered classes:"
./build/bin/velmora-regsvr -l
