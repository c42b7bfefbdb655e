#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, skipping what is installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libpugixml-dev
  qt6-base-dev qt6-svg-dev qt6-translations-l10n qt6-l10n-tools qt6-tools-dev
  libuemf-dev emf2svg libgraphviz-dev graphviz poppler-utils
  libqscintilla2-qt6-dev libhunspell-dev hunspell-en-us
  python3 python3-jinja2
  unixodbc unixodbc-dev odbc-postgresql libsqliteodbc odbc-mariadb sqlite3
  postgresql mariadb-server mariadb-client-core
  mono-mcs default-jdk-headless node-typescript
  pgmodeler
  clang-14 libclang-rt-14-dev llvm-14
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
