#!/usr/bin/env bash
# Installs the Debian packages Tallowgate builds and runs with (only those missing) and
# configures and builds the given preset (default: release).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev lld
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libepoxy-dev libglm-dev libbullet-dev
  nlohmann-json3-dev libssl-dev libstb-dev libspdlog-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libgl1-mesa-dri
)
scripts/apt-install.sh setup "${packages[@]}"

preset="${1:-release}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
