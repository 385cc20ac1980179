#!/usr/bin/env bash
# Builds the recognizer, gesture-tool and the recognizer's tests for 64-bit Arm with Debian's cross
# compiler and runs the tests under qemu-user, so the NEON kernel meets the same agreement tests as
# the x86 ones. Installs what is missing, by package name. Usage: scripts/arm-test.sh
# Afterwards build/arm/tools/gesture-tool/gesture-tool runs as: qemu-aarch64 build/arm/...
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++-aarch64-linux-gnu qemu-user cmake ninja-build dpkg-dev libglm-dev nlohmann-json3-dev googletest)
source scripts/packages.sh
ensure_packages "${packages[@]}"
# Highway's and pugixml's sources: Debian's -dev packages carry only this machine's binaries.
bash scripts/debian-source.sh highway build/arm-deps
bash scripts/debian-source.sh pugixml build/arm-deps

cmake -S tests/arm -B build/arm -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/tests/arm/aarch64-toolchain.cmake" >/dev/null
cmake --build build/arm -j"${JOBS:-5}"
ctest --test-dir build/arm --output-on-failure -j"${JOBS:-5}"
