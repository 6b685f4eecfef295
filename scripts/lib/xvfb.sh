# Starts a private X server when there is no display, for showing the real window headless.
# Sourced; sets DISPLAY and XVFB_PID, and stop_xvfb ends the server.

# The server picks a free display number itself and tells it (-displayfd): two scripts starting
# at once (the smoke and real-input tests run side by side) never share, or lose, one server.
start_xvfb() {
    local number_file display tries
    number_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
    XVFB_PID=$!
    for tries in $(seq 100); do
        display=$(tr -dc '0-9' <"$number_file")
        [ -n "$display" ] && break
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$number_file"
    if [ -n "$display" ]; then
        export DISPLAY=":$display"
        for tries in $(seq 50); do
            xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
            kill -0 "$XVFB_PID" 2>/dev/null || break
            sleep 0.1
        done
    fi
    echo "Could not start Xvfb" >&2
    return 1
}

stop_xvfb() {
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
    wait "${XVFB_PID:-}" 2>/dev/null || true
}
