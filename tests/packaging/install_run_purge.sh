#!/usr/bin/env bash
# End to end, the way a user's machine meets the package: apt-get installs it,
# the command-line converter converts and the calculator answers --version
# without a display, the program starts through the Exec line of its installed
# menu entry on a private X server until its window is mapped, the window is
# closed as its close box would close it and the program must exit with
# status 0; then the package is purged and every path it had installed must be
# gone, except directories that other installed packages still own.
#
# Installing needs root: anyone else gets exit status 77, which the test
# registers as "skipped". So does a machine where ohmvist is already
# installed, since this would replace and then remove that installation.
#
# Usage: install_run_purge.sh DEB-DIR CLOSE-WINDOW-TOOL
# (the tool sends WM_DELETE_WINDOW to the windows of the process id it is given)
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: installing a package needs root"
  exit 77
fi
find_deb "$1"
close_window=$2
title="Расчёт температуры"

# Several checkouts on one machine may run their tests at once; only one of
# them at a time may own the system's ohmvist.
exec 9>/tmp/ohmvist-package-test.lock
flock -w 600 9

status=$(dpkg-query -W -f='${db:Status-Status}' ohmvist 2>/dev/null || true)
if [ -n "$status" ] && [ "$status" != not-installed ]; then
  echo "skipped: ohmvist is already on this machine (state: $status); leaving it alone"
  exit 77
fi

work=$(mktemp -d)
app_pid="" xvfb_pid="" installed=0
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  if [ "$installed" -eq 1 ]; then apt_get purge ohmvist >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  if [ -s "$work/app.log" ]; then
    echo "--- the program's output:" >&2
    cat "$work/app.log" >&2
  fi
  exit 1
}
apt_get() {
  DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=300 "$@"
}

echo "== apt-get install $deb"
installed=1
# Without recommends: everything the program needs must be a real dependency.
apt_get install --no-install-recommends "$deb"
dpkg-query -L ohmvist >"$work/files"
echo "$(wc -l <"$work/files") paths installed"

entry=/usr/share/applications/ohmvist.desktop
[ -f "$entry" ] || fail "no menu entry at $entry"
desktop-file-validate "$entry" || fail "the installed menu entry does not validate"
icon=$(sed -n 's/^Icon=//p' "$entry")
for f in /usr/share/icons/hicolor/scalable/apps/"$icon".svg /usr/share/icons/hicolor/48x48/apps/"$icon".png; do
  [ -f "$f" ] || fail "the entry's icon '$icon' is not installed as $f"
done

# One Exec line in the main group and one in each action (the sensor window);
# each starts the installed program with no argument from the launcher.
main_group=$(sed -n '1,/^\[Desktop Action /p' "$entry")
[ "$(printf '%s\n' "$main_group" | grep -c '^Exec=')" -eq 1 ] || fail "the main group must have exactly one Exec line"
system_path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
while IFS= read -r exec_line; do
  case "$exec_line" in
    *%*) fail "the Exec line '$exec_line' takes arguments from the launcher" ;;
  esac
  read -r -a argv <<<"$exec_line"
  program=$(PATH=$system_path command -v "${argv[0]}" || true)
  [ "$program" = /usr/bin/ohmvist ] ||
    fail "Exec=$exec_line starts '${program:-nothing}', not the installed /usr/bin/ohmvist"
done < <(sed -n 's/^Exec=//p' "$entry")
exec_line=$(printf '%s\n' "$main_group" | sed -n 's/^Exec=//p')
read -r -a argv <<<"$exec_line"

echo "== the command line, without a display"
converted=$(env -i PATH="$system_path" LANG=C.UTF-8 ohmvist-convert -s . -r -c 53M -- -20) ||
  fail "the installed ohmvist-convert failed"
[ "$converted" = 48.4800 ] || fail "ohmvist-convert gave '$converted' for 53M at -20 degC, expected 48.4800"
version=$(env -i PATH="$system_path" LANG=C.UTF-8 ohmvist --version) || fail "ohmvist --version failed"
case "$version" in "ohmvist (Ohmvist) "*) ;; *) fail "ohmvist --version printed '$version'" ;; esac
for page in ohmvist ohmvist-convert; do
  [ -f "/usr/share/man/man1/$page.1.gz" ] || fail "no manual page for $page"
done
echo "ohmvist-convert converts, ohmvist answers --version"

echo "== start '$exec_line' on a private X server"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
display=":$(head -n 1 "$work/display")"

# A desktop session's environment, not the test runner's (no offscreen platform).
mkdir -m 700 "$work/home" "$work/runtime"

# run_window TITLE COMMAND...: starts the command as the menu would, waits
# for its window, checks the title, and closes it by its close box.
run_window() {
  local want=$1
  shift
  env -i PATH="$system_path" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
    LANG=C.UTF-8 DISPLAY="$display" "$@" >"$work/app.log" 2>&1 &
  app_pid=$!

  windows=$(DISPLAY="$display" timeout 30 xdotool search --sync --onlyvisible --pid "$app_pid") ||
    fail "no window of process $app_pid was mapped within 30 s"
  window=${windows%%$'\n'*}
  shown=$(DISPLAY="$display" xdotool getwindowname "$window")
  echo "window $window is mapped: '$shown'"
  [ "$shown" = "$want" ] || fail "the window's title is '$shown', expected '$want'"

  echo "== close the window"
  DISPLAY="$display" "$close_window" "$app_pid" || fail "could not ask the window to close"
  for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2>/dev/null && fail "the program still runs 10 s after its window was closed"
  rc=0
  wait "$app_pid" || rc=$?
  app_pid=""
  [ "$rc" -eq 0 ] || fail "the program exited with status $rc"
  echo "the program exited with status 0"
}

run_window "$title" "${argv[@]}"
sensor_exec=$(sed -n '/^\[Desktop Action sensor\]$/,/^\[/s/^Exec=//p' "$entry")
echo "== start the sensor action, '$sensor_exec'"
read -r -a sensor_argv <<<"$sensor_exec"
run_window "Any sensor" "${sensor_argv[@]}"
kill "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""

echo "== apt-get purge ohmvist"
apt_get purge ohmvist
installed=0
status=$(dpkg-query -W -f='${db:Status-Status}' ohmvist 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = not-installed ] || fail "after purging, dpkg still reports ohmvist as '$status'"

left=0
while read -r path; do
  [ "$path" = "/." ] && continue
  [ -e "$path" ] || [ -L "$path" ] || continue
  # Shared directories such as /usr/share/applications belong to other packages too.
  if [ -d "$path" ] && [ ! -L "$path" ] && dpkg-query -S "$path" >/dev/null 2>&1; then
    continue
  fi
  echo "left behind: $path" >&2
  left=1
done <"$work/files"
[ "$left" -eq 0 ] || fail "the purge left files of the package behind"
echo "all $(grep -cv '^/\.$' "$work/files") installed paths are gone or belong to other packages"
