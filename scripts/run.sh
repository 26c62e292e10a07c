#!/usr/bin/env bash
# Installs what is missing, builds, lays out the demo (program folder, database, CAD session)
# and starts velto on it. Arguments are velto's command line (default: none).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/deps.sh"
"$here/scripts/build.sh"
build=${VELTO_BUILD_DIR:-$here/build}
if [ -x "$here/scripts/demo.sh" ]; then
  source "$here/scripts/demo.sh"
fi
exec "$build/program/velto" "$@"
