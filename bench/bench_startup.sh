#!/bin/bash
# Cold start to the first drawn menu frame, next to the bare-SDL baseline.
#
#   xvfb-run -s "-screen 0 1280x1024x24" bench/bench_startup.sh BUILD_DIR [RUNS]
#
# Times whole processes from outside: `picture-tiles --max-frames 1` leaves its loop right
# after the first frame of the Menu scene is drawn and presented, and the baseline program
# presents one frame; both then shut down, so both figures include an exit. Prints the
# median and range of RUNS runs (default 10) in milliseconds, and the peak RSS of the game.
set -euo pipefail
build=${1:?usage: bench_startup.sh BUILD_DIR [RUNS]}
runs=${2:-10}
game=$build/app/picture-tiles
baseline=$build/bench/bench_startup_baseline
for exe in "$game" "$baseline"; do
  [[ -x $exe ]] || { echo "bench_startup.sh: $exe is not built" >&2; exit 1; }
done
[[ -n ${DISPLAY:-} ]] || { echo "bench_startup.sh: no DISPLAY (run under xvfb-run)" >&2; exit 1; }
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# Median, minimum and maximum of the run times (ms) of the given command.
measure() {
  local times=()
  for ((i = 0; i < runs; ++i)); do
    local t0 t1
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    times+=($(((t1 - t0) / 1000000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "median %d ms (min %d, max %d, %d runs)\n", a[int((NR+1)/2)], a[1], a[NR], NR}'
}

echo "baseline (bare SDL window, one frame): $(measure "$baseline")"
echo "picture-tiles to first Menu frame:     $(measure "$game" --assets "$build/assets" --data-dir "$data" --max-frames 1)"
/usr/bin/time -f "picture-tiles peak RSS over 120 frames: %M KiB" \
  "$game" --assets "$build/assets" --data-dir "$data" --max-frames 120 >/dev/null 2>"$data/time.txt" || true
tail -1 "$data/time.txt"
