#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the demo need.
# Idempotent: calls apt-get only when something is missing.
# --print: also what printing and the print check need (LibreOffice Calc, poppler, pdfminer);
# without them the program says printing is not available and the print tests are skipped.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6test6 qt6-translations-l10n
  libgl-dev
  libsqlite3-dev sqlite3
  libzip-dev zlib1g-dev
  googletest libgtest-dev libgmock-dev
  libbenchmark-dev libxlsxwriter-dev python3-xlsxwriter
  clang-format
  fonts-osifont fonts-dejavu-core fonts-liberation fontconfig python3-fonttools
  libxcb-cursor0
  python3 python3-openpyxl
  xdg-utils
)

if [ "${1:-}" = "--print" ]; then
  packages+=(libreoffice-calc-nogui poppler-utils python3-pdfminer)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The drawing font: osifont draws Ё, ё, Э and э as filled boxes; the derived font "Velto osifont"
# (scripts/fonts/derive-drawing-font.py) draws them from their neighbours. Made from the
# installed osifont each time, installed only when it differs.
fonts="$(cd "$(dirname "$0")" && pwd)/fonts"
font_target=/usr/local/share/fonts/velto/velto-osifont.ttf
font_made="$(mktemp --suffix=.ttf)"
if ! /usr/bin/python3 "$fonts/derive-drawing-font.py" "$font_made"; then
  echo "The drawing font could not be made: osifont serves it, Ё ё Э э as boxes" >&2
elif ! cmp -s "$font_made" "$font_target"; then
  echo "Installing the drawing font $font_target"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO install -D -m 644 "$font_made" "$font_target"
  $SUDO fc-cache -f "$(dirname "$font_target")"
fi
rm -f "$font_made"

# LibreOffice finds the fonts a sheet names through fontconfig: the drawing font's name is
# served by the drawing font (scripts/fonts/30-velto-isocpeur.conf). Written only when the
# installed copy differs; check with `fc-match ISOCPEUR`.
alias_source="$fonts/30-velto-isocpeur.conf"
alias_target=/etc/fonts/conf.d/30-velto-isocpeur.conf
if ! cmp -s "$alias_source" "$alias_target"; then
  echo "Installing the fontconfig alias ISOCPEUR -> Velto osifont"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO install -m 644 "$alias_source" "$alias_target"
fi
