#!/usr/bin/env bash
# Installs what is missing, builds, lays out a demo station folder (simulation on, sample employees) and starts
# the station in it. The folder is demo-station/ in the checkout; delete it to start afresh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
top=$(pwd)
demo=${DEMO_DIR:-$top/demo-station}
mkdir -p "$demo"
for f in demo/*; do
    [ -e "$demo/$(basename "$f")" ] || cp "$f" "$demo/"
done
cd "$demo"
exec "$top/build/bin/tribolog" "$@"
