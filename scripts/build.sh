#!/usr/bin/env bash
# Configures (once) and builds everything into build/ with Ninja.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${TRIBOLOG_BUILD_TYPE:-RelWithDebInfo}" \
        -DTRIBOLOG_BUILD_BENCH="${TRIBOLOG_BUILD_BENCH:-ON}" -DTRIBOLOG_WERROR="${TRIBOLOG_WERROR:-OFF}"
fi
cmake --build "$BUILD_DIR" -j "$(nproc)" "$@"
