#!/usr/bin/env bash
# Soak: one velmarin-replay run through many graph cycles, with the peak memory of a short run
# and of a long one side by side. The main flow is a loop, so the two must be the same: memory
# that grows with the cycles (or a call stack that does, which the peak counts too) is a fault.
#   bench/soak.sh [VELMARIN_REPLAY] [CYCLES]    (defaults: build/app/velmarin-replay, 10000)
# A cycle is one graph in derivative mode (the curve, t for the first derivative with its
# tangent lines, the second to fourth orders, back to the form) and one in integral mode (the
# curve, the integral, back to the form). Needs GNU time (Debian package 'time').
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
replay=${1:-$root/build/app/velmarin-replay}
cycles=${2:-10000}
short=100
# Extra peak memory allowed for the long run: page-granular noise of the allocator, not growth.
slack_kb=512

[ -x "$replay" ] || { echo "soak: no runner at $replay (build it with scripts/build)" >&2; exit 2; }
if [ ! -x /usr/bin/time ]; then
  echo "soak: needs GNU time: install the Debian package 'time'" >&2
  exit 2
fi

# Raw Esc (27) keeps the script small: a program argument holds at most 128 kB.
esc=$'\e'
script_for() {
  local n=$1 derivative integral
  derivative=$(printf "${esc}t2345%.0s" $(seq "$n"))
  integral=$(printf "${esc}kk%.0s" $(seq "$n"))
  # The title screen and the help page; then, after the derivative cycles, Down four times to the
  # calculus mode and Enter for integral.
  printf '%s' "aa${derivative}{down}{down}{down}{down}{enter}${integral}"
}

# Both runs get scripts of the same length, so that the runner's copy of its script weighs the
# same in both: the short one is padded with Z, a key the form ignores.
long_script=$(script_for "$cycles")
short_script=$(script_for "$short")
padding=$(printf 'Z%.0s' $(seq $((${#long_script} - ${#short_script}))))
short_script+=$padding

# Prints the peak resident memory in kB and the seconds taken.
measure() {
  /usr/bin/time -f '%M %e' "$replay" --keys "$1" 2>&1 >/dev/null | tail -n 1
}

read -r short_kb short_s < <(measure "$short_script")
read -r long_kb long_s < <(measure "$long_script")
graphs=$((2 * cycles))
printf '%-8s %-8s %-16s %s\n' cycles graphs "peak RSS (kB)" "time (s)"
printf '%-8s %-8s %-16s %s\n' "$short" $((2 * short)) "$short_kb" "$short_s"
printf '%-8s %-8s %-16s %s\n' "$cycles" "$graphs" "$long_kb" "$long_s"
if [ "$long_kb" -gt $((short_kb + slack_kb)) ]; then
  echo "soak: peak memory grew by $((long_kb - short_kb)) kB over $cycles cycles" >&2
  exit 1
fi
echo "soak: memory constant ($((long_kb - short_kb)) kB apart)"
