#!/usr/bin/env bash
# A window test whose result must not depend on the fonts a machine has: the tests named by FILTER run once with
# each font set given as the only fonts fontconfig knows (a set is font folder names separated by blanks: "dejavu",
# "dejavu liberation urw-base35 lato"). Sets whose folder is missing are skipped; with none at all the test is
# skipped (exit 77).
#   with_font_sets_test.sh TEST_PROGRAM FILTER SET...
set -euo pipefail
program=$1
filter=$2
shift 2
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
for set in "$@"; do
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
