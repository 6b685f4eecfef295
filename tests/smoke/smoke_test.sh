#!/usr/bin/env bash
# Starts the real program under Xvfb on a calendar and checks its window: the title is the
# file's name and a screenshot of it is not blank.
# Usage: smoke_test.sh VELLORAN CALENDAR.ics SCREENSHOT.png
set -euo pipefail
program=$1
calendar=$2
screenshot=$3
here=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../../scripts/lib/xvfb.sh
source "$here/scripts/lib/xvfb.sh"

start_xvfb
export XDG_CONFIG_HOME
XDG_CONFIG_HOME=$(mktemp -d)
trap 'kill "${app_pid:-}" 2>/dev/null; stop_xvfb; rm -rf "$XDG_CONFIG_HOME"' EXIT

"$program" "$calendar" &
app_pid=$!
title=$(basename "$calendar")
window=""
for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    kill -0 "$app_pid" 2>/dev/null || { echo "FAIL: the program ended early"; exit 1; }
    sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: no window titled $title"; exit 1; }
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
