#!/usr/bin/env bash
# The idle cost of the window: CPU seconds velmarin uses while it waits 5 seconds at the title
# screen, on an Xvfb display of its own. A measurement to record, not a test.
# Usage: bench/idle_cpu.sh [VELMARIN]   (default: build/app/velmarin)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
velmarin=${1:-$root/build/app/velmarin}
wait_s=5

[ -x "$velmarin" ] || { echo "idle_cpu: no program at $velmarin (build it first)" >&2; exit 1; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "idle_cpu: $tool is missing (scripts/install-deps)" >&2; exit 1; }
done

work=$(mktemp -d)
. "$root/tests/window/xvfb_display.sh"
start_own_display || { echo "idle_cpu: Xvfb did not start" >&2; exit 1; }

"$velmarin" >/dev/null 2>&1 &
velmarin_pid=$!
for _ in $(seq 100); do xdotool search --name '^VELMARIN$' >/dev/null 2>&1 && break; sleep 0.1; done
sleep 1  # let the title screen settle

# User plus system time of the process, in clock ticks (fields 14 and 15 of /proc/PID/stat,
# counted after the command name, which may hold blanks).
ticks() { sed 's/.*) //' "/proc/$velmarin_pid/stat" | awk '{ print $12 + $13 }'; }
before=$(ticks)
sleep "$wait_s"
after=$(ticks)
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v s="$wait_s" \
  'BEGIN { printf "idle at the title screen: %.2f CPU seconds in %d s (%.1f%% of one core)\n", t / hz, s, 100 * t / hz / s }'
