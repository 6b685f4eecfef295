# What the tests of the real program under Xvfb share (tests/smoke, tests/drive). Sourced.
# start_real_program_session starts a private X server (DISPLAY) and makes a private
# configuration folder (XDG_CONFIG_HOME); both go when the script exits, and so does the program
# whose process id the test keeps in app_pid.

# shellcheck source=../../scripts/lib/xvfb.sh
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/lib/xvfb.sh"

start_real_program_session() {
    start_xvfb || return 1
    XDG_CONFIG_HOME=$(mktemp -d)
    export XDG_CONFIG_HOME
    trap 'kill "${app_pid:-}" 2>/dev/null; stop_xvfb; rm -rf "$XDG_CONFIG_HOME"' EXIT
}

# Prints the id of a visible window with exactly this title, waiting up to TENTHS tenths of a
# second (50 by default); fails sooner when the program in app_pid has ended.
wait_for_window() {
    local found tenths=${2:-50}
    for _ in $(seq "$tenths"); do
        found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
        [ -n "$found" ] && { echo "$found"; return 0; }
        [ -z "${app_pid:-}" ] || kill -0 "$app_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Says why the program in app_pid ended before showing its window: a program that cannot reach
# its display ends too, and then the X server's own messages tell why.
report_early_end() {
    if xvfb_running; then
        echo "FAIL: the program ended early"
    else
        echo "FAIL: the X server ended, and the program with it; its messages:"
        cat "$XVFB_LOG"
    fi
}
