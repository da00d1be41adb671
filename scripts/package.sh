#!/usr/bin/env bash
# Builds the Debian package tribolog_<version>_<arch>.deb into build/ (or $BUILD_DIR) with CPack, from the
# programs of that build. A build folder that does not exist yet is configured as a release build.
#   bash scripts/package.sh
#   sudo apt install ./build/tribolog_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRIBOLOG_BUILD_BENCH=OFF
fi
# Only what the package holds; the tests and benchmarks of the same build folder are not needed for it.
cmake --build "$BUILD_DIR" -j "$(nproc)" --target tribolog tribolog-cli tribolog-names tribolog-combiner \
    tribolog-web tester-emulator reader-emulator manuals
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
ls "$BUILD_DIR"/tribolog_*.deb
