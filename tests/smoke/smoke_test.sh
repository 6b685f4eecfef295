#!/usr/bin/env bash
# Starts the real program under Xvfb on a calendar and checks its window: the title is the
# file's name and a screenshot of it is not blank.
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
    kill -0 "$app_pid" 2>/dev/null || { echo "FAIL: the program ended early"; exit 1; }
    echo "FAIL: no window titled $title"
    exit 1
fi
echo "window titled $title: $(xdotool getwindowname "$window")"

sleep 1
import -window "$window" "$screenshot"
colours=$(convert "$screenshot" -format '%k' info:)
size=$(identify -format '%wx%h' "$screenshot")
echo "screenshot $screenshot: $size, $colours colours"
if [ "$colours" -lt 16 ]; then
    echo "FAIL: the window looks blank"
    exit 1
fi
echo "1 passed, 0 failed"
