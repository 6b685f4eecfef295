# Starts a private X server when there is no display, for showing the real window headless.
# Sourced; sets DISPLAY, XVFB_PID and XVFB_LOG (the server's own messages), and stop_xvfb ends
# the server. The screen is 1280x800 unless XVFB_SIZE says otherwise (as WIDTHxHEIGHT).

# The display number is drawn at random from 100–999 rather than taken as the first free one:
# other programs on a shared machine start servers on :0, :1, … and some clear them away again.
# A number already in use makes the server end at once, and the next is tried. The server says
# it is ready by writing its number to descriptor 3 (-displayfd). Without -noreset the server
# starts afresh each time its last client leaves, and refuses whoever connects meanwhile: the
# program started just after the readiness check below could find no display.
start_xvfb() {
    XVFB_LOG=$(mktemp)
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        start_xvfb_on $((100 + RANDOM % 900)) && return 0
    done
    echo "Could not start Xvfb:" >&2
    cat "$XVFB_LOG" >&2
    return 1
}

# start_xvfb_on NUMBER: starts the server on :NUMBER and waits until it answers.
start_xvfb_on() {
    local number_file ready
    number_file=$(mktemp)
    Xvfb ":$1" -displayfd 3 -noreset -screen 0 "${XVFB_SIZE:-1280x800}x24" -nolisten tcp \
        3>"$number_file" >>"$XVFB_LOG" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
        ready=$(tr -dc '0-9' <"$number_file")
        [ -n "$ready" ] && break
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$number_file"
    if [ -n "$ready" ]; then
        export DISPLAY=":$1"
        for _ in $(seq 50); do
            xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
            kill -0 "$XVFB_PID" 2>/dev/null || break
            sleep 0.1
        done
    fi
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    return 1
}

# True while the server started last is running.
xvfb_running() {
    [ -n "${XVFB_PID:-}" ] && kill -0 "$XVFB_PID" 2>/dev/null
}

stop_xvfb() {
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
    wait "${XVFB_PID:-}" 2>/dev/null
    rm -f "${XVFB_LOG:-}"
}
