#!/usr/bin/env bash
# Installs every Debian package the project builds, runs and tests with. Safe to run again.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libglm-dev nlohmann-json3-dev libpugixml-dev libstb-dev fonts-dejavu-core
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth libxtst-dev
  libhwy-dev
  clang-format
  glslang-tools
  sox
)
source "$(dirname "$0")/packages.sh"
ensure_packages "${packages[@]}"
