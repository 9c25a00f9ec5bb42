# Sourced by the desktop tests that run the game in a real X window: a private Xvfb server,
# the work folder and its cleanup, failing with the game's log, polling, finding the window.
#
#   test_name=window_loop      # the first word of its messages
#   . "$(dirname "${BASH_SOURCE[0]}")/x_window.sh"
#   need_tools Xvfb xdotool    # exits 77 (skipped) when one is missing
#   make_work pt-window        # $work with data/ and cache/, removed on exit; $log in it
#   start_xvfb 1280x1024x24    # exports DISPLAY and SDL's x11 and dummy audio drivers
#   "$app" ... --log "$log" & game_pid=$!
#   wait_for 15 find_window || fail "no window"    # find_window sets $window
#
# The game ($game_pid) and the server ($xvfb_pid) are ended on exit. fail prints the whole
# game log, or its last $fail_log_lines lines when that is set.

# need_tools TOOL...: skips the test (exit 77) when a tool is not installed.
need_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "$test_name: $tool is not installed (scripts/install-deps installs it); skipped"
            exit 77
        fi
    done
}

xvfb_pid=
game_pid=
work=
log=
cleanup() {
    local pid
    for pid in "$game_pid" "$xvfb_pid"; do
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
        fi
    done
    [ -n "$work" ] && rm -rf "$work"
}

# make_work PREFIX: a fresh temporary folder $work, removed on exit, with data/ and cache/.
make_work() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/$1-XXXXXX") || exit 1
    trap cleanup EXIT
    trap 'exit 1' INT TERM HUP
    mkdir -p "$work/data" "$work/cache" || exit 1
    log=$work/game.log
}

fail() {
    echo "$test_name: $*" >&2
    if [ -f "$log" ]; then
        echo "$test_name: the game's log so far:" >&2
        tail -n "${fail_log_lines:-+1}" "$log" | sed 's/^/  /' >&2
    fi
    exit 1
}

# wait_for SECONDS COMMAND...: polls COMMAND every 0.1 s until it succeeds; false on timeout.
wait_for() {
    local tries=$(($1 * 10))
    shift
    while [ "$tries" -gt 0 ]; do
        "$@" && return 0
        sleep 0.1
        tries=$((tries - 1))
    done
    return 1
}

game_gone() { ! kill -0 "$game_pid" 2>/dev/null; }

# start_xvfb WxHxDEPTH: a private X server; -displayfd picks a free display number and
# reports it once the server accepts connections.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$work/display" >"$work/xvfb.out" 2>&1 &
    xvfb_pid=$!
    display_ready() { [ -s "$work/display" ]; }
    wait_for 10 display_ready || fail "Xvfb did not start: $(cat "$work/xvfb.out")"
    export DISPLAY=":$(head -n 1 "$work/display")"
    export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
    unset SDL_RENDER_DRIVER
}

# find_window: the game's visible window, in $window.
window=
find_window() {
    window=$(xdotool search --onlyvisible --name "Picture Tiles" 2>/dev/null | head -n 1)
    [ -n "$window" ]
}
