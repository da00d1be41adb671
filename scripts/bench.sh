#!/usr/bin/env bash
# Builds and runs every benchmark, each beside its reference tool on the same data. Data goes to /tmp.
set -euo pipefail
cd "$(dirname "$0")/.."
# Benchmarks are timed in an optimised build with the benchmarks switched on (a test build leaves them out).
if [ -f build/build.ninja ]; then
    cmake -S . -B build -DTRIBOLOG_BUILD_BENCH=ON >/dev/null
fi
TRIBOLOG_BUILD_BENCH=ON bash scripts/build.sh
for b in build/bin/*_bench; do
    echo "== $(basename "$b")"
    "$b" "$@"
done
