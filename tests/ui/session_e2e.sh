#!/usr/bin/env bash
# One short session with the real program on an X server of its own: start it,
# type a bad input and close the message box with Enter, type 50,0 and convert,
# then close the window the way the close box does. The program must end with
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

# A bad input: one message box, closed with Enter.
xdotool type --delay 20 'x'
xdotool key Return
for _ in $(seq 50); do [ "$(xdotool search --onlyvisible --name '^Ohmvist$' | wc -l)" -ge 1 ] && break; sleep 0.1; done
[ "$(xdotool search --onlyvisible --name '^Ohmvist$' | wc -l)" -ge 1 ] || fail "no message box"
xdotool key Return
for _ in $(seq 50); do [ "$(xdotool search --onlyvisible --name '^Ohmvist$' | wc -l)" -eq 0 ] && break; sleep 0.1; done
[ "$(xdotool search --onlyvisible --name '^Ohmvist$' | wc -l)" -eq 0 ] || fail "the message box stayed open"

# A conversion.
xdotool key ctrl+a
xdotool type --delay 20 '50,0'
xdotool key Return
sleep 0.3
[ "$(xdotool search --onlyvisible --name '^Ohmvist$' | wc -l)" -eq 0 ] || fail "a box opened for 50,0"

"$close_window" "$pid" || fail "could not ask the window to close"
status=0
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "still running after the close"
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status"
[ ! -s "$log" ] || fail "printed on stderr"
echo "session: one message box, one conversion, closed with exit code 0"
