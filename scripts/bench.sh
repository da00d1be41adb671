#!/usr/bin/env bash
# Builds and runs every benchmark, each beside its reference tool on the same data. Data goes to /tmp; the one-year
# log of the plant-scale benchmark (264 MB) goes to TRIBOLOG_PLANT_DATA when set, so it is made once and kept.
set -euo pipefail
cd "$(dirname "$0")/.."
# Benchmarks are timed in an optimised build with the benchmarks switched on (a test build leaves them out).
if [ -f build/build.ninja ]; then
    cmake -S . -B build -DTRIBOLOG_BUILD_BENCH=ON >/dev/null
fi
TRIBOLOG_BUILD_BENCH=ON bash scripts/build.sh
for b in build/bin/*_bench; do
    echo "== $(basename "$b")"
    if [ "$(basename "$b")" = plant_scale_bench ] && [ -n "${TRIBOLOG_PLANT_DATA:-}" ]; then
        "$b" --data "$TRIBOLOG_PLANT_DATA" "$@"
    else
        "$b" "$@"
    fi
done
