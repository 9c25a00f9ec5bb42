#!/usr/bin/env bash
# The layout follows a real window as the player resizes it: the game in an X window (SDL's
# x11 driver) on a private Xvfb server, resized by `xdotool windowsize` through portrait and
# landscape shapes, first on the menu, then in a puzzle opened from it:
#   window_resize.sh APP SOURCE_DIR
# The game runs a script that writes a state dump every second; after each resize this
# script takes the first dump that shows the new size (the puzzle is opened by a real click
# on a thumbnail), and window_resize_check.cmake checks that dump: every button inside the
# window, the safe area and clear of the banner, none overlapping, the menu in the placement the shape asks for (title across the
# top in portrait, in a column at the left in landscape) and the puzzle's tiles in the room
# between the top bar and the banner.
# Exits 77 (skipped) when Xvfb or xdotool is not installed.
set -u
if [ $# -ne 2 ]; then
    echo "usage: window_resize.sh APP SOURCE_DIR" >&2
    exit 2
fi
app=$1
src=$2
test_name=window_resize
. "$(dirname "${BASH_SOURCE[0]}")/x_window.sh"
need_tools Xvfb xdotool cmake
[ -x "$app" ] || { echo "window_resize: no game at $app" >&2; exit 1; }
# The game runs in a folder of its own (where its dumps land): absolute paths.
app=$(cd "$(dirname "$app")" && pwd)/$(basename "$app")
src=$(cd "$src" && pwd)
check=$src/tests/desktop/window_resize_check.cmake

# Shapes, one per dump: the menu at the first six, the puzzle at the rest.
menu_sizes=(540x960 1280x720 768x1024 1920x1080 360x640 1000x1000)
puzzle_sizes=(1024x768 540x1170 1600x900 600x1400)
sizes=("${menu_sizes[@]}" "${puzzle_sizes[@]}")

make_work pt-resize
mkdir -p "$work/run/dumps" || exit 1

# The game's script: a state dump every second (dumps/0.json, 1.json, ...) for a minute.
{
    echo "wait 1s"
    for k in $(seq 0 59); do
        echo "dump dumps/$k.json"
        echo "wait 1s"
    done
} >"$work/resize.play"

start_xvfb 2000x1500x24

(cd "$work/run" && exec "$app" --size "${sizes[0]}" --seed 1 --script "$work/resize.play" \
    --data-dir "$work/data" --cache-dir "$work/cache" --log "$log") >"$work/game.out" 2>&1 &
game_pid=$!
wait_for 15 find_window || fail "no visible window named \"Picture Tiles\" on $DISPLAY: $(cat "$work/game.out")"

# dump_at W H SCENE: waits for the first dump not yet looked at that shows a W x H screen
# in SCENE (the window takes a moment to follow), and sets $dump to it.
seen=-1
dump=
dump_at() {
    local k=$((seen + 1)) deadline=$((SECONDS + 20))
    while [ "$SECONDS" -lt "$deadline" ]; do
        local f=$work/run/dumps/$k.json
        if [ -s "$f" ]; then
            seen=$k
            local flat
            flat=$(tr -d ' \n' <"$f")
            if [[ $flat == *"\"Screen\":{\"size\":[$1.0,$2.0]}"* && $flat == *"\"scene\":\"$3\""* ]]; then
                dump=$f
                return 0
            fi
            k=$((k + 1))
        else
            sleep 0.1
        fi
    done
    return 1
}

for i in "${!sizes[@]}"; do
    w=${sizes[$i]%x*}
    h=${sizes[$i]#*x}
    if [ "$i" -eq "${#menu_sizes[@]}" ]; then
        # Into the puzzle by a real click on the first thumbnail, where the last menu dump
        # put it (before the window takes the next shape).
        read -r tx ty <<<"$thumb"
        xdotool mousemove --window "$window" "$tx" "$ty" click 1 ||
            fail "xdotool could not click the thumbnail"
    fi
    if [ "$i" -gt 0 ]; then
        xdotool windowsize "$window" "$w" "$h" ||
            fail "xdotool could not resize the window to ${sizes[$i]}"
        resized() {
            xdotool getwindowgeometry "$window" 2>/dev/null | grep -q "Geometry: ${sizes[$i]}\$"
        }
        wait_for 3 resized || fail "the X server did not resize the window to ${sizes[$i]}"
    fi
    scene=Menu
    [ "$i" -ge "${#menu_sizes[@]}" ] && scene=GameRotateTiles
    dump_at "$w" "$h" "$scene" || fail "no dump of $scene at ${sizes[$i]} within 20 s"
    out=$(cmake -DDUMP="$dump" -DW="$w" -DH="$h" -P "$check" 2>&1) || fail "$out"
    echo "$out"
    thumb=$(printf '%s\n' "$out" | sed -n 's/^-- thumbnail //p')
done

kill "$game_pid" 2>/dev/null
wait "$game_pid" 2>/dev/null
game_pid=
if grep -F "[error]" "$log" >/dev/null; then fail "the game logged errors"; fi
exit 0
