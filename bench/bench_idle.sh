#!/bin/bash
# What an untouched window costs: the game on its menu next to a bare-SDL window that
# waits for events, both in a real window.
#
#   xvfb-run -s "-screen 0 1280x1024x24" bench/bench_idle.sh BUILD_DIR [SECONDS]
#
# Each program is started, left SETTLE seconds (default 3) to draw its first frames and
# load what it loads, then watched for SECONDS (default 10): the CPU time of all its
# threads (from /proc/PID/task/*/schedstat, in nanoseconds) as a share of one core, and
# the wake-ups of its main thread (its voluntary and involuntary context switches) per
# second. Then it is sent SIGTERM (SDL turns it into a quit).
set -euo pipefail
build=${1:?usage: bench_idle.sh BUILD_DIR [SECONDS]}
seconds=${2:-10}
settle=${SETTLE:-3}
game=$build/app/picture-tiles
baseline=$build/bench/bench_idle_baseline
for exe in "$game" "$baseline"; do
  [[ -x $exe ]] || { echo "bench_idle.sh: $exe is not built" >&2; exit 1; }
done
[[ -n ${DISPLAY:-} ]] || { echo "bench_idle.sh: no DISPLAY (run under xvfb-run)" >&2; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

cpu_ns() {  # all threads' time on a CPU so far
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d\n", s}'
}
switches() {  # the main thread's context switches so far
  awk '/^(voluntary|nonvoluntary)_ctxt_switches/ {s += $2} END {print s}' /proc/"$1"/task/"$1"/status
}

# Sets `cpu` (percent of a core, 3 decimals) and `wakes` (per second, 2 decimals).
watch() {
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep "$settle"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "bench_idle.sh: $1 ended before it was watched" >&2
    exit 1
  fi
  local c0 s0 t0 c1 s1 t1
  c0=$(cpu_ns "$pid"); s0=$(switches "$pid"); t0=$(date +%s%N)
  sleep "$seconds"
  c1=$(cpu_ns "$pid"); s1=$(switches "$pid"); t1=$(date +%s%N)
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  cpu=$(awk -v c=$((c1 - c0)) -v t=$((t1 - t0)) 'BEGIN {printf "%.3f", 100 * c / t}')
  wakes=$(awk -v s=$((s1 - s0)) -v t=$((t1 - t0)) 'BEGIN {printf "%.2f", s / (t / 1e9)}')
}

watch "$baseline"
echo "baseline (bare SDL window waiting for events): CPU $cpu % of a core, main thread $wakes wake-ups/s"
watch "$game" --assets "$build/assets" --data-dir "$data"
echo "picture-tiles on its menu, untouched:           CPU $cpu % of a core, main thread $wakes wake-ups/s"
