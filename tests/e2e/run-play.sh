#!/bin/sh
# Runs one end-to-end script with the real game:
#   run-play.sh APP SOURCE_DIR CMAKE SCRIPT.play
# as  APP --headless --seed 1 --script SCRIPT.play --data-dir D --cache-dir C [ARGS]
# in a fresh temporary folder (D and C inside it; the working folder of the run, where the
# script's screenshots and dumps land, too), removed afterwards.
#
# The comment lines at the top of the script may say:
#   # args: ARGS     more arguments; a relative --assets folder is taken from SOURCE_DIR
#   # exit: N        the exit code the run must end with (default 0)
#   # stderr: TEXT   a text the run's error output must contain
# After a run that ended as it should, SCRIPT.check.cmake (when there is one) is run with
# CMAKE -DOUT=<working folder> -P, to look at the files the run wrote.
set -u
if [ $# -ne 4 ]; then
    echo "usage: run-play.sh APP SOURCE_DIR CMAKE SCRIPT.play" >&2
    exit 2
fi
app=$1
src=$2
cmake=$3
play=$4

work=$(mktemp -d "${TMPDIR:-/tmp}/pt-e2e-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
mkdir -p "$work/data" "$work/cache" "$work/run" || exit 1

# The leading comment block (blank lines allowed), up to the first command.
header=$(sed -n '/^[[:space:]]*$/d; /^#/!q; p' "$play")
field() {
    printf '%s\n' "$header" | sed -n "s/^#[[:space:]]*$1:[[:space:]]*//p"
}
args=$(field args | tr '\n' ' ')
want_exit=$(field exit | head -n 1)
want_exit=${want_exit:-0}
want_err=$(field stderr | head -n 1)

set -f  # the arguments are words, not patterns
set --
prev=
for a in $args; do
    if [ "$prev" = "--assets" ]; then
        case $a in
            /*) ;;
            *) a="$src/$a" ;;
        esac
    fi
    set -- "$@" "$a"
    prev=$a
done
set +f

cd "$work/run" || exit 1
"$app" --headless --seed 1 --script "$play" --data-dir "$work/data" --cache-dir "$work/cache" \
    "$@" 2>"$work/stderr"
code=$?
cat "$work/stderr" >&2

if [ "$code" != "$want_exit" ]; then
    echo "run-play: $play ended with exit code $code, expected $want_exit" >&2
    exit 1
fi
if [ -n "$want_err" ] && ! grep -qF -- "$want_err" "$work/stderr"; then
    echo "run-play: the error output of $play lacks: $want_err" >&2
    exit 1
fi
check=${play%.play}.check.cmake
if [ -f "$check" ]; then
    "$cmake" -DOUT="$work/run" -P "$check" || exit 1
fi
exit 0
