#!/usr/bin/env bash
# Starts the real program under Xvfb on a calendar and checks its window: the title is the
# file's name and a screenshot of it is not blank; then the same for the Totals window (Ctrl+T)
# and its chart, saved beside it as NAME-totals.png.
# Usage: smoke_test.sh VELLORAN CALENDAR.ics SCREENSHOT.png
set -euo pipefail
program=$1
calendar=$2
screenshot=$3
# shellcheck source=../support/real_program.sh
source "$(dirname "$0")/../support/real_program.sh"

start_real_program_session
"$program" "$calendar" &
app_pid=$!
title=$(basename "$calendar")
if ! window=$(wait_for_window "$title" 150); then
    kill -0 "$app_pid" 2>/dev/null || { report_early_end; exit 1; }
    echo "FAIL: no window titled $title"
    exit 1
fi
echo "window titled $title: $(xdotool getwindowname "$window")"

# check_screenshot WINDOW FILE: saves the window's picture and fails when it looks blank.
check_screenshot() {
    sleep 1
    import -window "$1" "$2"
    local colours size
    colours=$(convert "$2" -format '%k' info:)
    size=$(identify -format '%wx%h' "$2")
    echo "screenshot $2: $size, $colours colours"
    if [ "$colours" -lt 16 ]; then
        echo "FAIL: the window looks blank"
        exit 1
    fi
}
check_screenshot "$window" "$screenshot"

# Without a window manager a click gives the window the keyboard.
xdotool mousemove --window "$window" 100 443 click 1 key ctrl+t
if ! totals=$(wait_for_window Totals); then
    echo "FAIL: Ctrl+T showed no Totals window"
    exit 1
fi
check_screenshot "$totals" "${screenshot%.png}-totals.png"
echo "2 passed, 0 failed"
