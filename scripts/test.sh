#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
# Usage: scripts/test.sh [--sanitize] [CTEST-ARGUMENTS...]
# --sanitize: builds a second time, into build-sanitize/ (or $VELTO_SANITIZE_BUILD_DIR), with
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs the tests there; any finding (a
# memory error, a leak, undefined behaviour) fails the test that met it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
sanitize=0
if [ "${1:-}" = "--sanitize" ]; then
  sanitize=1
  shift
fi
"$here/scripts/deps.sh"
if [ "$sanitize" -eq 1 ]; then
  build=${VELTO_SANITIZE_BUILD_DIR:-$here/build-sanitize}
  # A finding ends the program at once, with the stack that led to it (AddressSanitizer always
  # prints it). The same options hold while building: the build runs its own tools to generate
  # program-folder files. Options already in the environment come last and so win.
  asan=halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1
  export ASAN_OPTIONS=$asan${ASAN_OPTIONS:+:$ASAN_OPTIONS}
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}
  launcher=()
  if command -v ccache > /dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${VELTO_BUILD_TYPE:-RelWithDebInfo} \
    -DVELTO_SANITIZE=ON -DVELTO_BUILD_BENCH=OFF "${launcher[@]}" > /dev/null
  VELTO_BUILD_DIR=$build "$here/scripts/build.sh"
else
  "$here/scripts/build.sh"
  build=${VELTO_BUILD_DIR:-$here/build}
fi
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300 "$@"
