#!/usr/bin/env bash
# The window's start-up beside the least an SDL program does: milliseconds from exec to the first
# frame drawn into the window (seen by the X server) and peak resident memory, for velmarin and
# for bare_window (a window the size of velmarin's first one, one frame from SDL's software
# renderer), interleaved runs on an Xvfb display of their own, medians. Both start without a
# D-Bus session bus, as velmarin does where there is none: the bare program is not charged for
# the dbus-launch that libdbus would otherwise try to start. A measurement to record, not a test.
# Usage: bench/startup.sh [BUILD] [RUNS]   (defaults: build/ and 21)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
runs=${2:-21}
velmarin=$build/app/velmarin
bare=$build/bench/bare_window
probe=$build/bench/startup_probe

for program in "$velmarin" "$bare" "$probe"; do
  [ -x "$program" ] || { echo "startup: no program at $program (build it first)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "startup: Xvfb is missing (scripts/install-deps)" >&2; exit 1; }

work=$(mktemp -d)
. "$root/tests/window/xvfb_display.sh"
start_own_display || { echo "startup: Xvfb did not start" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS=disabled:

# One warm-up run each (the file cache), then the measured runs, the two programs taking turns.
"$probe" "$velmarin" >/dev/null
"$probe" "$bare" >/dev/null
for _ in $(seq "$runs"); do
  "$probe" "$velmarin" >>"$work/velmarin"
  "$probe" "$bare" >>"$work/bare"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
velmarin_ms=$(cut -d' ' -f1 "$work/velmarin" | median)
bare_ms=$(cut -d' ' -f1 "$work/bare" | median)
velmarin_kib=$(cut -d' ' -f2 "$work/velmarin" | median)
bare_kib=$(cut -d' ' -f2 "$work/bare" | median)
awk -v vm="$velmarin_ms" -v bm="$bare_ms" -v vk="$velmarin_kib" -v bk="$bare_kib" -v n="$runs" 'BEGIN {
  printf "first frame, median of %d runs: velmarin %.1f ms, bare SDL window %.1f ms\n", n, vm, bm
  printf "peak resident memory: velmarin %.1f MB, bare SDL window %.1f MB\n", vk / 1024, bk / 1024
  printf "start-up: velmarin %.2fx the time and %.2fx the memory of a bare SDL window\n", vm / bm, vk / bk
}'
