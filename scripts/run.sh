#!/usr/bin/env bash
# Installs what is missing, builds the program (its tools and program folder, not the tests),
# lays out the demo (database, CAD session) and starts velto on it. Arguments are velto's
# command line (default: none).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# Every run with a command opens windows: without a screen Qt would abort with a cryptic error.
if [ $# -gt 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] &&
  [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "velto needs a screen: run it on a desktop (DISPLAY or WAYLAND_DISPLAY set)." >&2
  echo "For tests only: QT_QPA_PLATFORM=offscreen $0 $* (an invisible window)." >&2
  exit 1
fi
"$here/scripts/deps.sh"
"$here/scripts/build.sh" --target velto_program
build=${VELTO_BUILD_DIR:-$here/build}
if [ -x "$here/scripts/demo.sh" ]; then
  source "$here/scripts/demo.sh"
fi
exec "$build/program/velto" "$@"
