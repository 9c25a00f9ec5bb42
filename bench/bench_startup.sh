#!/bin/bash
# Cold start to the first drawn menu frame, next to the bare-SDL baseline.
#
#   xvfb-run -s "-screen 0 1280x1024x24" bench/bench_startup.sh BUILD_DIR [RUNS]
#
# Times processes from outside: `picture-tiles --max-frames 1` leaves its loop right after
# the first frame of the Menu scene is drawn and presented, and the baseline program
# presents one frame. Two figures for each: the whole process, which includes the exit
# (closing the window and the sound device), and the time to the first presented frame
# (the preloaded first_frame_probe notes when it is shown). Prints the median and range of RUNS runs
# (default 10) in milliseconds, the ratios of the medians, and the peak RSS of the game.
set -euo pipefail
build=${1:?usage: bench_startup.sh BUILD_DIR [RUNS]}
runs=${2:-10}
game=$build/app/picture-tiles
baseline=$build/bench/bench_startup_baseline
probe=$(realpath "$build/bench/libfirst_frame_probe.so" 2>/dev/null || true)
for exe in "$game" "$baseline"; do
  [[ -x $exe ]] || { echo "bench_startup.sh: $exe is not built" >&2; exit 1; }
done
[[ -f $probe ]] || { echo "bench_startup.sh: $build/bench/libfirst_frame_probe.so is not built" >&2; exit 1; }
[[ -n ${DISPLAY:-} ]] || { echo "bench_startup.sh: no DISPLAY (run under xvfb-run)" >&2; exit 1; }
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# Runs the command RUNS times; sets `first` and `whole` to "median min max" (ms) of the
# time to its first presented frame and of the whole run.
measure() {
  local firsts=() wholes=() stamp=$data/first-frame
  for ((i = 0; i < runs; ++i)); do
    local t0 t1 shown
    rm -f "$stamp"
    t0=$(date +%s%N)
    LD_PRELOAD=$probe FIRST_FRAME_PROBE_FILE=$stamp "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    shown=$(cat "$stamp" 2>/dev/null || echo "$t1")
    firsts+=($(((shown - t0) / 1000000)))
    wholes+=($(((t1 - t0) / 1000000)))
  done
  first=$(printf '%s\n' "${firsts[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)], a[1], a[NR]}')
  whole=$(printf '%s\n' "${wholes[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)], a[1], a[NR]}')
}
show() {  # "median min max" -> text
  read -r med lo hi <<<"$1"
  printf 'median %d ms (min %d, max %d, %d runs)' "$med" "$lo" "$hi" "$runs"
}
ratio() { awk -v a="${1%% *}" -v b="${2%% *}" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'; }

measure "$baseline"
base_first=$first base_whole=$whole
measure "$game" --assets "$build/assets" --data-dir "$data" --max-frames 1
# The first two lines keep the form cmake/BenchStartup.cmake reads (whole processes).
echo "baseline (bare SDL window, one frame): $(show "$base_whole")"
echo "picture-tiles to first Menu frame:     $(show "$whole")   ratio $(ratio "$whole" "$base_whole")"
echo "baseline to first presented frame:     $(show "$base_first")"
echo "picture-tiles to first presented Menu: $(show "$first")   ratio $(ratio "$first" "$base_first")"
/usr/bin/time -f "picture-tiles peak RSS over 120 frames: %M KiB" \
  "$game" --assets "$build/assets" --data-dir "$data" --max-frames 120 >/dev/null 2>"$data/time.txt" || true
tail -1 "$data/time.txt"
