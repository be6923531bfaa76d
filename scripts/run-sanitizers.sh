#!/usr/bin/env bash
# Builds everything but the benchmarks with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ and runs every test there: the
# core tests with leak checks, the window tests without them (Qt and the
# font libraries keep caches for the whole process).
# Usage: scripts/run-sanitizers.sh [ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD="${KX_SANITIZE_BUILD_DIR:-build-asan}"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_SANITIZE=ON -DKX_WERROR=ON \
  -DKX_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" -L core "$@"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
  ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" -L gui "$@"
