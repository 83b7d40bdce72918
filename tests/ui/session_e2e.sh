#!/usr/bin/env bash
# One short session with the real program on an X server of its own (no
# window manager): start it, type a bad input and close the message box with
# Enter, type 50,0 and convert, type a bad input again, meet the two boxes of
# an unknown calibration in resistance mode, then close the window the way the
# close box does. The program must end with
# exit code 0 and print nothing; in the sanitizer build that also means that
# LeakSanitizer found no leak at exit.
#
#   session_e2e.sh OHMVIST CLOSE_WINDOW   (run inside scripts/with-xvfb)
set -euo pipefail
program=$1 close_window=$2
log=$(mktemp)
trap 'rm -f "$log"' EXIT

LC_ALL=ru_RU.UTF-8 "$program" 2>"$log" &
pid=$!
fail() { echo "session: $*" >&2; cat "$log" >&2; kill "$pid" 2>/dev/null || true; exit 1; }

xdotool search --sync --onlyvisible --pid "$pid" >/dev/null || fail "no window"
window=$(xdotool search --onlyvisible --pid "$pid" | head -n1)
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3

boxes() { xdotool search --onlyvisible --name '^Ohmvist$' 2>/dev/null | wc -l; }
# Waits until `boxes` is $1, or fails with $2.
await_boxes() {
  for _ in $(seq 50); do [ "$(boxes)" -eq "$1" ] && return 0; sleep 0.1; done
  fail "$2"
}
# A bad input: one message box, closed with Enter.
bad_input() {
  xdotool key ctrl+a
  xdotool type --delay 20 'x'
  xdotool key Return
  await_boxes 1 "no message box $1"
  xdotool key Return
  await_boxes 0 "the message box stayed open $1"
}

bad_input "at the first bad input"
# A conversion, then a second bad input: its box shows that keys still reach
# the window after a box has closed.
xdotool key ctrl+a
xdotool type --delay 20 '50,0'
xdotool key Return
sleep 0.3
[ "$(boxes)" -eq 0 ] || fail "a box opened for 50,0"
bad_input "after a box had closed"

# Resistance mode with a calibration name that names nothing: two boxes in a
# row, each closed with Enter, and the keyboard still works afterwards.
xdotool key Tab Tab                  # Edit2, then the calibration box
xdotool key ctrl+a
xdotool type --delay 20 'Pt 100'
xdotool key Tab Right                # the checked T, then R: resistance mode
sleep 0.2
xdotool key ctrl+a
xdotool type --delay 20 '50,0'
xdotool key Return
await_boxes 1 "no first box for an unknown calibration"
first=$(xdotool search --onlyvisible --name '^Ohmvist$' | head -n1)
xdotool key Return
for _ in $(seq 50); do
  second=$(xdotool search --onlyvisible --name '^Ohmvist$' | head -n1)
  [ -n "$second" ] && [ "$second" != "$first" ] && break
  sleep 0.1
done
[ -n "$second" ] && [ "$second" != "$first" ] || fail "no second box for an unknown calibration"
xdotool key Return
await_boxes 0 "the second box stayed open"
bad_input "after two boxes"

"$close_window" "$pid" || fail "could not ask the window to close"
status=0
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "still running after the close"
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status"
[ ! -s "$log" ] || fail "printed on stderr"
echo "session: four message boxes, one conversion, closed with exit code 0"
