#!/usr/bin/env bash
# Fills the test log of a demo station folder with three weeks of tests up to today, made by the station's own
# judge (tribolog-cli judge --log), so the web view has something to show: mostly passes, a failure today, a
# heel strap that once read high, and a wrist strap whose resistance climbs towards its limit.
#   scripts/make-demo-log.sh FOLDER     (needs build/bin/tribolog-cli)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cli="$top/build/bin/tribolog-cli"
cd "$1"

reading() {  # wrist left right, megohms with two decimals
    printf 'W=%05.2fM=OK, L=%05.2fM=OK, R=%05.2fM=OK, 00.75M<W<10.00M, 00.75M<F<35.00M' "$1" "$2" "$3"
}
judge() {  # "Last, First" "MM/DD/YYYY HH:MM:SS" wrist left right
    "$cli" --as-of "$2" judge --log --employee "$1" "$(reading "$3" "$4" "$5")" >/dev/null
}

people=("Anders, Maria" "Baker, Tom" "Chen, Li" "Doe, Jane" "Evans, Robert" "Fischer, Anna" "Garcia, Luis"
        "Hoang, Minh" "Ivanova, Olga" "Jensen, Peter" "Kowalski, Ewa" "Smith, John")
rising=(4.10 4.80 5.60 6.40 7.20 7.90 8.60)  # Doe, Jane's wrist strap over her last tests
for back in $(seq 20 -1 0); do
    day=$(date -d "today - $back days" +%m/%d/%Y)
    weekday=$(date -d "today - $back days" +%u)
    [ "$back" -gt 0 ] && [ "$weekday" -gt 5 ] && continue
    minute=0
    for person in "${people[@]}"; do
        minute=$((minute + 3))
        at=$(printf '%s 07:%02d:%02d' "$day" "$minute" $((minute % 60)))
        wrist=$(printf '%d.%02d' $((1 + minute % 2)) $((minute * 7 % 100)))
        case "$person" in
            "Doe, Jane")
                index=$(( ${#rising[@]} - 1 - (back < ${#rising[@]} ? back : ${#rising[@]} - 1) ))
                [ "$back" -lt ${#rising[@]} ] && wrist=${rising[$index]} ;;
            "Baker, Tom") [ "$back" -eq 6 ] && { judge "$person" "$at" "$wrist" 140.00 8.20; continue; } ;;
            "Ivanova, Olga") [ "$back" -eq 0 ] && { judge "$person" "$at" 12.40 3.10 2.80; continue; } ;;
            "Kowalski, Ewa"|"Smith, John") [ "$back" -eq 0 ] && continue ;;
        esac
        judge "$person" "$at" "$wrist" 3.40 2.90
    done
done
echo "made $(wc -l < LOG.TXT) tests in $(pwd)/LOG.TXT"
