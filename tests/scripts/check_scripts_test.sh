#!/usr/bin/env bash
# Plants a violation into a small tree, one at a time, and checks that the check fails on it,
# says where and why, and passes again once the violation is gone.
# Usage: check_scripts_test.sh layers|format SOURCE_DIR
# Exits 77 (skipped) when the format check has no clang-format to run.
set -euo pipefail
mode=$1
source_dir=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# expect_pass DESCRIPTION COMMAND...
expect_pass() {
  local what=$1 out
  shift
  if ! out=$("$@" 2>&1); then
    fail "$what: the check failed on a clean tree"
    printf '%s\n' "$out"
  fi
}

# expect_fail DESCRIPTION EXPECTED-TEXT COMMAND...
expect_fail() {
  local what=$1 expected=$2 out rc=0
  shift 2
  out=$("$@" 2>&1) || rc=$?
  if [ "$rc" -ne 1 ]; then
    fail "$what: the check exited with $rc, not 1"
    printf '%s\n' "$out"
  elif ! grep -qF -- "$expected" <<< "$out"; then
    fail "$what: the output does not say: $expected"
    printf '%s\n' "$out"
  fi
}

# ---------------------------------------------------------------------------------------------
# The layer check, on a copy of the project's CMakeLists.txt files and sources.

layers() {
  # One interpreter for the many runs below, not a launcher that looks it up each time.
  PYTHON=$(python3 -c 'import sys; print(sys.executable)')
  export PYTHON
  local tree=$work/tree
  mkdir -p "$tree"
  (cd "$source_dir" && find src tests tools bench \( -name CMakeLists.txt -o -name '*.cpp' \
    -o -name '*.h' \) -print0 | tar --null -T - -cf -) | tar -C "$tree" -xf -
  mkdir -p "$tree/src/core"
  echo '#pragma once' > "$tree/src/core/Plant.h"
  local check=("$source_dir/scripts/check-layers.sh" "$tree")
  expect_pass "the tree of CMake files" "${check[@]}"

  # Each case: file to plant, its content, the text the check must print.
  local cases=(
    "src/platform/workbook/Planted.h"
    '#include "core/Plant.h"'
    'src/platform/workbook/Planted.h:1: #include "core/Plant.h": core is in the core layer, above platform'

    "src/platform/workbook/Planted.cpp"
    $'// a relative path reaches the same header\n#include "../../core/Plant.h"'
    'src/platform/workbook/Planted.cpp:2: #include "../../core/Plant.h": core is in the core layer'

    "src/platform/runtime/Planted.h"
    '#include <cad/clsVelto.h>'
    'src/platform/runtime/Planted.h:1: #include <cad/clsVelto.h>: cad is in the documents layer, above platform'

    "src/platform/widgets/Planted.h"
    '#include "platform/dbconn/Connection.h"'
    'src/platform/widgets/Planted.h:1: #include "platform/dbconn/Connection.h": the CMake dependencies of platform/widgets (src/platform/widgets/CMakeLists.txt) do not reach platform/dbconn'

    "src/platform/runtime/Sibling.h"
    '#include "platform/system/Settings.h"'
    'src/platform/runtime/Sibling.h:1: #include "platform/system/Settings.h": the CMake dependencies of platform/runtime (src/platform/runtime/CMakeLists.txt) do not reach platform/system'

    "src/core/Planted.h"
    '#include "attributes/Attributes.h"'
    'src/core/Planted.h:1: #include "attributes/Attributes.h": attributes is in the attributes layer, above core'

    "src/cad/Planted.h"
    '#include "db/clsDesiDocDB.h"'
    'src/cad/Planted.h:1: #include "db/clsDesiDocDB.h": db is beside it in the documents layer, whose folders do not use one another'

    "src/cad/PlantedWidget.cpp"
    '#include "platform/widgets/StatusPanel.h"'
    'src/cad/PlantedWidget.cpp:1: #include "platform/widgets/StatusPanel.h": cad includes no widget header'

    "src/specification/PlantedWidget.h"
    $'#include "platform/runtime/StatusReporter.h"\n#include <platform/widgets/MessageService.h>'
    'src/specification/PlantedWidget.h:2: #include <platform/widgets/MessageService.h>: specification includes no widget header'

    "src/sheets/Planted.cpp"
    '#include "cad/clsVelto.h"'
    'cad is beside it in the documents layer'

    "src/tt/Planted.h"
    '#include "sheets/clsGorvix.h"'
    'the CMake dependencies of tt (src/tt/CMakeLists.txt) do not reach sheets'

    "tests/platform/workbook/PlantedTest.cpp"
    $'#include "platform/workbook/Workbook.h"\n#include "core/Helpers.h"'
    'tests/platform/workbook/PlantedTest.cpp:2: #include "core/Helpers.h": core is in the core layer, above platform'

    "tests/support/Planted.h"
    '#include "attributes/Attributes.h"'
    'tests/support/Planted.h:1: #include "attributes/Attributes.h": attributes is in the attributes layer, above core'

    "tools/template/planted.cpp"
    '#include "cad/clsVelto.h"'
    'tools/template/planted.cpp:1: #include "cad/clsVelto.h": the CMake dependencies of tools/template'

    "src/plugins/Planted.h"
    '#pragma once'
    'src/plugins holds sources but is not in the layer table'
  )
  # Planted together, each is reported; removed, the tree passes again.
  local i file
  for ((i = 0; i < ${#cases[@]}; i += 3)); do
    file=${cases[i]}
    mkdir -p "$(dirname "$tree/$file")"
    printf '%s\n' "${cases[i + 1]}" > "$tree/$file"
  done
  local out rc=0
  out=$("${check[@]}" 2>&1) || rc=$?
  [ "$rc" -eq 1 ] || fail "the planted includes: the check exited with $rc, not 1"
  for ((i = 0; i < ${#cases[@]}; i += 3)); do
    grep -qF -- "${cases[i + 2]}" <<< "$out" || fail "${cases[i]}: the output does not say: ${cases[i + 2]}"
  done
  for ((i = 0; i < ${#cases[@]}; i += 3)); do
    rm "$tree/${cases[i]}"
  done
  [ "$failures" -eq 0 ] || printf '%s\n' "$out"
  expect_pass "the planted includes removed" "${check[@]}"

  # Includes that keep to the layers: a folder's own headers, a lower layer reached through
  # the CMake dependencies, a platform folder the dependencies name, a test's local header.
  cat > "$tree/src/platform/widgets/Fine.h" << 'EOF'
#include "platform/widgets/Grid.h"
#include "platform/runtime/Like.h"
#include <QString>
EOF
  cat > "$tree/src/cad/Fine.cpp" << 'EOF'
#include "cad/clsVelto.h"
#include "platform/runtime/MessageService.h"
#include "platform/cadmodel/Model.h"
#include "attributes/Attributes.h"
EOF
  cat > "$tree/tests/cad/FineTest.cpp" << 'EOF'
#include "CadWorld.h"
#include "support/TestSupport.h"
#include "core/Helpers.h"
EOF
  expect_pass "includes that keep to the layers" "${check[@]}"

  # A CMake dependency on a fenced sibling fails the same way as an include of it.
  local cmake=$tree/src/sheets/CMakeLists.txt
  cp "$cmake" "$work/sheets.cmake"
  echo 'target_link_libraries(velto_sheets PUBLIC velto::db) # planted' >> "$cmake"
  expect_fail "sheets links db" \
    'src/sheets/CMakeLists.txt: velto_sheets links velto::db: db is beside it in the documents layer' \
    "${check[@]}"
  cp "$work/sheets.cmake" "$cmake"
  expect_pass "sheets no longer links db" "${check[@]}"

  # A link that no source of the folder includes, though the layers allow it.
  cmake=$tree/src/ui/tools/CMakeLists.txt
  cp "$cmake" "$work/ui_tools.cmake"
  sed -i 's/velto::core/velto::core velto::db/' "$cmake"
  expect_fail "ui_tools links db" \
    'src/ui/tools/CMakeLists.txt: velto_ui_tools links velto::db, but no source of ui/tools includes db' \
    "${check[@]}"
  echo '#include "db/clsDesiDocDB.h"' > "$tree/src/ui/tools/UsesDb.cpp"
  expect_pass "ui_tools links db and includes it" "${check[@]}"
  rm "$tree/src/ui/tools/UsesDb.cpp"
  cp "$work/ui_tools.cmake" "$cmake"
  expect_pass "ui_tools no longer links db" "${check[@]}"

  # A dependency the table lacks: a platform folder linking the core above it.
  cmake=$tree/src/platform/workbook/CMakeLists.txt
  cp "$cmake" "$work/workbook.cmake"
  sed -i 's/velto::runtime/velto::runtime velto::core/' "$cmake"
  expect_fail "workbook links core" \
    'velto_workbook links velto::core: core is in the core layer, above platform' "${check[@]}"
  cp "$work/workbook.cmake" "$cmake"

  # An allow-list entry covers its one include and no other.
  local allowing=$work/check-layers.sh
  sed 's|^ALLOWED = \[$|&\n    ("src/cad/Planted.h", "db/clsDesiDocDB.h"),|' \
    "$source_dir/scripts/check-layers.sh" > "$allowing"
  grep -q '"src/cad/Planted.h"' "$allowing" || fail "the allow-list entry was not planted"
  echo '#include "db/clsDesiDocDB.h"' > "$tree/src/cad/Planted.h"
  expect_pass "an allowed include" bash "$allowing" "$tree"
  echo '#include "db/DbSupport.h"' >> "$tree/src/cad/Planted.h"
  expect_fail "a second include beside the allowed one" \
    'src/cad/Planted.h:2: #include "db/DbSupport.h": db is beside it' bash "$allowing" "$tree"
  rm "$tree/src/cad/Planted.h"
  expect_pass "the allowed include removed" bash "$allowing" "$tree"
}

# ---------------------------------------------------------------------------------------------
# The format check, on a git work tree of two sources and the project's .clang-format.

format() {
  if ! command -v clang-format-14 > /dev/null && ! command -v clang-format > /dev/null; then
    echo "clang-format is not installed (scripts/deps.sh installs it)"
    exit 77
  fi
  local tree=$work/repo
  mkdir -p "$tree/src/cad"
  cp "$source_dir/.clang-format" "$tree/"
  printf 'int f()\n{\n    return 1;\n}\n' > "$tree/src/cad/Good.cpp"
  printf '#pragma once\n\nint f();\n' > "$tree/src/cad/Рамка.h"
  git -C "$tree" init -q
  git -C "$tree" add -A
  local check=("$source_dir/scripts/check-format.sh" "$tree")
  expect_pass "formatted sources" "${check[@]}"

  cp "$tree/src/cad/Good.cpp" "$work/Good.cpp"
  printf 'int  g( ){return 2;}\n' >> "$tree/src/cad/Good.cpp"
  expect_fail "a misformatted line" 'src/cad/Good.cpp' "${check[@]}"
  cp "$work/Good.cpp" "$tree/src/cad/Good.cpp"
  expect_pass "the misformatted line removed" "${check[@]}"

  # A file name outside ASCII is named as it is, not in git's quoted form.
  printf '#pragma once\n\nint   f();\n' > "$tree/src/cad/Рамка.h"
  expect_fail "a misformatted header with a Cyrillic name" 'src/cad/Рамка.h' "${check[@]}"
  printf '#pragma once\n\nint f();\n' > "$tree/src/cad/Рамка.h"
  expect_pass "the header formatted again" "${check[@]}"

  # Only tracked files count: a scratch file beside them is not the project's.
  printf 'int  h( ){return 3;}\n' > "$tree/src/cad/Scratch.cpp"
  expect_pass "an untracked misformatted file" "${check[@]}"
}

case "$mode" in
  layers) layers ;;
  format) format ;;
  *)
    echo "usage: $0 layers|format SOURCE_DIR" >&2
    exit 2
    ;;
esac

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "every planted violation was found"
