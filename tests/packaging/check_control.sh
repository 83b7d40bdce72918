#!/usr/bin/env bash
# The control fields that come from the build rather than from a literal: the
# version is the project's, and the dependencies were computed from the binary
# (dpkg-shlibdeps found the Qt libraries), with the platform plugins, the
# window's font and Qt's translations added; the architecture is the one the
# package was built for.
# Usage: check_control.sh DEB-DIR PROJECT-VERSION DEBIAN-ARCHITECTURE
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
find_deb "$1"
version=$2 architecture=$3
dpkg-deb -f "$deb"
fail=0
check() {  # field, extended regular expression
  local value
  value=$(dpkg-deb -f "$deb" "$1")
  if ! grep -Eq -- "$2" <<<"$value"; then
    echo "FAIL: $1 is '$value', expected to match /$2/" >&2
    fail=1
  fi
}
check Package '^ohmvist$'
check Version "^${version//./\\.}\$"
check Architecture "^$architecture\$"
check Maintainer '^[^<>]+ <[^<>@ ]+@[^<>@ ]+\.[^<>@ ]+>$'
check Section '^science$'
check Depends '(^|, )libqt6widgets6( |,|$)'
check Depends '(^|, )libc6( |,|$)'
check Depends '(^|, )qt6-qpa-plugins( |,|$)'
check Depends '(^|, )fonts-liberation2( |,|$)'
check Depends '(^|, )qt6-translations-l10n( |,|$)'
check Description '^calculator for resistance thermometers$'
if [ "$(dpkg-deb -f "$deb" Description | wc -l)" -lt 3 ]; then
  echo "FAIL: the description has no extended text" >&2
  fail=1
fi
exit $fail
