# shellcheck shell=bash
# Shared by the package checks: finds the one package the fixture built.
# Sourced; sets $deb or exits with a message.
find_deb() {
  local dir=$1 found
  shopt -s nullglob
  found=("$dir"/ohmvist_*.deb)
  shopt -u nullglob
  if [ ${#found[@]} -ne 1 ]; then
    echo "expected exactly one ohmvist_*.deb in $dir, found ${#found[@]}" >&2
    exit 1
  fi
  # shellcheck disable=SC2034  # read by the scripts that source this file
  deb=$(realpath "${found[0]}")
}
