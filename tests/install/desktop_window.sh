#!/bin/sh
# The game's window on an X display (Xvfb, no window manager), driven with xdotool:
#   desktop_window.sh APP
# - the title "Picture Tiles", the class "picture-tiles" (WM_CLASS, which the desktop
#   entry's StartupWMClass names) and a 64 x 64 window icon;
# - the size and place stored in the preferences are where the window opens; moving and
#   resizing it is stored while it runs; F11 switches to full screen and back without
#   losing the windowed size;
# - a stored place off every display is brought back onto the screen, and --size wins
#   over the stored size;
# - a headless run leaves the stored geometry alone.
# Exits with 77 (skipped) when Xvfb, xdotool or xprop is missing.
set -u
if [ $# -ne 1 ]; then
    echo "usage: desktop_window.sh APP" >&2
    exit 2
fi
app=$1
for tool in Xvfb xdotool xprop; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "desktop_window: $tool is not installed; skipped"
        exit 77
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/pt-desktop-XXXXXX") || exit 1
xvfb=
game=
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
failures=0
fail() {
    echo "desktop_window: $*" >&2
    failures=$((failures + 1))
}

# A display of our own: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    cat "$work/xvfb.log" >&2
    echo "desktop_window: Xvfb did not start" >&2
    exit 1
fi
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY
unset WAYLAND_DISPLAY
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
mkdir -p "$work/data" "$work/cache"
prefs=$work/data/preferences.json

# start ARGS...: the game in the background; sets $game and $wid once its window is there.
start() {
    "$app" --data-dir "$work/data" --cache-dir "$work/cache" "$@" >>"$work/game.log" 2>&1 &
    game=$!
    wid=
    for _ in $(seq 200); do
        wid=$(xdotool search --classname '^picture-tiles$' 2>/dev/null | head -n 1)
        [ -n "$wid" ] && return 0
        kill -0 "$game" 2>/dev/null || break
        sleep 0.1
    done
    cat "$work/game.log" >&2
    echo "desktop_window: no window of class picture-tiles appeared" >&2
    exit 1
}
# stop: SIGTERM arrives as SDL's quit event, so the game ends as if its window were closed.
stop() {
    kill -TERM "$game"
    wait "$game"
    code=$?
    game=
    [ "$code" = 0 ] || fail "the game ended with exit code $code after SIGTERM"
}
geometry() {  # "X Y W H" of the window as the X server has it
    xdotool getwindowgeometry --shell "$wid" |
        awk -F= '{ v[$1] = $2 } END { print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"] }'
}
stored() {  # "X Y W H" of the preference file
    for key in window_x window_y window_w window_h; do
        sed -n "s/.*\"$key\": *\(-\{0,1\}[0-9]*\).*/\1/p" "$prefs"
    done | tr '\n' ' ' | sed 's/ $//'
}
wait_stored() {  # wait_stored "X Y W H": the preference file says so within 5 s
    for _ in $(seq 50); do
        [ "$(stored)" = "$1" ] && return 0
        sleep 0.1
    done
    fail "the preferences hold '$(stored)', expected '$1'"
}

printf '{"window_x": 100, "window_y": 80, "window_w": 400, "window_h": 700}\n' >"$prefs"
start
[ "$(xdotool search --class '^picture-tiles$' | head -n 1)" = "$wid" ] ||
    fail "the window's class is not picture-tiles"
[ "$(xdotool getwindowname "$wid")" = "Picture Tiles" ] ||
    fail "the window's title is '$(xdotool getwindowname "$wid")'"
# The icon is set once the first frame is shown, not with the window itself.
for _ in $(seq 50); do
    xprop -id "$wid" _NET_WM_ICON | grep -q 'Icon (64 x 64)' && break
    sleep 0.1
done
xprop -id "$wid" _NET_WM_ICON | grep -q 'Icon (64 x 64)' ||
    fail "the window has no 64 x 64 icon within 5 s"
[ "$(geometry)" = "100 80 400 700" ] ||
    fail "the window opened at '$(geometry)', not at the stored '100 80 400 700'"

xdotool windowmove "$wid" 150 120
xdotool windowsize "$wid" 420 720
wait_stored "150 120 420 720"

xdotool key --window "$wid" F11
sleep 0.3
xdotool key --window "$wid" F11
sleep 1  # longer than the game waits before it stores a change
stop
grep -q 'window: full screen' "$work/game.log" || fail "F11 did not switch to full screen"
grep -q 'window: windowed' "$work/game.log" || fail "a second F11 did not switch back"
[ "$(stored)" = "150 120 420 720" ] ||
    fail "after full screen and back the preferences hold '$(stored)', not '150 120 420 720'"

# A place on a display that is gone, and a size given on the command line.
printf '{"window_x": 5000, "window_y": -3000, "window_w": 3000, "window_h": 200}\n' >"$prefs"
start --size 300x500
set -- $(geometry)
[ "$3 $4" = "300 500" ] || fail "--size 300x500 gave a window of $3 x $4"
if [ "$1" -lt 0 ] || [ "$2" -lt 0 ] || [ $(($1 + $3)) -gt 1280 ] || [ $(($2 + $4)) -gt 1024 ]; then
    fail "a window stored off the screen opened at '$*', not on the 1280 x 1024 screen"
fi
stop

# Headless runs neither read nor write the window's geometry.
printf '{"window_x": 10, "window_y": 20, "window_w": 300, "window_h": 400}\n' >"$prefs"
cp "$prefs" "$work/before.json"
"$app" --headless --max-frames 3 --data-dir "$work/data" --cache-dir "$work/cache" \
    >>"$work/game.log" 2>&1 || fail "a headless run failed"
cmp -s "$prefs" "$work/before.json" || fail "a headless run changed the stored window geometry"

if [ "$failures" -ne 0 ]; then
    cat "$work/game.log" >&2
    echo "desktop_window: $failures problem(s)" >&2
    exit 1
fi
echo "desktop_window: title, class, icon, remembered geometry and F11 behave"
exit 0
