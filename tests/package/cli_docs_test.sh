#!/usr/bin/env bash
# velloran-cli's help, its manual page and its bash completion know the same options, and the
# completion offers what each place on the command line takes.
# Usage: cli_docs_test.sh VELLORAN_CLI MAN_PAGE_SOURCE BASH_COMPLETION
set -euo pipefail
export LC_ALL=C
cli=$1 man_page=$2 completion=$3
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The option column of --help: "  -h, --help   Displays ..." gives -h and --help.
help_options() {
    "$cli" --help | awk '/^  -/ { sub(/^  /, ""); sub(/  .*/, ""); print }' |
        sed 's/<[^>]*>//g' | grep -oE -- '--?[[:alnum:]][[:alnum:]-]*' | sort -u
}

# The tags of the OPTIONS section: ".BI \-\-range " N|NAME"" gives --range.
man_options() {
    awk '/^\.SH / { in_options = ($2 == "OPTIONS") } in_options && /^\.TP/ { getline; print }' \
        "$man_page" | sed 's/\\-/-/g; s/"[^"]*"//g' | grep -oE -- '--?[[:alnum:]][[:alnum:]-]*' |
        sort -u
}

# What the completion offers for the words typed so far; the last word is the one completed.
complete_words() {
    COMP_WORDS=(velloran-cli "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _velloran_cli
    printf '%s\n' "${COMPREPLY[@]}" | sort
}

# shellcheck source=/dev/null
source "$completion"

help=$(help_options)
[ -n "$help" ] || fail "no options read from velloran-cli --help"
for place in man completion; do
    case $place in
        man) listed=$(man_options) ;;
        completion) listed=$(complete_words -) ;;
    esac
    missing=$(comm -23 <(echo "$help") <(echo "$listed"))
    extra=$(comm -13 <(echo "$help") <(echo "$listed"))
    [ -z "$missing" ] || fail "in --help but not in the $place:" "$missing"
    [ -z "$extra" ] || fail "in the $place but not in --help:" "$extra"
done

# Completion cases, in a folder with calendars, other files and a folder. Each line: what is
# offered (joined by blanks) | the words before | the word being completed.
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/old calendars"
touch "$folder/work.ics" "$folder/HOME.ICS" "$folder/notes.txt" "$folder/prefs.ini"
cd "$folder"
while IFS='|' read -r expected before current; do
    read -ra words <<<"$before"
    got=$(complete_words "${words[@]}" "$current" | paste -sd ' ')
    [ "$got" = "$expected" ] ||
        fail "velloran-cli $before $current<TAB>: got '$got', expected '$expected'"
done <<'CASES'
--no-expand||--no
--timesheet --to --totals||--t
all current-month from-today last-month until-today|--range|
all|--range =|a
week|--range all --totals|w
categories client|--totals|c
|--round|
, .|--sep|
|--from|
|--extra2|
HOME.ICS old calendars work.ics||
work.ics|--range all|w
notes.txt|--output|n
prefs.ini|--prefs|p
prefs.ini|--rules|p
notes.txt|--timesheet|n
CASES

if [ "$failures" -ne 0 ]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "velloran-cli's help, manual page and completion agree"
