#!/bin/bash
# A monkey run asked to stop by a signal ends after the event it is in: exit code 128 + the
# signal, its digest and summary printed, not killed and not ignored.
#
#   stops_on_signal.sh MONKEY_RUNNER TERM|INT
set -u
runner=$1
sig=$2
out=$(mktemp "${TMPDIR:-/tmp}/pt-monkey-stop-XXXXXX") || exit 1
trap 'rm -f "$out"' EXIT

# Far more events than it can play before the signal; the first progress line shows it is
# in its event loop.
"$runner" --seed 5 --events 100000000 --progress-every 500 >"$out" 2>&1 &
pid=$!
for _ in $(seq 600); do
    grep -q ' events, ' "$out" && break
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
grep -q "stopped by SIG$sig after [0-9]* of 100000000 events .*digest [0-9a-f]\{16\}" "$out" ||
    { echo "stops_on_signal: no line saying where the run stopped"; fail=1; }
grep -q "monkey: scene loads: " "$out" || { echo "stops_on_signal: no summary"; fail=1; }
if [ $fail -ne 0 ]; then
    tail -n 8 "$out"
    exit 1
fi
grep "stopped by" "$out"
