#!/usr/bin/env bash
# The metadata as shipped, read together the way a software centre reads an
# installed system: the AppStream file must find its menu entry and icon in the
# package's tree, and the packaged menu entry must validate.
# Usage: check_installed_metadata.sh DEB-DIR
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
find_deb "$1"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
appstreamcli validate-tree --no-net --strict --pedantic --explain "$tree"
out=$(desktop-file-validate "$tree/usr/share/applications/ohmvist.desktop" 2>&1) || true
if [ -n "$out" ]; then
  printf '%s\n' "$out" >&2
  exit 1
fi
echo "desktop-file-validate: no findings"

# The menu's and the dock's right click offer the sensor window.
entry="$tree/usr/share/applications/ohmvist.desktop"
grep -qx 'Actions=sensor;' "$entry" || { echo "no sensor action in the menu entry" >&2; exit 1; }
action=$(sed -n '/^\[Desktop Action sensor\]$/,/^\[/p' "$entry")
for line in 'Name=Any sensor' 'Name[ru]=Любой датчик' 'Exec=ohmvist --sensor'; do
  printf '%s\n' "$action" | grep -qxF "$line" || { echo "the sensor action lacks '$line'" >&2; exit 1; }
done
echo "the sensor action: present"
