#!/usr/bin/env bash
# Lintian on the built package: every tag down to the pedantic ones is listed,
# errors and warnings fail. Usage: run_lintian.sh LINTIAN DEB-DIR
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
lintian=$1
find_deb "$2"
"$lintian" --fail-on error,warning --display-info --pedantic --tag-display-limit 0 "$deb"
echo "lintian: no errors, no warnings"
