#!/usr/bin/env bash
# Builds and runs every benchmark, each beside its reference tool on the same data. Data goes to /tmp.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
for b in build/bin/*_bench; do
    echo "== $(basename "$b")"
    "$b" "$@"
done
