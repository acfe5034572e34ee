#!/usr/bin/env bash
# The window ended from outside the program: another client destroys it, or the X server goes
# away, in the middle of a session recorded with --record. Either way velmarin ends by itself
# with status 1, says why on standard error, and the record holds the keys it took.
# Usage: window_gone_test.sh VELMARIN VELMARIN_CLOSE_WINDOW
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 VELMARIN VELMARIN_CLOSE_WINDOW" >&2
  exit 2
fi
velmarin=$1
close_window=$2

fail() {
  echo "window_gone_test: $*" >&2
  exit 1
}

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done

work=$(mktemp -d)
. "$(dirname "${BASH_SOURCE[0]}")/xvfb_display.sh"

# One session: past the opening screens, a function typed; then the window's end from outside;
# then what velmarin said and kept.
session() {
  local how=$1 said=$2
  start_own_display || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  "$velmarin" --record "$work/$how.keys" >"$work/$how.log" 2>&1 &
  velmarin_pid=$!
  find_window() { xdotool search --name '^VELMARIN$' >"$work/window" 2>/dev/null; }
  patiently find_window || fail "$how: no window titled VELMARIN: $(cat "$work/$how.log")"
  local window
  window=$(head -n 1 "$work/window")
  xdotool key --window "$window" a a
  xdotool type --window "$window" 'sin x'
  sleep 1  # a moment for the keys to reach the program
  case $how in
    destroyed) "$close_window" --destroy "$window" || fail "$how: the window could not be destroyed" ;;
    lost) kill "$xvfb_pid"; xvfb_pid="" ;;
  esac
  local status=0
  wait "$velmarin_pid" || status=$?
  velmarin_pid=""
  [ "$status" -eq 1 ] || fail "$how: status $status: $(cat "$work/$how.log")"
  local expected="velmarin: $said; the keys so far are recorded in $work/$how.keys"
  [ "$(cat "$work/$how.log")" = "$expected" ] || fail "$how: said \"$(cat "$work/$how.log")\""
  printf '# Keys recorded by velmarin %s\naa\nsin x\n' "$(
    "$velmarin" --version | sed 's/^velmarin //'
  )" >"$work/expected.keys"
  cmp -s "$work/$how.keys" "$work/expected.keys" || fail "$how: the record holds $(cat "$work/$how.keys")"
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; xvfb_pid=""; fi
}

session destroyed "another program destroyed the window"
session lost "the connection to the X server was lost"
echo "window_gone_test: passed"
