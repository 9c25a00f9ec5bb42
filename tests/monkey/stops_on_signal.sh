#!/bin/bash
# A long run asked to stop by a signal ends after the step it is in: exit code 128 + the
# signal, a line saying where it stopped (and the summary, where the run prints one), not
# killed and not ignored.
#
#   stops_on_signal.sh TERM|INT STARTED STOPPED SUMMARY -- RUNNER ARG...
# STARTED: a grep pattern of the output that shows the run is in its loop; STOPPED: the
# stop line, in which "SIG" stands for the signal's name (SIGTERM, SIGINT); SUMMARY: a
# pattern the output must hold too ("" for none).
set -u
sig=$1
started=$2
stopped=${3//SIG/SIG$sig}
summary=$4
[ "$5" = "--" ] || { echo "usage: stops_on_signal.sh TERM|INT STARTED STOPPED SUMMARY -- RUNNER ARG..." >&2; exit 2; }
shift 5
out=$(mktemp "${TMPDIR:-/tmp}/pt-stop-XXXXXX") || exit 1
trap 'rm -f "$out"' EXIT

# The runner is asked for far more than it can do before the signal.
"$@" >"$out" 2>&1 &
pid=$!
for _ in $(seq 600); do
    grep -q -e "$started" "$out" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -"$sig" "$pid"
# Ended within a minute of the signal, or not at all.
for _ in $(seq 600); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    echo "stops_on_signal: the run went on a minute after SIG$sig"
    tail -n 5 "$out"
    exit 1
fi
wait "$pid"
code=$?
want=$((128 + $(kill -l "$sig")))
fail=0
[ "$code" -eq "$want" ] || { echo "stops_on_signal: exit code $code, expected $want"; fail=1; }
grep -q -e "$stopped" "$out" || { echo "stops_on_signal: no line saying where the run stopped"; fail=1; }
if [ -n "$summary" ] && ! grep -q -e "$summary" "$out"; then
    echo "stops_on_signal: no summary"
    fail=1
fi
if [ $fail -ne 0 ]; then
    tail -n 8 "$out"
    exit 1
fi
grep "stopped by" "$out"
