#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the station's black-box suite first under
# AddressSanitizer and UBSan (build-asan/), then the fuzz harnesses briefly (build-fuzz/), then the whole suite
# (build/), and finally builds the Debian package from that build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# A fresh test build skips debug information and the benchmarks: it only has to run the tests.
TRIBOLOG_BUILD_TYPE=${TRIBOLOG_BUILD_TYPE:-Release} TRIBOLOG_BUILD_BENCH=${TRIBOLOG_BUILD_BENCH:-OFF} \
    bash scripts/build.sh

ASAN_DIR=${ASAN_BUILD_DIR:-build-asan}
if [ ! -f "$ASAN_DIR/build.ninja" ]; then
    # Little optimisation and line tables only: quick to build, and findings still name their source lines.
    cmake -S . -B "$ASAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
        -DTRIBOLOG_BUILD_BENCH=OFF -DTRIBOLOG_SANITIZE=address,undefined
fi
cmake --build "$ASAN_DIR" -j "$(nproc)" --target test_app tester-emulator reader-emulator tribolog-cli
# Qt and fontconfig keep caches for the life of the process; leaks are not what this run looks for.
(cd "$ASAN_DIR" && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1 ./bin/test_app)

# The parsers of everything that comes from outside, fuzzed for a short while (clang, ASan, UBSan).
bash scripts/fuzz.sh "${TRIBOLOG_FUZZ_SECONDS:-15}"

BUILD_DIR=${BUILD_DIR:-build}
(cd "$BUILD_DIR" && ctest --output-on-failure -j "$(nproc)" --timeout 300)

# The package holds the programs just built and tested.
BUILD_DIR=$BUILD_DIR bash scripts/package.sh
