#!/usr/bin/env bash
# The game as a player runs it: a real X window (SDL's x11 driver, not the headless mode) on
# a private Xvfb server, driven by xdotool clicks and key presses through the whole loop:
#   window_loop.sh APP SOURCE_DIR
# menu (P: screenshot) -> click a thumbnail -> puzzle (P: screenshot) -> Escape -> menu
# -> Escape quits with exit code 0. Checked from the outside: the game's log (the menu
# logs its release of unused assets each time it loads, so two such lines prove the way
# back), the two screenshots (same size, different pictures) and the exit code.
# The thumbnail's window point is first proven with a headless run at the same size.
# Exits 77 (skipped) when Xvfb or xdotool is not installed.
set -u
if [ $# -ne 2 ]; then
    echo "usage: window_loop.sh APP SOURCE_DIR" >&2
    exit 2
fi
app=$1
src=$2
test_name=window_loop
. "$(dirname "${BASH_SOURCE[0]}")/x_window.sh"
need_tools Xvfb xdotool
[ -x "$app" ] || { echo "window_loop: no game at $app" >&2; exit 1; }
[ -d "$src/assets" ] || { echo "window_loop: no assets folder in $src" >&2; exit 1; }

# The window's size (the game's default, given explicitly so a stored size cannot change
# it) and a point inside the second thumbnail of the menu's grid at that size.
size=540x960
thumb_x=210
thumb_y=275
# A point on the menu's title, away from every button: keys go to the window under the
# pointer when no window manager gives focus.
rest_x=270
rest_y=60

make_work pt-window
mkdir -p "$work/probe" || exit 1

# log_count TEXT: how many lines of the game's log contain TEXT.
log_count() { grep -cF -- "$1" "$log" 2>/dev/null || true; }
log_has_at_least() { [ "$(log_count "$2")" -ge "$1" ]; }

# The point must hit a thumbnail: a headless run at the same size taps it and must land in
# the puzzle, so a changed menu layout fails here with a clear message.
cat >"$work/probe/tap.play" <<EOF
wait 5
expect scene Menu
tap $thumb_x $thumb_y
wait 30
expect scene GameRotateTiles
quit
EOF
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
    "$app" --headless --size "$size" --seed 1 --script "$work/probe/tap.play" \
    --data-dir "$work/probe" --cache-dir "$work/probe" >"$work/probe/out" 2>&1 ||
    fail "a tap at $thumb_x,$thumb_y of a $size menu does not open a puzzle (the menu's layout changed?):
$(cat "$work/probe/out")"

start_xvfb 1280x1024x24

"$app" --size "$size" --data-dir "$work/data" --cache-dir "$work/cache" --log "$log" \
    >"$work/game.out" 2>&1 &
game_pid=$!
wait_for 15 find_window || fail "no visible window named \"Picture Tiles\" on $DISPLAY"
wait_for 15 log_has_at_least 1 "scene: loaded Menu" || fail "the menu never loaded"
sleep 0.5  # a few drawn frames

# screenshot N: P in the window; waits for the Nth "Screenshot saved to" line and prints
# the file it names.
screenshot() {
    xdotool mousemove --window "$window" "$rest_x" "$rest_y" key P ||
        fail "xdotool could not press P"
    wait_for 10 log_has_at_least "$1" "Screenshot saved to " ||
        fail "screenshot $1: no \"Screenshot saved to\" line after P"
    grep -F "Screenshot saved to " "$log" | sed -n "$1s/.*Screenshot saved to //p"
}
menu_png=$(screenshot 1) || exit 1
sleep 1.1  # the file names are stamped to the second

xdotool mousemove --window "$window" "$thumb_x" "$thumb_y" click 1 ||
    fail "xdotool could not click the thumbnail"
wait_for 15 log_has_at_least 1 "scene: loaded Game" ||
    fail "the thumbnail click did not open a puzzle"
sleep 0.3  # a few frames of the puzzle
puzzle_png=$(screenshot 2) || exit 1

xdotool mousemove --window "$window" "$rest_x" "$rest_y" key Escape ||
    fail "xdotool could not press Escape"
menu_back_or_gone() { log_has_at_least 2 "scene: loaded Menu" || game_gone; }
wait_for 10 menu_back_or_gone || fail "Escape in the puzzle did not bring the menu back"
game_gone && fail "the game ended on the first Escape (was the puzzle ever open?)"
sleep 0.5

xdotool mousemove --window "$window" "$rest_x" "$rest_y" key Escape ||
    fail "xdotool could not press Escape"
wait_for 10 game_gone || fail "Escape in the menu did not quit the game"
wait "$game_pid"
code=$?
game_pid=
[ "$code" -eq 0 ] || fail "the game ended with exit code $code: $(cat "$work/game.out")"
if grep -F "[error]" "$log" >/dev/null; then fail "the game logged errors"; fi

# png_size FILE: "W H" from the PNG's IHDR chunk.
png_size() {
    local hex
    hex=$(od -An -tx1 -j16 -N8 "$1" | tr -d ' \n')
    [ ${#hex} -eq 16 ] || return 1
    echo "$((16#${hex:0:8})) $((16#${hex:8:8}))"
}
for png in "$menu_png" "$puzzle_png"; do
    case $png in
        "$work/data/"*.png) ;;
        *) fail "the screenshot $png is not a PNG in the data folder $work/data" ;;
    esac
    [ -s "$png" ] || fail "no screenshot at $png"
    [ "$(od -An -tx1 -N8 "$png" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
done
menu_size=$(png_size "$menu_png") || fail "cannot read the size of $menu_png"
puzzle_size=$(png_size "$puzzle_png") || fail "cannot read the size of $puzzle_png"
[ "$menu_size" = "$puzzle_size" ] ||
    fail "the menu screenshot is $menu_size, the puzzle screenshot $puzzle_size"
[ "$menu_size" = "${size/x/ }" ] || fail "the screenshots are $menu_size, the window is $size"
name=$(basename "$menu_png")
[[ $name =~ ^${size/x/_}_[0-9]{14}\.png$ ]] || fail "unexpected screenshot name $name"
# One encoder writes both files: equal pixels would give equal bytes.
cmp -s "$menu_png" "$puzzle_png" && fail "the puzzle screenshot shows the same picture as the menu"
exit 0
