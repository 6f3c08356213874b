# Waiting in the end-to-end scripts that drive programs on a display. Sourced, not run.

# wait_for SECONDS COMMAND...: true once COMMAND succeeds, false after SECONDS.
wait_for() {
    local until=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$until" ] || return 1
        sleep 0.2
    done
}
# ended PID: true once the process PID is gone.
ended() { ! kill -0 "$1" 2>/dev/null; }
