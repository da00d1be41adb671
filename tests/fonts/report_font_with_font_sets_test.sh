#!/usr/bin/env bash
# The report window's text keeps its columns whichever fonts a desktop has: the font tests of the report window
# run once with each font folder below as the only fonts fontconfig knows (Noto Sans Mono alone, DejaVu alone,
# both), so the result does not depend on what this machine has installed. Sets whose folder is missing are
# skipped; with none at all the test is skipped (exit 77).
#   report_font_with_font_sets_test.sh TEST_PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ran=0
failures=0
for set in "noto" "dejavu" "noto dejavu"; do
    dirs=""
    for name in $set; do
        folder=/usr/share/fonts/truetype/$name
        [ -d "$folder" ] || continue 2
        dirs+="<dir>$folder</dir>"
    done
    conf=$work/${set// /-}.conf
    cat >"$conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>$dirs<cachedir>$work/cache</cachedir><include ignore_missing="yes">/etc/fonts/conf.d</include></fontconfig>
CONF
    echo "== fonts: $set"
    if ! FONTCONFIG_FILE=$conf QT_QPA_PLATFORM=offscreen "$program" --gtest_filter='ReportMenusWindow.ReportText*'; then
        failures=$((failures + 1))
    fi
    ran=$((ran + 1))
done
[ "$ran" -gt 0 ] || exit 77
[ "$failures" -eq 0 ]
