#!/bin/bash
# Cold start to the first drawn menu frame, next to the bare-SDL baseline.
#
#   xvfb-run -s "-screen 0 1280x1024x24 -noreset" bench/bench_startup.sh BUILD_DIR [RUNS]
#
# Times processes from outside: `picture-tiles --max-frames 1` leaves its loop right after
# the first frame of the Menu scene is drawn and presented, and the baseline program
# presents one frame. Two figures for each: the whole process, which includes the exit
# (closing the window and the sound device), and the time to the first presented frame
# (the preloaded first_frame_probe notes when it is shown). The game starts twice a round:
# with a sound card (SDL's dummy driver, which mixes as a card would) and without one (the
# ALSA driver asked for a device that is not there, as on a machine with no card). RUNS
# rounds (default 20) interleave the three programs, so that a busy moment of the machine
# falls on all of them; printed are the median and range of each in milliseconds, the
# ratios of the medians, the median and the largest of the per-round ratios of the first
# presented frames, and the peak RSS of the game.
set -euo pipefail
build=${1:?usage: bench_startup.sh BUILD_DIR [RUNS]}
runs=${2:-20}
game=$build/app/picture-tiles
baseline=$build/bench/bench_startup_baseline
probe=$(realpath "$build/bench/libfirst_frame_probe.so" 2>/dev/null || true)
for exe in "$game" "$baseline"; do
  [[ -x $exe ]] || { echo "bench_startup.sh: $exe is not built" >&2; exit 1; }
done
[[ -f $probe ]] || { echo "bench_startup.sh: $build/bench/libfirst_frame_probe.so is not built" >&2; exit 1; }
[[ -n ${DISPLAY:-} ]] || { echo "bench_startup.sh: no DISPLAY (run under xvfb-run)" >&2; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# One run of the command: appends its first-frame and whole times (ms) to the arrays
# named by the first two arguments.
once() {
  local -n firsts_=$1 wholes_=$2
  shift 2
  local stamp=$data/first-frame t0 t1 shown
  rm -f "$stamp"
  t0=$(date +%s%N)
  LD_PRELOAD=$probe FIRST_FRAME_PROBE_FILE=$stamp "$@" >/dev/null 2>&1 || true
  t1=$(date +%s%N)
  shown=$(cat "$stamp" 2>/dev/null || echo "$t1")
  firsts_+=($(((shown - t0) / 1000000)))
  wholes_+=($(((t1 - t0) / 1000000)))
}
stats() {  # numbers -> "median min max"
  printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)], a[1], a[NR]}'
}
show() {  # "median min max" -> text
  read -r med lo hi <<<"$1"
  printf 'median %d ms (min %d, max %d, %d runs)' "$med" "$lo" "$hi" "$runs"
}
ratio() { awk -v a="${1%% *}" -v b="${2%% *}" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'; }
# The median and the largest of the per-round ratios of two arrays of times.
round_ratios() {
  local -n a_=$1 b_=$2
  local i out=()
  for ((i = 0; i < runs; ++i)); do
    out+=($(awk -v a="${a_[i]}" -v b="${b_[i]}" 'BEGIN {printf "%.3f", (b > 0 ? a / b : 0)}'))
  done
  printf '%s\n' "${out[@]}" | sort -g | awk '{a[NR]=$1} END {printf "median %.2f, largest %.2f", a[int((NR+1)/2)], a[NR]}'
}

args=(--assets "$build/assets" --data-dir "$data" --max-frames 1)
b_first=() b_whole=() c_first=() c_whole=() n_first=() n_whole=()
for ((r = 0; r < runs; ++r)); do
  SDL_AUDIODRIVER=dummy once b_first b_whole "$baseline"
  SDL_AUDIODRIVER=dummy once c_first c_whole "$game" "${args[@]}"
  SDL_AUDIODRIVER=alsa AUDIODEV=hw:99 once n_first n_whole "$game" "${args[@]}"
done
bw=$(stats "${b_whole[@]}") bf=$(stats "${b_first[@]}")
cw=$(stats "${c_whole[@]}") cf=$(stats "${c_first[@]}")
nf=$(stats "${n_first[@]}")
# The first two lines keep the form cmake/BenchStartup.cmake reads (whole processes).
echo "baseline (bare SDL window, one frame): $(show "$bw")"
echo "picture-tiles to first Menu frame:     $(show "$cw")   ratio $(ratio "$cw" "$bw")"
echo "baseline to first presented frame:     $(show "$bf")"
echo "picture-tiles to first presented Menu: $(show "$cf")   ratio $(ratio "$cf" "$bf")"
echo "  the same without a sound card:       $(show "$nf")   ratio $(ratio "$nf" "$bf")"
echo "per-round ratio to first presented, with a card:    $(round_ratios c_first b_first)"
echo "per-round ratio to first presented, without a card: $(round_ratios n_first b_first)"
SDL_AUDIODRIVER=dummy /usr/bin/time -f "picture-tiles peak RSS over 120 frames: %M KiB" \
  "$game" --assets "$build/assets" --data-dir "$data" --max-frames 120 >/dev/null 2>"$data/time.txt" || true
tail -1 "$data/time.txt"
