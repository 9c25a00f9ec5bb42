#!/usr/bin/env bash
# The music and sound switches survive a restart:
#   switches_persist.sh APP SOURCE_DIR
# Run 1 starts on a fresh data folder (both switches on), turns both off in the menu and
# quits. Run 2 shares that data folder (with a fresh cache folder) and must come up with
# both switches off and no music track started. preferences.json in the data folder holds
# "music": 0 and "sound": 0 after each run.
set -u
if [ $# -ne 2 ]; then
    echo "usage: switches_persist.sh APP SOURCE_DIR" >&2
    exit 2
fi
app=$1
src=$2
if [ ! -x "$app" ]; then
    echo "switches_persist: no game at $app" >&2
    exit 1
fi
if [ ! -d "$src/assets" ]; then
    echo "switches_persist: no assets folder in $src" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/pt-switches-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
mkdir -p "$work/data" "$work/cache1" "$work/cache2" || exit 1
prefs=$work/data/preferences.json

fail() {
    echo "switches_persist: $*" >&2
    exit 1
}

# run N SCRIPT: one headless run on the shared data folder; its error output is shown.
run() {
    local n=$1 script=$2
    "$app" --headless --seed 1 --script "$script" --data-dir "$work/data" \
        --cache-dir "$work/cache$n" --log "$work/run$n.log" 2>"$work/stderr$n"
    local code=$?
    cat "$work/stderr$n" >&2
    [ "$code" -eq 0 ] || fail "run $n ($script) ended with exit code $code"
}

# expect_pref KEY VALUE: the preference file stores KEY with exactly VALUE.
expect_pref() {
    [ -f "$prefs" ] || fail "no $prefs after $3"
    grep -Eq "\"$1\"[[:space:]]*:[[:space:]]*$2([^0-9.]|\$)" "$prefs" ||
        fail "$prefs after $3 lacks \"$1\": $2; it reads: $(cat "$prefs")"
}

cat >"$work/turn_off.play" <<'EOF'
wait 2
expect scene Menu
expect Canvas/Safe/AppButtons/BtnMusic/Label "Music ON"
expect Canvas/Safe/AppButtons/BtnSound/Label "Sound ON"
click Canvas/Safe/AppButtons/BtnMusic
wait 1
expect Canvas/Safe/AppButtons/BtnMusic/Label "Music OFF"
click Canvas/Safe/AppButtons/BtnSound
wait 1
expect Canvas/Safe/AppButtons/BtnSound/Label "Sound OFF"
quit
EOF

cat >"$work/still_off.play" <<'EOF'
wait 2
expect scene Menu
expect Canvas/Safe/AppButtons/BtnMusic/Label "Music OFF"
expect Canvas/Safe/AppButtons/BtnSound/Label "Sound OFF"
expect no-log audio: play Music/track
expect no-log audio: loop Music/track
quit
EOF

[ ! -e "$prefs" ] || fail "the fresh data folder already holds $prefs"
run 1 "$work/turn_off.play"
expect_pref music 0 "run 1"
expect_pref sound 0 "run 1"
run 2 "$work/still_off.play"
expect_pref music 0 "run 2"
expect_pref sound 0 "run 2"
exit 0
