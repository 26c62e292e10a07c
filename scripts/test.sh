#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
# Usage: scripts/test.sh [--sanitize] [--build-only] [CTEST-ARGUMENTS...]   (--help: the options)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  cat << 'EOF'
Usage: scripts/test.sh [--sanitize] [--build-only] [CTEST-ARGUMENTS...]

Installs what is missing (scripts/deps.sh), builds into build/ (or $VELTO_BUILD_DIR) and runs
every test there, the windows' tests among them, with CTest in parallel.

  --sanitize    builds a second time, into build-sanitize/ (or $VELTO_SANITIZE_BUILD_DIR), with
                AddressSanitizer and UndefinedBehaviorSanitizer, and runs the tests of that
                build there; any finding (a memory error, a leak, undefined behaviour) fails the
                test that met it. That build covers what the sanitizers exist for, the code that
                takes files and texts from outside:
                  - the platform layers: workbook reader and writer (tests/platform/workbook,
                    the hostile workbooks among them), CAD documents (tests/platform/cadmodel),
                    database connection (tests/platform/dbconn, its hostile values among them),
                    runtime texts and numbers (tests/platform/runtime);
                  - the readers of the documents layer: the reading of an assembly
                    (tests/cad/Reading*), the opening, catalogue and records of the database
                    (tests/db: ConnectionTest, CatalogueTest, RecordsTest), the recognition of
                    a workbook's sheets (tests/sheets/GorvixTest);
                  - the specification builder (tests/specification).
                The windows' tests, the other tests and the benchmarks are not built there: they
                run in the ordinary build. It is built with -O1 and line tables only (-g1).
                velto_test(... SANITIZE ...) in a tests/ CMakeLists.txt names what it builds.
                There each test program is one CTest test (test_specification, test_workbook, ...): its
                tests run one after another in one process, so the sanitizers start once per
                program; the log of a failed program ends with the test that met the finding
                (its last "[ RUN      ]" line). A single test that runs past 300 s ends its
                program with its name; the whole program may run 1800 s
                (VELTO_TEST_PER_TEST_TIMEOUT, VELTO_TEST_PROGRAM_TIMEOUT in tests/CMakeLists.txt;
                --timeout does not change them there).
  --build-only  builds what the tests need and runs nothing.
  --help        prints this text.

Other arguments go to ctest (for example -R Workbook, or --timeout 600; with --sanitize, -R
picks test programs: -R test_workbook).
EOF
}

sanitize=0
build_only=0
while [ $# -gt 0 ]; do
  case "$1" in
    --sanitize) sanitize=1 ;;
    --build-only) build_only=1 ;;
    --help | -h)
      usage
      exit 0
      ;;
    *) break ;;
  esac
  shift
done
"$here/scripts/deps.sh"
if [ "$sanitize" -eq 1 ]; then
  build=${VELTO_SANITIZE_BUILD_DIR:-$here/build-sanitize}
  # A finding ends the program at once, with the stack that led to it (AddressSanitizer always
  # prints it). The same options hold while building: the build runs its own tools to generate
  # program-folder files. Options already in the environment come last and so win.
  asan=halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1
  export ASAN_OPTIONS=$asan${ASAN_OPTIONS:+:$ASAN_OPTIONS}
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}
  # Memory that other libraries keep for the life of the process is not a leak of ours.
  export LSAN_OPTIONS=suppressions=$here/tests/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}
  launcher=()
  if command -v ccache > /dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${VELTO_BUILD_TYPE:-RelWithDebInfo} \
    -DVELTO_SANITIZE=ON -DVELTO_BUILD_BENCH=OFF "${launcher[@]}" > /dev/null
  VELTO_BUILD_DIR=$build "$here/scripts/build.sh" --target velto_sanitized_tests
else
  "$here/scripts/build.sh"
  build=${VELTO_BUILD_DIR:-$here/build}
fi
if [ "$build_only" -eq 1 ]; then
  exit 0
fi
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300 "$@"
