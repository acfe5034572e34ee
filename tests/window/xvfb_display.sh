# shellcheck shell=bash
# Sourced by the real-window tests and the idle measurement: a private Xvfb display, the
# clean-up of the programs they start, and a patient wait. The caller sets work (a scratch folder) first.
xvfb_pid=""
velmarin_pid=""
cleanup() {
  if [ -n "$velmarin_pid" ]; then kill "$velmarin_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "${work:?the caller sets work}"
}
trap cleanup EXIT

# Waits up to a generous limit for a command to succeed; the limit only stops a broken run.
patiently() {
  local tries=100
  until "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

# Starts Xvfb on a free display number, which it writes to descriptor 3, and points SDL at it.
# The server does not reset when its last client leaves, so that a program started just after
# another ended finds it ready. Returns non-zero when the display does not come up in ten seconds.
start_own_display() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  local tries=100
  until grep -q '[0-9]' "$work/display"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
  DISPLAY=":$(tr -dc '0-9' <"$work/display")"
  export DISPLAY
  unset WAYLAND_DISPLAY
  export SDL_VIDEODRIVER=x11
}
