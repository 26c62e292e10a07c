#!/bin/sh
# Creates the demo design-documents database from data/schema.sql and data/seed.sql.
# Usage: scripts/make-demo-db.sh [output.db]
# Default: build/DATA/BAZA.db, the "DATA" folder one level above the program folder
# build/program, where the program's search finds it. An existing file is left alone.
# The shell cannot fold Cyrillic letters: the file is left at schema version 0, and the
# program writes the folded keys of the catalogue when it first opens it.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-${VELTO_BUILD_DIR:-$here/build}/DATA/BAZA.db}
if [ -e "$out" ]; then
  echo "exists: $out"
  exit 0
fi
mkdir -p "$(dirname "$out")"
tmp="$out.tmp.$$"
trap 'rm -f "$tmp" "$tmp-wal" "$tmp-shm"' EXIT
sqlite3 -bail "$tmp" < "$here/data/schema.sql" > /dev/null
sqlite3 -bail "$tmp" < "$here/data/seed.sql"
sqlite3 "$tmp" "PRAGMA wal_checkpoint(TRUNCATE);" > /dev/null
mv "$tmp" "$out"
echo "created: $out"
