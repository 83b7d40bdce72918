#!/usr/bin/env bash
# Every program in the package is a stripped, position-independent ELF
# executable for the package's own architecture, loaded by that architecture's
# dynamic loader: a cross build must not ship a build-machine binary.
# Usage: check_binaries.sh DEB-DIR DEBIAN-ARCHITECTURE
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
find_deb "$1"
architecture=$2
# What file(1) calls each architecture's machine, and that machine's loader.
case "$architecture" in
  amd64) machine="x86-64" loader=/lib64/ld-linux-x86-64.so.2 ;;
  arm64) machine="ARM aarch64" loader=/lib/ld-linux-aarch64.so.1 ;;
  *) echo "no expectations for the architecture $architecture" >&2; exit 1 ;;
esac
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
fail=0 count=0
for program in "$tree"/usr/bin/*; do
  description=$(file -b "$program")
  echo "${program#"$tree"}: $description"
  count=$((count + 1))
  for expected in "ELF 64-bit LSB pie executable, $machine," "interpreter $loader," ", stripped"; do
    if [[ $description != *"$expected"* ]]; then
      echo "FAIL: ${program#"$tree"} is not '$expected'" >&2
      fail=1
    fi
  done
done
[ "$count" -gt 0 ] || { echo "FAIL: the package has no programs" >&2; exit 1; }
exit $fail
