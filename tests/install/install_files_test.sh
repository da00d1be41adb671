#!/usr/bin/env bash
# The files the package installs besides the programs: the desktop entries are valid and start programs that
# take their options, every manual page renders without a warning, carries its date and documents every option
# its program's --help lists.
#   install_files_test.sh SOURCE_DIR BUILD_DIR
# Exits 77 (skipped) when desktop-file-validate or man is not installed.
set -euo pipefail
src=$1
build=$2
bin=$build/bin
for tool in desktop-file-validate man; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

for entry in "$src"/data/applications/*.desktop; do
    name=$(basename "$entry")
    out=$(desktop-file-validate "$entry" 2>&1) || fail "$name: $out"
    [ -z "$out" ] || fail "$name: $out"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [ -f "$src/data/icons/$icon.svg" ] || fail "$name: no icon $icon.svg"
    # The menu starts the program with these options; with --help added it must accept them and answer.
    read -r -a exec_words <<<"$(sed -n 's/^Exec=//p' "$entry")"
    "$bin/${exec_words[0]}" "${exec_words[@]:1}" --help >/dev/null 2>&1 ||
        fail "$name: ${exec_words[*]} is refused"
done

for program in tribolog tribolog-cli tribolog-names tribolog-combiner tribolog-web; do
    page=$build/man/$program.1
    [ -f "$page" ] || { fail "no manual page $page"; continue; }
    warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) || fail "$program.1 does not render"
    [ -z "$warnings" ] || fail "$program.1: $warnings"
    MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "^SYNOPSIS" || fail "$program.1 renders without a SYNOPSIS"
    grep -q '^\.TH [^ ]* 1 "[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]" ' "$page" || fail "$program.1: no date in its .TH line"
    # Options as the page shows them: troff writes a minus as \-.
    text=$(sed 's/\\-/-/g' "$page")
    for option in $("$bin/$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
        grep -q -- "$option" <<<"$text" || fail "$program.1 does not document $option"
    done
done

[ "$failures" -eq 0 ] || exit 1
echo "desktop entries and manual pages: all good"
