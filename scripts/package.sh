#!/usr/bin/env bash
# Builds the Debian package tribolog_<version>_<arch>.deb into build/ (or $BUILD_DIR) with CPack, from the
# programs of that build, and checks it with lintian (pedantic: no error, warning or pedantic note passes). A build
# folder that does not exist yet is configured as a release build. The Maintainer field is the CMake setting
# TRIBOLOG_PACKAGE_MAINTAINER ("Name <address>").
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
deb=$(ls "$BUILD_DIR"/tribolog_*.deb)
if command -v lintian >/dev/null; then
    lintian --pedantic --display-info --fail-on error,warning,pedantic "$deb" 2> >(grep -v 'running with root' >&2)
else
    echo "lintian is not installed (scripts/install-deps.sh installs it): the package was not checked" >&2
fi
echo "$deb"
