#!/usr/bin/env bash
# Installs what is missing, builds, lays out the demo station folder (as run-demo.sh does), fills its test log
# with three weeks of tests up to today when it has none, and serves it with tribolog-web on
# http://127.0.0.1:8080/ (extra arguments go to tribolog-web, e.g. --port 8081).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh --target tribolog-web tribolog-cli
top=$(pwd)
demo=${DEMO_DIR:-$top/demo-station}
mkdir -p "$demo"
for f in demo/*; do
    [ -e "$demo/$(basename "$f")" ] || cp "$f" "$demo/"
done
if ! ls "$demo" | grep -qi '^log\.txt$'; then
    bash scripts/make-demo-log.sh "$demo"
fi
exec "$top/build/bin/tribolog-web" --dir "$demo" "$@"
