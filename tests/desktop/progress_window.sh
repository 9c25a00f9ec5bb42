#!/usr/bin/env bash
# One rotate game played to the win panel in a real X window (SDL's x11 driver on a private
# Xvfb server) with xdotool key presses only, as a keyboard player plays it:
#   progress_window.sh APP SOURCE_DIR
# The game runs a small script that dumps its state after the deal, then every fifth of a
# second of game time while xdotool plays, and once more at the end. The turns each tile
# needs are read from the first dump (never from a seeded deal): the arrow keys move the
# focus frame over the tiles and Space turns the focused one. After each Space the test
# waits until a dump shows that move counted and the turn over, as a player waits to see
# the tile turn: a press during a turn is ignored by the game, and a loaded machine may
# take far longer than the turn's 0.15 s to draw it (the test stops the game for a while
# in every third turn, as such a machine does). The last dump must show the game won, the
# win panel up and the moves the deal asked for. Exits 77 (skipped) when Xvfb or xdotool
# is not installed.
set -u
if [ $# -ne 2 ]; then
    echo "usage: progress_window.sh APP SOURCE_DIR" >&2
    exit 2
fi
app=$1
test_name=progress_window
fail_log_lines=40
. "$(dirname "${BASH_SOURCE[0]}")/x_window.sh"
need_tools Xvfb xdotool
[ -x "$app" ] || { echo "progress_window: no game at $app" >&2; exit 1; }

size=540x960
# A point in the top bar on the moves and time, away from every button and tile: keys go
# to the window under the pointer when no window manager gives focus.
rest_x=320
rest_y=50
play_seconds=40

make_work pt-progress

# The dumps during the play are numbered: one is whole once the next one exists.
mkdir -p "$work/state" || exit 1
{
    printf '%s\n' "wait 10" "dump $work/deal.json"
    for i in $(seq 1 $((play_seconds * 5))); do printf '%s\n' "wait 0.2s" "dump $work/state/$i"; done
    printf '%s\n' "dump $work/won.json" "quit"
} >"$work/play.play"

start_xvfb 1280x1024x24

"$app" --size "$size" --scene GameRotateTiles --script "$work/play.play" \
    --data-dir "$work/data" --cache-dir "$work/cache" --log "$log" >"$work/game.out" 2>&1 &
game_pid=$!
wait_for 15 find_window || fail "no visible window named \"Picture Tiles\" on $DISPLAY"
deal_written() { [ -s "$work/deal.json" ]; }
wait_for 20 deal_written || fail "the game wrote no state after the deal"

# "index columns rows degrees" for every tile, in tile order.
tiles=$(tr -d '\n ' <"$work/deal.json" |
    grep -oE '"index":[0-9]+,"basePosition":\[[^]]*\],"spacingScale":[^,]*,"tilesColumns":[0-9]+,"tilesRows":[0-9]+,"facing":"ANGLE_[0-9]+"' |
    sed -E 's/"index":([0-9]+),.*"tilesColumns":([0-9]+),"tilesRows":([0-9]+),"facing":"ANGLE_([0-9]+)"/\1 \2 \3 \4/')
[ -n "$tiles" ] || fail "no tiles in the state after the deal"

press() {
    xdotool mousemove --window "$window" "$rest_x" "$rest_y" key "$1" ||
        fail "xdotool could not press $1"
    sleep 0.12
}
# The newest whole dump of the play, in $state (older ones are removed); false while the
# game has written fewer than two.
state=
newest_state() {
    local names old
    names=$(ls "$work/state" | sort -n)
    [ "$(wc -l <<<"$names")" -ge 2 ] || return 1
    state=$(tr -d '\n ' <"$work/state/$(tail -n 2 <<<"$names" | head -n 1)")
    for old in $(head -n -2 <<<"$names"); do rm -f "$work/state/$old"; done
}
# The game counted $expected moves and no tile is turning.
turn_over() {
    newest_state && grep -q "\"moves\":$expected," <<<"$state" &&
        grep -q '"isRotating":false' <<<"$state"
}
frame_shown() {
    newest_state &&
        grep -qE '"path":"Canvas/FocusFrame","name":"FocusFrame","active":true' <<<"$state"
}
focus_on() { newest_state && grep -q "\"focusedTile\":$1}" <<<"$state"; }

# The first press shows the focus frame, on the first tile. A press in the first quarter
# second after the window got the keyboard is taken for a key held since before and does
# nothing (engine/sdl/sdl_input.h), and SDL stamps events when the game reads them, so on
# a loaded machine that window can reach the first press: Up, which cannot move the frame
# from the first tile, is pressed until the frame shows.
shown=false
for _ in $(seq 15); do
    press Up
    if wait_for 2 frame_shown; then
        shown=true
        break
    fi
done
$shown || fail "the focus frame did not show after 15 presses of Up"
expected=0
focused=0
while read -r index columns rows degrees; do
    : "$rows"
    # From the focused tile to this one: down a row and back to its start, or right.
    while [ "$focused" -lt "$index" ]; do
        if [ $((focused % columns)) -eq $((columns - 1)) ]; then
            press Down
            for _ in $(seq 2 "$columns"); do press Left; done
        else
            press Right
        fi
        focused=$((focused + 1))
    done
    turns=$(((4 - degrees / 90) % 4))
    [ "$turns" -eq 0 ] || wait_for 30 focus_on "$index" ||
        fail "the arrow keys did not bring the focus to tile $index: $(grep -oE '"focusedTile":[0-9]+' <<<"$state")"
    for _ in $(seq 1 "$turns"); do
        press space
        expected=$((expected + 1))
        if [ $((expected % 3)) -eq 1 ]; then
            # As a loaded machine does: the game stands still for a while during the turn,
            # and then draws it in a few long frames.
            kill -STOP "$game_pid"
            sleep 0.8
            kill -CONT "$game_pid"
        fi
        wait_for 30 turn_over ||
            fail "Space on tile $index did not make move $expected: $(grep -oE '"moves":[0-9]+' <<<"$state")"
    done
done <<<"$tiles"

won_written() { [ -s "$work/won.json" ]; }
wait_for $((play_seconds + 20)) won_written || fail "the game wrote no state after the play"
wait_for 10 game_gone || fail "the script did not end the game"
wait "$game_pid"
code=$?
game_pid=
[ "$code" -eq 0 ] || fail "the game ended with exit code $code: $(cat "$work/game.out")"

won=$(tr -d '\n ' <"$work/won.json")
grep -q '"isRoundWon":true' <<<"$won" || fail "the game was not won after $expected turns"
grep -qE '"path":"Canvas/Safe/WinPanel","name":"WinPanel","active":true' <<<"$won" ||
    fail "the win panel is not shown"
grep -q "\"moves\":$expected," <<<"$won" ||
    fail "the moves are not $expected: $(grep -oE '"moves":[0-9]+' <<<"$won")"
grep -qE "\"text\":\"Moves:${expected}Time:[0-9]{2}:[0-9]{2}\"" <<<"$won" ||
    fail "the win panel does not show $expected moves"
if grep -F "[error]" "$log" >/dev/null; then fail "the game logged errors"; fi
exit 0
