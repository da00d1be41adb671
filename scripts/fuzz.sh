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
buffer_edge_seed() {
    head -c 1048575 /dev/zero | tr '\0' a
    printf '\r\n'
    head -c 1048600 /dev/zero | tr '\0' b
    printf '\r\nDoe, Jane, 12-0457, 01-15-2004, 14:05:09, Wok, Lok, Rhi, 01.25, 12.50, 100.00'
}
for harness in "$FUZZ_DIR"/fuzz/fuzz_*; do
    [ -f "$harness" ] && [ -x "$harness" ] || continue
    name=$(basename "$harness")
    corpus="$FUZZ_DIR/corpus/$name"
    mkdir -p "$corpus"
    [ -d "fuzz/corpus/$name" ] && cp -n fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
    limits=(-max_len=4096)
    if [ "$name" = fuzz_log_reader ]; then
        # The reader keeps lines of up to 1 MiB in a buffer of that size: its inputs must be able to pass both
        # twice, and start from a seed that reaches them (mutations alone grow an input a few bytes at a time): a
        # line whose CR is the buffer's last byte and its LF the next one's first, then an overlong line.
        limits=(-max_len=2200000 -len_control=0)
        [ -f "$corpus/seed-buffer-edges" ] || buffer_edge_seed >"$corpus/seed-buffer-edges"
    fi
    echo "== $name for ${seconds}s"
    ASAN_OPTIONS=detect_leaks=0 "$harness" -max_total_time="$seconds" "${limits[@]}" -timeout=10 \
        -artifact_prefix="$FUZZ_DIR/findings/$name-" -print_final_stats=0 "$corpus" 2>&1 | tail -n 2
    # libFuzzer exits non-zero on a finding; pipefail carries it out.
done
echo "fuzzing done: no findings"
