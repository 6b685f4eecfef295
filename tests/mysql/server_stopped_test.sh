#!/usr/bin/env bash
# The MySQL server stops in the middle of an export: velloran-cli --mysql ends with error (2)
# and exit status 3, saying how many rows went in, and after a restart the rows inserted before
# the stop are all there, in order and without gaps. Runs its own throwaway server.
# Usage: server_stopped_test.sh VELLORAN_CLI
set -euo pipefail
cli=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../../scripts/lib/mariadb.sh
source "$root/scripts/lib/mariadb.sh"

work=$(mktemp -d)
trap 'stop_mariadb; rm -rf "$work"' EXIT
start_mariadb >/dev/null
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
as_root() {
    mariadb --no-defaults --protocol=socket --socket="$MARIADB_DIR/sock" --user=root -N \
        velloran_test "$@"
}
as_root -e "CREATE TABLE stop_rows (id INT AUTO_INCREMENT PRIMARY KEY, summary TEXT)"

events=20000
awk -v n=$events 'BEGIN {
    printf "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
    for (i = 0; i < n; i++)
        printf "BEGIN:VEVENT\r\nDTSTART:20240310T080000\r\nSUMMARY:Event %d\r\nEND:VEVENT\r\n", i
    printf "END:VCALENDAR\r\n"
}' >"$work/calendar.ics"

# The preferences file: every column shown, Summary mapped to `summary`. Values are Base64 in
# 76-character lines, written as upper-case hex.
encode() {
    local base64
    base64=$(printf '%s' "$1" | base64 -w 76)
    printf '%s' "$base64" | od -An -tx1 | tr -d ' \n' | tr 'a-f' 'A-F'
}
{
    printf '1.1.1.1.1.1.1.1.1.1.1\n,\n0.0\n\n[mysql]\n'
    for value in "$VELLORAN_MYSQL_HOST" "$VELLORAN_MYSQL_PORT" "$VELLORAN_MYSQL_USER" \
        "$VELLORAN_MYSQL_PASSWORD" "$VELLORAN_MYSQL_DATABASE" stop_rows; do
        encode "$value"
        echo
    done
    printf '[mysql-table]\n'
    for i in $(seq 0 20); do
        case $i in
        5) encode "1:summary (text)" ;;
        14) encode "0" ;;
        *) encode "0:" ;;
        esac
        echo
    done
    echo
} >"$work/prefs.ini"

"$cli" --prefs "$work/prefs.ini" --range all --mysql "$work/calendar.ics" \
    >"$work/out" 2>"$work/err" &
cli_pid=$!
before=0
for _ in $(seq 400); do
    before=$(as_root -e "SELECT COUNT(*) FROM stop_rows" 2>/dev/null || echo 0)
    [ "$before" -ge 200 ] && break
    kill -0 "$cli_pid" 2>/dev/null || break
    sleep 0.02
done
[ "$before" -ge 200 ] || fail "the export did not get going: $(cat "$work/err")"
stop_mariadb_process
status=0
wait "$cli_pid" || status=$?

[ "$status" -eq 3 ] || fail "exit status $status, not 3: $(cat "$work/err")"
grep -q '^Export to MySQL error (2): ' "$work/err" || fail "message: $(cat "$work/err")"
reported=$(sed -n "s/^\([0-9]*\) of $events rows were inserted before the error\.\$/\1/p" "$work/err")
[ -n "$reported" ] || fail "no count of the rows inserted: $(cat "$work/err")"
[ ! -s "$work/out" ] || fail "standard output not empty"

mariadb_launch "$VELLORAN_MYSQL_PORT" || fail "the server did not start again"
read -r count top last < <(as_root -e \
    "SELECT COUNT(*), MAX(id), (SELECT summary FROM stop_rows ORDER BY id DESC LIMIT 1) FROM stop_rows" |
    tr '\t' ' ' | awk '{ print $1, $2, $4 }')
[ "$count" -ge "$before" ] || fail "$count rows after the restart, $before seen before the stop"
# The row under way when the server went may have been kept without its answer arriving.
[ "$count" -eq "$reported" ] || [ "$count" -eq $((reported + 1)) ] ||
    fail "$count rows after the restart, but the message says $reported"
[ "$count" -lt "$events" ] || fail "every row arrived: the server stopped too late to show anything"
[ "$top" -eq "$count" ] || fail "gaps: $count rows up to id $top"
[ "$last" = "$((count - 1))" ] || fail "the last row is Event $last, not Event $((count - 1))"
echo "stopped after $before rows; $count rows kept, in order; $(cat "$work/err")"
