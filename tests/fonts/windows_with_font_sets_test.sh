#!/usr/bin/env bash
# The station's windows keep their size and their legible type whichever fonts a desktop has: the window tests named
# by FILTER run once with each font set below as the only fonts fontconfig knows (DejaVu alone; a desktop's set of
# DejaVu, Liberation, URW base 35 and Lato; Lato and Noto Mono without DejaVu). Sets whose folder is missing are
# skipped; with none at all the test is skipped (exit 77).
#   windows_with_font_sets_test.sh TEST_PROGRAM FILTER
set -euo pipefail
program=$1
filter=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder_of() {
    case $1 in
        urw-base35) echo /usr/share/fonts/opentype/urw-base35 ;;
        *) echo "/usr/share/fonts/truetype/$1" ;;
    esac
}
ran=0
failures=0
for set in "dejavu" "dejavu liberation urw-base35 lato" "lato noto"; do
    dirs=""
    for name in $set; do
        folder=$(folder_of "$name")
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
    if ! FONTCONFIG_FILE=$conf QT_QPA_PLATFORM=offscreen "$program" --gtest_filter="$filter"; then
        failures=$((failures + 1))
    fi
    ran=$((ran + 1))
done
[ "$ran" -gt 0 ] || exit 77
[ "$failures" -eq 0 ]
