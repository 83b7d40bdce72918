#!/usr/bin/env bash
# Test fixture: builds the Debian package from this build tree into a folder of
# its own, emptied first, so the checks after it see exactly one fresh package.
# Usage: build_deb.sh CPACK CPACK-CONFIG OUTPUT-DIR
set -euo pipefail
cpack=$1 config=$2 out=$3
rm -rf "$out"
mkdir -p "$out"
"$cpack" -G DEB --config "$config" -B "$out"
