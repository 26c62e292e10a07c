#!/usr/bin/env bash
# Configures and builds into build/ (or $VELTO_BUILD_DIR).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${VELTO_BUILD_DIR:-$here/build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${VELTO_BUILD_TYPE:-RelWithDebInfo}
fi
cmake --build "$build" --parallel "$(nproc)" "$@"
