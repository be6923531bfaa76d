#!/usr/bin/env bash
# Builds the Debian package: a Release build in build-pkg/ (or the folder
# given), then cpack. Prints the path of the .deb as the last line.
# Usage: scripts/make-package.sh [BUILD_DIR]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-pkg}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DKX_BUILD_TESTS=OFF -DKX_BUILD_BENCH=OFF >&2
cmake --build "$build" --target kxroute kxroute-editor >&2
rm -f "$build"/kxroute_*.deb
(cd "$build" && cpack -G DEB >&2)

shopt -s nullglob
debs=("$build"/kxroute_*.deb)
if [ ${#debs[@]} -ne 1 ]; then
  echo "make-package: cpack made no package in $build" >&2
  exit 1
fi
realpath "${debs[0]}"
