#!/usr/bin/env bash
# Lays out the demo beside the build's program folder and points the program at it; sourced
# by scripts/run.sh (it exports VELTO_CAD_SESSION for the program it starts).
#   build/DATA/BAZA.db   the design-documents database, from data/schema.sql and data/seed.sql
#                        (the program finds it in the "DATA" folder one level above its own)
#   build/demo/cad/      a writable copy of data/demo/ (project, models, drawings, CAD session)
# An existing database and an existing copy are left as they are; delete them to start afresh.
demo_here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
demo_build=${VELTO_BUILD_DIR:-$demo_here/build}
if [ ! -f "$demo_build/DATA/BAZA.db" ]; then
  "$demo_here/scripts/make-demo-db.sh" "$demo_build/DATA/BAZA.db" > /dev/null
fi
if [ ! -f "$demo_build/demo/cad/session.json" ]; then
  mkdir -p "$demo_build/demo/cad"
  cp -R "$demo_here/data/demo/." "$demo_build/demo/cad/"
fi
export VELTO_CAD_SESSION="$demo_build/demo/cad/session.json"
