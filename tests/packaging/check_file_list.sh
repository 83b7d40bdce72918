#!/usr/bin/env bash
# The package holds exactly the expected paths, each with the expected mode and
# owned by root: nothing missing, nothing left over from the build, no stray
# permissions. Usage: check_file_list.sh DEB-DIR EXPECTED-LIST
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
find_deb "$1"
expected=$2
# dpkg-deb -c prints: mode owner/group size date time path
actual=$(dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }')
if ! diff -u "$expected" <(printf '%s\n' "$actual"); then
  echo "the package's contents differ from $expected (- expected, + in the package)" >&2
  exit 1
fi
echo "$(printf '%s\n' "$actual" | wc -l) entries as expected"
