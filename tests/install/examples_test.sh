#!/usr/bin/env bash
# The example jobs of data/examples run as written: each command of the systemd services and of the crontab,
# with the installed program and station folder replaced by the built program and a scratch station, does its
# work there. The weekly report holds the tests of the seven days before today and no older one.
#   examples_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
cli=$build/bin/tribolog-cli
work=$(mktemp -d)
pg=/usr/lib/postgresql/15/bin
db=""
as_db=()
cleanup() {
    if [ -n "$db" ]; then (cd "$db" && "${as_db[@]}" "$pg/pg_ctl" -D "$db/data" -m fast stop >/dev/null 2>&1) || true; fi
    rm -rf "$work" ${db:+"$db"}
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

reading="W=01.25M=OK, L=03.40M=OK, R=02.10M=OK, 00.75M<W<10.00M, 00.75M<F<35.00M"
# A supervisor's station with one station of its NetList.txt that tested three and ten days ago.
make_stations() {
    rm -rf "$work/central" "$work/line1"
    mkdir "$work/central" "$work/line1"
    cp "$src"/demo/* "$work/central/"
    cp "$src"/demo/* "$work/line1/"
    echo "$work/line1" >"$work/central/NetList.txt"
    for test in "3 days ago|Anders, Maria" "10 days ago|Baker, Tom"; do
        "$cli" --dir "$work/line1" --as-of "$(date -d "${test%%|*}" +%m/%d/%Y) 08:15:00" \
            judge --employee "${test#*|}" --log "$reading" >/dev/null
    done
}

# The database jobs need a server: one of this run's own, in a scratch folder, run as nobody when the test runs
# as root (initdb refuses root), reached through a socket in that folder only.
start_db() {
    [ -z "$db" ] || return 0
    db=$(mktemp -d)
    chmod 711 "$db"
    if [ "$(id -u)" -eq 0 ]; then
        chown nobody:nogroup "$db"
        as_db=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    # From inside the folder: the server's user may not enter the current directory.
    (
        cd "$db"
        "${as_db[@]}" "$pg/initdb" -D "$db/data" -U tribolog --auth=trust -E UTF8 --locale=C --no-sync >/dev/null
        "${as_db[@]}" "$pg/pg_ctl" -D "$db/data" -l "$db/server.log" -w \
            -o "-k $db -c listen_addresses= -c fsync=off" start >/dev/null
    ) || fail "the scratch database server did not start"
    "$pg/createdb" -h "$db" -U tribolog tribolog
}
# The central folder pointed at the scratch database, its schema made.
use_db() {
    start_db
    printf '[database]\nurl=host=%s dbname=tribolog user=tribolog\nplant=Examples\n' "$db" >>"$work/central/SITE.INI"
    "$pg/psql" -q -h "$db" -U tribolog -d tribolog \
        -c "DROP SCHEMA IF EXISTS tribolog, tribolog_store CASCADE" >/dev/null 2>&1
    "$cli" --dir "$work/central" db init >/dev/null || fail "db init"
    "$cli" --dir "$work/central" merge-logs >/dev/null
}
check_db() {
    local what=$1 count
    count=$("$pg/psql" -h "$db" -U tribolog -d tribolog -Atc "SELECT count(*) FROM tribolog.tests")
    [ "$count" = 2 ] || fail "$what: $count tests in the database, not the 2 of the central log"
}

check_names() {
    local what=$1 count
    count=$("$pg/psql" -h "$db" -U tribolog -d tribolog -Atc "SELECT count(*) FROM tribolog.employees")
    [ "$count" -gt 0 ] || fail "$what: no employee in the database"
}

# Runs one example command line (shell syntax) against the scratch station; prints what it wrote on failure.
run_example() {
    local what=$1 command=$2
    command=${command//\/usr\/bin\/tribolog-cli/$cli}
    command=${command//\/var\/lib\/tribolog\/station/$work/central}
    if ! output=$(sh -c "$command" 2>&1); then
        fail "$what: $command"
        echo "$output"
        return 1
    fi
}

check_week() {
    local what=$1
    grep -q "Anders, Maria" "$work/central/INDIV.TXT" || fail "$what: the test of three days ago is missing"
    if grep -q "Baker, Tom" "$work/central/INDIV.TXT"; then fail "$what: the test of ten days ago is in the report"; fi
}

check_merged() {
    local what=$1
    grep -q "Anders, Maria" "$work/central/log.txt" 2>/dev/null || fail "$what: the station's log was not merged"
}

# The scheduler's pass: a line due every day at midnight runs the log merge (no mail) and is written back.
schedule_line() {
    printf 'MoTuWeThFrSaSu 00:00 co\r\n' >"$work/central/GENREPORTS.TXT"
}
check_scheduled() {
    local what=$1
    check_merged "$what"
    grep -q "Combiner    ALL      no            $(date +%-m/%-d/%Y) " "$work/central/GENREPORTS.TXT" ||
        fail "$what: the line was not written back as run today: $(cat "$work/central/GENREPORTS.TXT")"
    grep -q ": done, no mail (no address)" "$work/central/Mail.log" || fail "$what: nothing in Mail.log"
}

# systemd: the ExecStart lines, with the unit file's %% and $$ turned back into % and $.
for unit in merge-names merge-logs weekly-report db-ship db-import db-sync-names db-verify schedule-run; do
    make_stations
    [ "$unit" != schedule-run ] || schedule_line
    [[ $unit != db-* ]] || use_db
    file=$src/data/examples/systemd/tribolog-$unit.service
    [ "$unit" = db-import ] || [ -f "${file%.service}.timer" ] || fail "tribolog-$unit.timer is missing"
    command=$(sed -n 's/^ExecStart=//p' "$file")
    # systemd would put its own values in place of a lone % (%m is the machine ID) or $ (a variable).
    rest=${command//%%/}
    rest=${rest//\$\$/}
    [[ $rest != *[%\$]* ]] || fail "tribolog-$unit.service: a lone % or \$ in: $command"
    command=${command//%%/%}
    command=${command//\$\$/\$}
    # The report is made after the night's log merge.
    [ "$unit" != weekly-report ] || run_example "merge before the report" "$cli --dir $work/central merge-logs"
    # The comparison finds the database as the night's ship left it.
    [ "$unit" != db-verify ] || run_example "ship before the verify" "$cli --dir $work/central db ship"
    run_example "tribolog-$unit.service" "$command" || continue
    case $unit in
        merge-logs) check_merged "tribolog-$unit.service" ;;
        schedule-run) check_scheduled "tribolog-$unit.service" ;;
        weekly-report) check_week "tribolog-$unit.service" ;;
        db-sync-names) check_names "tribolog-$unit.service" ;;
        db-*) check_db "tribolog-$unit.service" ;;
    esac
done

# cron: the command after the five time fields and the user, with \% turned back into %.
while read -r -a fields; do
    command="${fields[*]:6}"
    # cron would end the command at a lone % and send the rest as its input.
    rest=${command//\\%/}
    [[ $rest != *%* ]] || fail "crontab: a lone % in: $command"
    command=${command//\\%/%}
    make_stations
    [[ $command != *" db "* ]] || use_db
    [[ $command != *"schedule run"* ]] || schedule_line
    [[ $command != *report* ]] || run_example "merge before the report" "$cli --dir $work/central merge-logs"
    [[ $command != *"db verify"* ]] || run_example "ship before the verify" "$cli --dir $work/central db ship"
    run_example "crontab: $command" "$command" || continue
    case $command in
        *merge-logs*) check_merged "crontab merge-logs" ;;
        *"schedule run"*) check_scheduled "crontab schedule run" ;;
        *report*) check_week "crontab report" ;;
        *"db ship"* | *"db verify"*) check_db "crontab $command" ;;
    esac
done < <(grep -v -e '^#' -e '^ *$' "$src/data/examples/crontab")

# The units as systemd reads them, with the built program in place of the installed one.
if command -v systemd-analyze >/dev/null; then
    mkdir "$work/units"
    for f in "$src"/data/examples/systemd/*; do
        sed -e "s|/usr/bin/tribolog-cli|$cli|" -e "s|/usr/bin/tribolog-web|$build/bin/tribolog-web|" "$f" \
            >"$work/units/$(basename "$f")"
    done
    out=$(systemd-analyze verify "$work"/units/* 2>&1) || fail "systemd-analyze verify: $out"
fi

# Every service carries the same hardening block (so a unit copied from another keeps all of it) and a start
# timeout, and systemd rates each at most 2.0 exposure.
hardening() { sed -n '/^# --- Tribolog hardening/,/^# --- end of the Tribolog hardening/p' "$1"; }
reference=$(hardening "$src/data/examples/systemd/tribolog-merge-logs.service")
[ -n "$reference" ] || fail "tribolog-merge-logs.service has no hardening block"
for f in "$src"/data/examples/systemd/*.service; do
    name=$(basename "$f")
    [ "$(hardening "$f")" = "$reference" ] || fail "$name: its hardening block differs from tribolog-merge-logs.service's"
    grep -q '^TimeoutStartSec=' "$f" || fail "$name: no TimeoutStartSec="
    if command -v systemd-analyze >/dev/null; then
        rated=$(systemd-analyze security --offline=yes --threshold=20 "$work/units/$name" 2>&1) ||
            fail "$name: $(grep 'Overall exposure' <<<"$rated")"
    fi
done

[ "$failures" -eq 0 ] || exit 1
echo "example jobs: all good"
