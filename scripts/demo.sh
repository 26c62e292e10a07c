#!/usr/bin/env bash
# Lays out the demo beside the build's program folder and points the program at it; sourced
# by scripts/run.sh (it exports VELTO_CAD_SESSION for the program it starts).
#   build/DATA/BAZA.db   the design-documents database, from data/schema.sql and data/seed.sql
#                        (the program finds it in the "DATA" folder one level above its own)
#   build/cad/demo/      a writable copy of data/demo/ (project, models, drawings, CAD session)
# An existing database and an existing copy are left as they are; delete them to start afresh.
# The session has the demo assembly active. A run whose command works on a drawing (the first
# command switch of the command line, picked as the program picks it, is one of -sp -tt -ti -fr
# -pdf -ren -ss -ft -mv; the specification window reads both executions from the assembly
# drawing) gets build/cad/demo/session-drawing.json instead: the same session, rewritten on
# every such run, with the first drawing it opens made the active document.
demo_here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
demo_build=${VELTO_BUILD_DIR:-$demo_here/build}
if [ ! -f "$demo_build/DATA/BAZA.db" ]; then
  "$demo_here/scripts/make-demo-db.sh" "$demo_build/DATA/BAZA.db" > /dev/null
fi
if [ ! -f "$demo_build/cad/demo/session.json" ]; then
  mkdir -p "$demo_build/cad/demo"
  cp -R "$demo_here/data/demo/." "$demo_build/cad/demo/"
fi
demo_session="$demo_build/cad/demo/session.json"
demo_line="${*,,}"
demo_command=
for demo_switch in -sp -tt -ti -fr -pdf -ren -ss -ft -cg -mv; do
  if [[ $demo_line == *"$demo_switch"* ]]; then
    demo_command=$demo_switch
    break
  fi
done
case "$demo_command" in
  -sp | -tt | -ti | -fr | -pdf | -ren | -ss | -ft | -mv)
    demo_drawing=$(grep -o '"file": *"[^"]*\.idw"' "$demo_session" | head -n 1 |
      sed 's/^"file": *"//; s/"$//' || true)
    if [ -n "$demo_drawing" ]; then
      demo_drawing=$(printf '%s' "$demo_drawing" | sed 's/[&|\\]/\\&/g')
      sed -E "s|(\"activeDocument\": *)\"[^\"]*\"|\1\"$demo_drawing\"|" "$demo_session" \
        > "$demo_build/cad/demo/session-drawing.json"
      demo_session="$demo_build/cad/demo/session-drawing.json"
    fi
    ;;
esac
export VELTO_CAD_SESSION="$demo_session"
