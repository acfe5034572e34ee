#!/usr/bin/env bash
# The real window: starts velmarin on an Xvfb display of its own, types with xdotool, holds each
# screenshot against velmarin-replay's picture after the same keys (keys typed ahead of the form,
# a key held down into it, and the full screen and back without a window manager included), then
# closes the window as a window manager would in the middle of the tangent lines and checks that
# the program ends at once with status 0, and that SIGTERM and SIGHUP end it the same way; each of
# these sessions is recorded with --record, and the runner's picture of the record is its picture
# of the keys the program took. Then a lesson: velmarin --keys-file plays a key file into a new
# window, tangent lines and all, and a key typed meanwhile comes after the file's keys; F10 skips
# a lesson of long tangent slides to its end at once. Last, a recorded session read line by line,
# and played again in the window; and a lesson of 50 MB takes the window no more than a few times
# its size in memory.
# Usage: real_window_test.sh VELMARIN VELMARIN_REPLAY VELMARIN_CLOSE_WINDOW
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 VELMARIN VELMARIN_REPLAY VELMARIN_CLOSE_WINDOW" >&2
  exit 2
fi
velmarin=$1
replay=$2
close_window=$3

fail() {
  echo "real_window_test: $*" >&2
  exit 1
}

for tool in Xvfb xdotool import convert compare; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done
[ -x /usr/bin/time ] || fail "/usr/bin/time is missing (scripts/install-deps installs it)"

work=$(mktemp -d)
. "$(dirname "${BASH_SOURCE[0]}")/xvfb_display.sh"

# A display of its own on a free number: Xvfb chooses it and writes it to descriptor 3. On this
# 1280x1024 desktop the first window is twice the picture's rows: 934x700, its 933x700 picture in
# the top left corner.
start_own_display || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
window_w=934
window_h=700
picture=933x700+0+0

"$velmarin" --record "$work/first.keys" >"$work/velmarin.log" 2>&1 &
velmarin_pid=$!
find_window() { xdotool search --name '^VELMARIN$' >"$work/window" 2>/dev/null; }
patiently find_window || fail "no window titled VELMARIN: $(cat "$work/velmarin.log")"
window=$(head -n 1 "$work/window")
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "${window_w}x${window_h}" ] || fail "the first window is $geometry, not ${window_w}x${window_h}"

# The start spawns no helper (such as dbus-launch): none runs, and none has ended either, or its
# page faults would count among the children's (field 10 of /proc/PID/stat after the name).
[ -z "$(pgrep -P "$velmarin_pid" || true)" ] || fail "velmarin runs a helper process: $(pgrep -a -P "$velmarin_pid")"
children_faults=$(sed 's/^.*) //' "/proc/$velmarin_pid/stat" | awk '{ print $9 + $11 }')
[ "$children_faults" -eq 0 ] || fail "velmarin started a helper process, which has ended"
# With no graphics card the window draws in software from the start: OpenGL, which would run on
# the processor, is never loaded (unless SDL_RENDER_DRIVER asks for it).
if [ -z "${SDL_RENDER_DRIVER:-}" ] && ! ls /dev/dri/renderD* /dev/dri/card* /dev/nvidiactl >/dev/null 2>&1; then
  if grep -q -E 'libGLX?[._]|_dri\.so|libLLVM' "/proc/$velmarin_pid/maps"; then
    fail "velmarin loaded OpenGL where there is no graphics card: $(grep -o -E '[^/]*(libGL|_dri|libLLVM)[^ ]*' "/proc/$velmarin_pid/maps" | sort -u | tr '\n' ' ')"
  fi
fi

geometry() { xdotool getwindowgeometry "$window" | tr -d '\n' | sed 's/.*Position: \([0-9]*\),\([0-9]*\).*Geometry: \(.*\)/\3+\1+\2/'; }
windowed=$(geometry)

# The root-mean-square difference of two pictures, from 0 (alike) to 1.
# (compare's status says only whether they differ.)
distance() { { compare -metric RMSE "$1" "$2" null: 2>&1 || true; } | sed -n 's/.*(\(.*\)).*/\1/p'; }
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }
# The window's picture, back at the program's 640x350.
shoot() {
  import -window "$window" "$work/window.png" 2>/dev/null &&
    convert "$work/window.png" -alpha off -crop "$picture" +repage -filter box -resize '640x350!' \
      "$work/shot$1.png"
}
# A faithful picture differs only by its smooth scaling and the blinking cursor (0.02 to 0.05);
# a change of screen, as from the title to the help page, by more than plainly_new.
alike=0.08
plainly_new=0.05

names=("the title screen" "the help page, after a letter" "Ctrl+G" "Insert" "Left" "Escape")
typed=("" "a" "ctrl+g" "Insert" "Left" "Escape")
scripted=("" "a" "{^g}" "{ins}" "{left}" "{esc}")
script=""
for i in "${!names[@]}"; do
  if [ -n "${typed[$i]}" ]; then xdotool key --window "$window" "${typed[$i]}"; fi
  script+=${scripted[$i]}
  "$replay" --keys "$script" --png "$work/expected$i.png" >/dev/null ||
    fail "velmarin-replay failed on '$script'"
  matches() {
    kill -0 "$velmarin_pid" 2>/dev/null || fail "velmarin ended on ${names[$i]}: $(cat "$work/velmarin.log")"
    shoot "$i" && below "$(distance "$work/shot$i.png" "$work/expected$i.png")" "$alike"
  }
  patiently matches || fail "${names[$i]} did not appear: distance $(distance "$work/shot$i.png" "$work/expected$i.png")"
  # Where the program's own screens differ plainly, the window must be nearer the new one.
  if [ "$i" -gt 0 ]; then
    step=$(distance "$work/expected$i.png" "$work/expected$((i - 1)).png")
    if ! below "$step" "$plainly_new"; then
      below "$(distance "$work/shot$i.png" "$work/expected$i.png")" \
        "$(distance "$work/shot$i.png" "$work/expected$((i - 1)).png")" ||
        fail "${names[$i]}: the window still looks like the screen before"
    fi
  fi
  echo "ok: ${names[$i]}"
done

# A record, written as the program ended, must begin with its comment line and give the runner
# the same picture as the keys the program took.
recorded_header="# Keys recorded by $("$velmarin" --version)"
record_replays() {
  local what=$1 record=$2 keys=$3
  [ -f "$record" ] || fail "$what: no record was written: $(cat "$work/velmarin.log")"
  [ "$(head -n 1 "$record")" = "$recorded_header" ] || fail "$what: the record begins '$(head -n 1 "$record")'"
  "$replay" --keys-file "$record" --png "$work/recorded.png" >/dev/null ||
    fail "velmarin-replay failed on the record of $what"
  "$replay" --keys "$keys" --png "$work/typed.png" >/dev/null || fail "velmarin-replay failed on '$keys'"
  cmp -s "$work/recorded.png" "$work/typed.png" ||
    fail "$what: the record, $(tr '\n' '|' <"$record"), plays to another picture than '$keys'"
  echo "ok: the record of $what"
}

# The title and the help page must be told apart, or this test proves little.
below "$plainly_new" "$(distance "$work/expected0.png" "$work/expected1.png")" ||
  fail "the title screen and the help page look alike"

# The top rows of the screen, where the form shows the function.
top_rows() { convert "$1" -crop 640x98+0+0 +repage "$2"; }
# Waits until the window shows velmarin-replay's picture after the keys of script, and checks
# that the window is nearer that picture than the runner's after the keys of wrong in the top rows
# of the screen (there a few letters of the function tell the two apart).
appears() {
  local name=$1
  "$replay" --keys "$script" --png "$work/expected.png" >/dev/null || fail "velmarin-replay failed on '$script'"
  matches() {
    kill -0 "$velmarin_pid" 2>/dev/null || fail "velmarin ended on $name: $(cat "$work/velmarin.log")"
    shoot now && below "$(distance "$work/shotnow.png" "$work/expected.png")" "$alike"
  }
  patiently matches || fail "$name did not appear: distance $(distance "$work/shotnow.png" "$work/expected.png")"
}
shows() {
  local name=$1 wrong=$2
  appears "$name"
  "$replay" --keys "$wrong" --png "$work/wrong.png" >/dev/null || fail "velmarin-replay failed on '$wrong'"
  top_rows "$work/shotnow.png" "$work/shot_top.png"
  top_rows "$work/expected.png" "$work/expected_top.png"
  top_rows "$work/wrong.png" "$work/wrong_top.png"
  below "$(distance "$work/shot_top.png" "$work/expected_top.png")" \
    "$(distance "$work/shot_top.png" "$work/wrong_top.png")" ||
    fail "$name: the window shows the picture of '$wrong'"
  echo "ok: $name"
}

# Keys typed ahead on a graph count there, in order; those left over when the graph gives way to
# the form are dropped, so that the form still holds the function. At n = 15 the tangent lines
# of sin x slide for about four seconds: plenty of time to type into them.
xdotool key --window "$window" q
script+="q"
appears "the form after q"  # (keys typed before it is drawn would be dropped)
xdotool key --window "$window" s i n space x Up Up Up 1 5 Escape
script+="sin x{up}{up}{up}15{esc}"
shows "sin x at n = 15" "${script%%sin x*}dd"
xdotool key --window "$window" t d d d d d d
script+="tdddd"
shows "the form after keys typed during the tangent lines" "${script}dd"
# A key held down on the fourth derivative leaves the graph once; its repeats never reach the form.
xdotool key --window "$window" Escape d d d d
script+="{esc}dddd"
shows "the fourth derivative" "${script%????}"
xdotool windowfocus --sync "$window"
xdotool keydown d
sleep 2
xdotool keyup d
script+="d"
shows "the form after a key held down on the fourth derivative" "${script}dddddddddddddddddddd"
xdotool key --window "$window" Escape
script+="{esc}"
shows "the graph again" "${script%{esc\}}"

# F11 and Alt+Enter switch to the full screen and back, on this display without a window manager
# as well: the picture fits the screen, then the window again. On a graph any key the program saw
# would draw the derivative.
toggles=(F11 F11 alt+Return alt+Return)
for i in "${!toggles[@]}"; do
  xdotool key --window "$window" "${toggles[$i]}"
  if [ $((i % 2)) -eq 0 ]; then
    size=1280x1024+0+0 picture=1280x960+0+32 what="the full screen after ${toggles[$i]}"
  else
    size=$windowed picture=933x700+0+0 what="the window again after ${toggles[$i]}"
  fi
  resized() { [ "$(geometry)" = "$size" ]; }
  patiently resized || fail "$what: the window is $(geometry), not $size"
  shows "$what" "${script}d"
done

# t slides tangent lines along the curve for many seconds, a tenth of a second each: closing
# the window in the middle must end the program at once all the same.
xdotool key --window "$window" t
script+="t"
sleep 1
"$close_window" "$window" || fail "could not ask the window to close"
ended() { ! kill -0 "$velmarin_pid" 2>/dev/null; }
# Asks the window WHAT to close as a window manager would, and checks that velmarin then ends
# with status 0.
closes_with_status_0() {
  "$close_window" "$window" || fail "could not ask $1 to close"
  patiently ended || fail "velmarin went on after $1 was closed"
  local status=0
  wait "$velmarin_pid" || status=$?
  velmarin_pid=""
  [ "$status" -eq 0 ] || fail "velmarin ended with status $status after $1 was closed"
}
patiently ended || fail "velmarin went on after its window was closed during the tangent lines"
status=0
wait "$velmarin_pid" || status=$?
velmarin_pid=""
[ "$status" -eq 0 ] || fail "velmarin ended with status $status after its window was closed: $(cat "$work/velmarin.log")"
echo "ok: closing the window ends the program, tangent lines and all"
record_replays "the session closed by its window" "$work/first.keys" "$script"

# SIGTERM and SIGHUP (the terminal that started it going away) end the program at once with
# status 0, whether it waits for a key or slides tangent lines.
start_velmarin() {
  rm -f "$work/signal.keys"
  "$velmarin" --record "$work/signal.keys" >"$work/velmarin.log" 2>&1 &
  velmarin_pid=$!
  patiently find_window || fail "no window titled VELMARIN: $(cat "$work/velmarin.log")"
  window=$(head -n 1 "$work/window")
}
for signal in TERM HUP; do
  for state in "the title screen" "the tangent lines"; do
    start_velmarin
    script=""
    appears "the title screen"
    if [ "$state" = "the tangent lines" ]; then
      # Each screen is waited for: keys typed ahead of the form would be dropped.
      for key in a ctrl+g Escape; do
        xdotool key --window "$window" "$key"
        script+=$(case $key in a) echo a ;; ctrl+g) echo "{^g}" ;; Escape) echo "{esc}" ;; esac)
        appears "the screen after '$script'"
      done
      xdotool key --window "$window" t
      script+="t"
      sleep 1
    fi
    kill -"$signal" "$velmarin_pid"
    patiently ended || fail "velmarin went on after SIG$signal on $state"
    status=0
    wait "$velmarin_pid" || status=$?
    velmarin_pid=""
    [ "$status" -eq 0 ] || fail "velmarin ended with status $status after SIG$signal on $state"
    echo "ok: SIG$signal ends the program on $state"
    record_replays "SIG$signal on $state" "$work/signal.keys" "$script"
  done
done

# A lesson, f = x on y from 0 to 13, whose 33 tangent lines slide for three seconds: the window
# plays it at the program's own pace, and q, typed while the tangents slide, comes after the
# lesson's last key, d, which draws the second derivative; q then goes back to the form.
cat >"$work/lesson.keys" <<'EOF'
# Past the opening screens; down to max y, which becomes 13.
aa
{down}{down}{down}{down}{down}{down}{down}{down}13{esc}
# The tangents, then the second derivative.
t
d
EOF
{ cat "$work/lesson.keys"; echo q; } >"$work/lesson-then-q.keys"
"$replay" --keys-file "$work/lesson-then-q.keys" --png "$work/expected-lesson.png" >/dev/null ||
  fail "velmarin-replay failed on the lesson"
"$replay" --keys-file "$work/lesson.keys" --png "$work/lesson-without-q.png" >/dev/null ||
  fail "velmarin-replay failed on the lesson"
below "$plainly_new" "$(distance "$work/expected-lesson.png" "$work/lesson-without-q.png")" ||
  fail "the form after the lesson and the lesson's graph look alike"

"$velmarin" --keys-file "$work/lesson.keys" >"$work/velmarin.log" 2>&1 &
velmarin_pid=$!
patiently find_window || fail "no window titled VELMARIN for the lesson: $(cat "$work/velmarin.log")"
window=$(head -n 1 "$work/window")
# The lesson is past its form within a moment and then slides tangents for three seconds: q goes
# in there, since a key typed ahead of the form would be dropped on the way.
sleep 1
xdotool key --window "$window" q
lesson_shown() {
  kill -0 "$velmarin_pid" 2>/dev/null || fail "velmarin ended during the lesson: $(cat "$work/velmarin.log")"
  shoot lesson && below "$(distance "$work/shotlesson.png" "$work/expected-lesson.png")" "$alike"
}
patiently lesson_shown ||
  fail "the lesson and the typed q did not end on the form: distance $(distance "$work/shotlesson.png" "$work/expected-lesson.png")"
echo "ok: a lesson plays into the window, and keys typed meanwhile come after it"
closes_with_status_0 "the lesson's window"

# Skip to the end: the tangents of sin x slide for some twenty seconds at the program's pace, then
# the second derivative. F10, pressed in the slide after a typed q, plays the rest at once: the
# window shows the runner's picture of the whole lesson and then q's form within a few seconds.
cat >"$work/slides.keys" <<'EOF'
aa
sin x{esc}
t
d
EOF
{ cat "$work/slides.keys"; echo q; } >"$work/slides-then-q.keys"
"$replay" --keys-file "$work/slides-then-q.keys" --png "$work/expected-lesson.png" --trace "$work/slides.trace" \
  >/dev/null || fail "velmarin-replay failed on the lesson of slides"
slides_s=$(awk '$1 == "wait_seconds" { s += $2 } END { printf "%d", s }' "$work/slides.trace")
[ "$slides_s" -ge 15 ] || fail "the lesson's slides take only $slides_s s"
"$velmarin" --keys-file "$work/slides.keys" >"$work/velmarin.log" 2>&1 &
velmarin_pid=$!
patiently find_window || fail "no window titled VELMARIN for the lesson of slides: $(cat "$work/velmarin.log")"
window=$(head -n 1 "$work/window")
sleep 1
xdotool key --window "$window" q
xdotool key --window "$window" F10
skipped=$SECONDS
patiently lesson_shown ||
  fail "F10 did not skip to the lesson's end: distance $(distance "$work/shotlesson.png" "$work/expected-lesson.png")"
[ $((SECONDS - skipped)) -lt $((slides_s / 2)) ] ||
  fail "the skipped lesson took $((SECONDS - skipped)) s, its slides $slides_s s"
echo "ok: F10 skips a lesson to its end at once, and keys typed meanwhile come after it"
closes_with_status_0 "the skipped lesson's window"

# A recorded session ended by SIGTERM: the opening screens, a function with named keys, a graph
# with its tangents and derivatives, and two keys typed ahead into the form, which the form drops
# and the record leaves out. The record reads one step a line, and the window plays it again.
record=$work/session.keys
"$velmarin" --record "$record" >"$work/velmarin.log" 2>&1 &
velmarin_pid=$!
patiently find_window || fail "no window titled VELMARIN for the recorded session: $(cat "$work/velmarin.log")"
window=$(head -n 1 "$work/window")
script=""
appears "the title screen"
for key in a a; do
  xdotool key --window "$window" "$key"
  script+=$key
  appears "the screen after '$script'"  # (keys typed ahead of the form would be dropped)
done
xdotool key --window "$window" s i n space x Up Up Up 1 5 Escape
script+="sin x{up}{up}{up}15{esc}"
appears "sin x at n = 15"
xdotool key --window "$window" t d d d d d d
script+="tdddd"
shows "the form after the recorded tangents and derivatives" "${script}dd"
xdotool key --window "$window" Down
script+="{down}"
appears "the form's next entry"
kill -TERM "$velmarin_pid"
patiently ended || fail "velmarin went on after SIGTERM in the recorded session"
status=0
wait "$velmarin_pid" || status=$?
velmarin_pid=""
[ "$status" -eq 0 ] || fail "velmarin ended with status $status after SIGTERM in the recorded session"
expected_record="$recorded_header
aa
sin x{up}{up}{up}15{esc}
t
d
d
d
d
{down}"
[ "$(cat "$record")" = "$expected_record" ] ||
  fail "the recorded session reads otherwise: $(tr '\n' '|' <"$record")"
record_replays "the session ended by SIGTERM" "$record" "$script"

"$velmarin" --keys-file "$record" >"$work/velmarin.log" 2>&1 &
velmarin_pid=$!
patiently find_window || fail "no window titled VELMARIN for the record: $(cat "$work/velmarin.log")"
window=$(head -n 1 "$work/window")
appears "the recorded session played again in the window"
echo "ok: the window plays the record to the picture of the session"
closes_with_status_0 "the record's window"

echo "ok: the lesson's window closes with status 0"

# A lesson is kept once, as its text: on a lesson of 50 MB the window's peak memory stays within
# three times the file's size above its peak on a lesson of one line. Each window is closed as
# soon as it shows: by then the lesson is read and queued.
peak_kb=0
measure_peak() {
  /usr/bin/time -f %M -o "$work/peak" "$velmarin" --keys-file "$1" >"$work/velmarin.log" 2>&1 &
  velmarin_pid=$!
  patiently find_window || fail "no window titled VELMARIN for $1: $(cat "$work/velmarin.log")"
  "$close_window" "$(head -n 1 "$work/window")" || fail "could not ask the window of $1 to close"
  patiently ended || fail "velmarin went on after the window of $1 was closed"
  wait "$velmarin_pid" || fail "velmarin ended with status $? on $1: $(cat "$work/velmarin.log")"
  velmarin_pid=""
  peak_kb=$(tail -n 1 "$work/peak")
}
big_bytes=50000000
echo aa >"$work/small.keys"
{ echo aa; head -c "$big_bytes" /dev/zero | tr '\0' x; } >"$work/big.keys"
measure_peak "$work/small.keys"
small_kb=$peak_kb
measure_peak "$work/big.keys"
big_kb=$peak_kb
rm -f "$work/big.keys"
[ "$big_kb" -le $((small_kb + 3 * big_bytes / 1024)) ] ||
  fail "a lesson of $big_bytes bytes took the window to $big_kb kB, from $small_kb kB on one line"
echo "ok: a lesson of $big_bytes bytes peaks at $big_kb kB, one of a line at $small_kb kB"
