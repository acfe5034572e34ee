#!/usr/bin/env bash
# Whole processes side by side: velmarin-replay drawing sin x on its default window into a PNG
# against gnuplot drawing sin(x) into a 640x350 PNG, run alternately; prints the median wall
# time of each and their ratio. A measurement to record, not a test.
# Usage: bench/gnuplot_compare.sh [VELMARIN-REPLAY] [RUNS]   (default: build/app/velmarin-replay, 21)
set -euo pipefail
[ -n "${EPOCHREALTIME:-}" ] || { echo "gnuplot_compare: needs bash 5 (EPOCHREALTIME)" >&2; exit 1; }
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
replay=${1:-$root/build/app/velmarin-replay}
runs=${2:-21}
# The classic PNG terminal; "pngcairo" is the other one gnuplot-nox offers.
terminal=${GNUPLOT_TERMINAL:-png}

[ -x "$replay" ] || { echo "gnuplot_compare: no program at $replay (build it first)" >&2; exit 1; }
command -v gnuplot >/dev/null || { echo "gnuplot_compare: gnuplot is missing (scripts/install-deps)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Title screen, help page, then "sin x" typed over the function entry and Esc: the graph.
velmarin_run() { "$replay" --keys 'aasin x{esc}' --png "$work/velmarin.png" >/dev/null; }
gnuplot_run() {
  gnuplot -e "set terminal $terminal size 640,350; set output '$work/gnuplot.png'; plot sin(x)"
}

# Wall time of one run in microseconds, read from bash's own clock: forking a date command around
# each run would add more than the runner itself takes.
micros() {
  local start end
  start=${EPOCHREALTIME/[.,]/}
  "$@"
  end=${EPOCHREALTIME/[.,]/}
  echo $((end - start))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

velmarin_run && gnuplot_run  # warm the caches once, unmeasured
: >"$work/velmarin.times"
: >"$work/gnuplot.times"
for _ in $(seq "$runs"); do
  micros velmarin_run >>"$work/velmarin.times"
  micros gnuplot_run >>"$work/gnuplot.times"
done
v=$(median <"$work/velmarin.times")
g=$(median <"$work/gnuplot.times")
echo "velmarin-replay (sin x, default window, PNG): median $v us over $runs runs"
echo "gnuplot $terminal (sin(x), 640x350 PNG):       median $g us over $runs runs"
awk -v v="$v" -v g="$g" 'BEGIN { printf "whole process: velmarin-replay %.1fx faster than gnuplot\n", g / v }'
