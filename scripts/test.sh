#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds with warnings as errors, and runs every test: the whole
# suite (build/), then the whole suite again under AddressSanitizer and UBSan (build-asan/), then the fuzz harnesses
# briefly (build-fuzz/), and finally builds the Debian package from the tested build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
# A fresh test build skips debug information and the benchmarks: it only has to run the tests.
TRIBOLOG_BUILD_TYPE=${TRIBOLOG_BUILD_TYPE:-Release} TRIBOLOG_BUILD_BENCH=${TRIBOLOG_BUILD_BENCH:-OFF} \
    TRIBOLOG_WERROR=${TRIBOLOG_WERROR:-ON} bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
(cd "$BUILD_DIR" && ctest --output-on-failure -j "$(nproc)" --timeout 300)

ASAN_DIR=${ASAN_BUILD_DIR:-build-asan}
if [ ! -f "$ASAN_DIR/build.ninja" ]; then
    # Little optimisation and line tables only: quick to build, and findings still name their source lines.
    cmake -S . -B "$ASAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
        -DTRIBOLOG_BUILD_BENCH=OFF -DTRIBOLOG_SANITIZE=address,undefined
fi
cmake --build "$ASAN_DIR" -j "$(nproc)"
# Qt and fontconfig keep caches for the life of the process; leaks are not what this run looks for.
(cd "$ASAN_DIR" && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j "$(nproc)" --timeout 600)

# The parsers of everything that comes from outside, fuzzed for a short while (clang, ASan, UBSan).
bash scripts/fuzz.sh "${TRIBOLOG_FUZZ_SECONDS:-15}"

# The package holds the programs just built and tested.
BUILD_DIR=$BUILD_DIR bash scripts/package.sh
