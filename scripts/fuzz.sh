#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang, AddressSanitizer and UBSan (float-cast-overflow included)
# into build-fuzz/, and runs each for SECONDS (default 15) from a copy of its seed corpus in fuzz/corpus/.
#   bash scripts/fuzz.sh            # the short run of the test command
#   bash scripts/fuzz.sh 600        # ten minutes each
# A finding stops with the crashing input saved in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
FUZZ_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
if [ ! -f "$FUZZ_DIR/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DTRIBOLOG_FUZZ=ON -DTRIBOLOG_BUILD_TESTS=OFF -DTRIBOLOG_BUILD_BENCH=OFF
fi
cmake --build "$FUZZ_DIR" -j "$(nproc)" --target fuzzers
mkdir -p "$FUZZ_DIR/findings"
for harness in "$FUZZ_DIR"/fuzz/fuzz_*; do
    [ -f "$harness" ] && [ -x "$harness" ] || continue
    name=$(basename "$harness")
    corpus="$FUZZ_DIR/corpus/$name"
    mkdir -p "$corpus"
    [ -d "fuzz/corpus/$name" ] && cp -n fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
    echo "== $name for ${seconds}s"
    ASAN_OPTIONS=detect_leaks=0 "$harness" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -artifact_prefix="$FUZZ_DIR/findings/$name-" -print_final_stats=0 "$corpus" 2>&1 | tail -n 2
    # libFuzzer exits non-zero on a finding; pipefail carries it out.
done
echo "fuzzing done: no findings"
