# Helpers shared by every folder of the project.

set(VELTO_WARNINGS -Wall -Wextra)

# The sanitizer build (scripts/test.sh --sanitize): every target of the project, the tools that
# run during the build included, is compiled and linked with AddressSanitizer and
# UndefinedBehaviorSanitizer; an undefined-behaviour finding ends the program instead of
# printing and going on, so that a test cannot pass over it. Whatever the build type, it is
# optimised lightly (-O1, enough for the sanitizers) and carries line tables only (-g1), enough
# for the stacks of its findings; it builds the tests of velto_test(... SANITIZE ...) only.
if(VELTO_SANITIZE)
  set(_velto_sanitize -fsanitize=address,undefined -fno-sanitize-recover=undefined)
  add_compile_options(${_velto_sanitize} -fno-omit-frame-pointer -O1 -g1)
  add_link_options(${_velto_sanitize})
endif()

# The cheaper build. Precompiled headers: what nearly every source includes, the standard
# library and the Qt headers its layer uses, compiled once per set. A platform library precompiles
# its own set (they link different Qt modules, so their flags differ); every library above the
# platform layers has the flags of velto_core and reuses its set; each test program precompiles
# the set of core and GoogleTest. Unity builds: the sources of a library are compiled a few at
# a time as one translation unit, so a name local to one source (an anonymous namespace, a
# static function) must not be defined again by another source of the same library; a library
# or source that cannot keep to that sets UNITY_BUILD OFF or SKIP_UNITY_BUILD_INCLUSION.
option(VELTO_PCH "Precompile the headers that nearly every source includes" ON)
option(VELTO_UNITY_BUILD "Compile the sources of each library in unity batches" ON)

set(VELTO_PCH_STD <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <optional>
  <string> <utility> <vector>)
set(VELTO_PCH_QTCORE <QByteArray> <QCoreApplication> <QDir> <QFile> <QFileInfo> <QHash> <QList>
  <QSet> <QString> <QStringList> <QVariant> <QVector>)
set(VELTO_PCH_QTGUI <QColor> <QFont> <QImage> <QPainter> <QPixmap>)
set(VELTO_PCH_QTWIDGETS <QAction> <QApplication> <QComboBox> <QLabel> <QLineEdit> <QPushButton>
  <QWidget>)
set(VELTO_PCH_TEST <gtest/gtest.h> <gmock/gmock.h> <QTemporaryDir> <QTimer>)

# ccache caches a compilation that uses a precompiled header only when the header is handed
# through its preprocessed output and when it is told that it may.
if(VELTO_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-fpch-preprocess)
endif()
if(VELTO_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  find_program(VELTO_ENV env REQUIRED)
  set(_sloppiness pch_defines,time_macros,include_file_mtime,include_file_ctime)
  if(DEFINED ENV{CCACHE_SLOPPINESS})
    set(_sloppiness "$ENV{CCACHE_SLOPPINESS},${_sloppiness}")
  endif()
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VELTO_ENV} CCACHE_SLOPPINESS=${_sloppiness}
    ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# velto_precompile(<target> <Qt module>...): the target precompiles the standard set and the sets
# of the Qt modules named (Core, Gui, Widgets, Test: the modules it links).
function(velto_precompile target)
  if(NOT VELTO_PCH)
    return()
  endif()
  set(_headers ${VELTO_PCH_STD} ${VELTO_PCH_QTCORE})
  if("Gui" IN_LIST ARGN OR "Widgets" IN_LIST ARGN)
    list(APPEND _headers ${VELTO_PCH_QTGUI})
  endif()
  if("Widgets" IN_LIST ARGN)
    list(APPEND _headers ${VELTO_PCH_QTWIDGETS})
  endif()
  if("Test" IN_LIST ARGN)
    list(APPEND _headers ${VELTO_PCH_TEST})
  endif()
  target_precompile_headers(${target} PRIVATE ${_headers})
endfunction()

# velto_reuse_precompiled(<target> <from>): the target uses the precompiled headers of <from>,
# whose compile flags it shares.
function(velto_reuse_precompiled target from)
  if(VELTO_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()

# AUTOMOC does not notice a source set that grew through the folder glob (its dependency file
# lists only what it parsed last time). When the list of sources changes, drop the autogen
# timestamp so that the step runs again.
function(velto_autogen_tracks target)
  get_target_property(_srcs ${target} SOURCES)
  set(_list "${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt")
  string(JOIN "\n" _content ${_srcs})
  set(_old "")
  if(EXISTS ${_list})
    file(READ ${_list} _old)
  endif()
  if(NOT _old STREQUAL _content)
    file(WRITE ${_list} "${_content}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

# velto_library(<name> [DEPS <targets>...])
# One static library per source folder: every .cpp/.h of the folder (not its subfolders).
# The target is velto_<name>, aliased velto::<name>; the folder's parent (src/ or src/platform/)
# is the include root, so code includes "core/Helpers.h", "platform/runtime/Like.h".
function(velto_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _srcs)
    set(_srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(velto_${name} STATIC ${_srcs})
  add_library(velto::${name} ALIAS velto_${name})
  target_include_directories(velto_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(velto_${name} PRIVATE ${VELTO_WARNINGS})
  target_compile_definitions(velto_${name} PUBLIC QT_NO_KEYWORDS)
  if(ARG_DEPS)
    target_link_libraries(velto_${name} PUBLIC ${ARG_DEPS})
  endif()
  set_target_properties(velto_${name} PROPERTIES UNITY_BUILD ${VELTO_UNITY_BUILD})
  # A platform library precompiles for the Qt modules it links; core precompiles the set that
  # every library above it reuses (they all reach the Qt modules of core through it).
  string(REGEX MATCHALL "Qt6::[A-Za-z]+" _qt "${ARG_DEPS}")
  string(REPLACE "Qt6::" "" _qt "${_qt}")
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "/src/platform/" OR name STREQUAL "core")
    if(name STREQUAL "core")
      set(_qt Core Gui Widgets)
    endif()
    velto_precompile(velto_${name} ${_qt})
  else()
    velto_reuse_precompiled(velto_${name} velto_core)
  endif()
  velto_autogen_tracks(velto_${name})
endfunction()

# velto_test(<name> [DEPS <targets>...] [SANITIZE ALL | SANITIZE <sources>...])
# One test program per tests/ folder, built from every .cpp of the folder, run by CTest
# under the offscreen platform with the shared test main (locale pinned, QApplication up).
# They all reuse the precompiled headers of the test main, so none of them takes the folders
# Qt's test module defines for each program (which differ and so would void the headers).
# The sanitizer build (VELTO_SANITIZE) builds and runs only the programs that say SANITIZE:
# of every source of the folder (ALL) or of the sources named; the target velto_sanitized_tests
# builds them all.
# Like the libraries, a test program compiles its sources in unity batches
# (VELTO_TEST_UNITY_BATCH_SIZE at a time), so a name local to one test source (a helper, a
# fixture, a constant in an anonymous namespace) must not be defined again by another source of
# the same folder: what several sources share lives in a header (tests/support/QtText.h has the
# texts most of them use). The programs named in VELTO_TEST_UNITY_LEFT_OUT compile each source
# on its own.
function(velto_test name)
  cmake_parse_arguments(ARG "" "" "DEPS;SANITIZE" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(VELTO_SANITIZE)
    if(NOT ARG_SANITIZE)
      return()
    elseif(NOT ARG_SANITIZE STREQUAL "ALL")
      list(TRANSFORM ARG_SANITIZE PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE _srcs)
    endif()
  endif()
  if(NOT _srcs)
    return()
  endif()
  add_executable(test_${name} ${_srcs})
  target_compile_options(test_${name} PRIVATE ${VELTO_WARNINGS} ${VELTO_TEST_UNDEFINES})
  target_link_libraries(test_${name} PRIVATE velto_testmain ${ARG_DEPS})
  velto_autogen_tracks(test_${name})
  velto_reuse_precompiled(test_${name} velto_testmain)
  if(name IN_LIST VELTO_TEST_UNITY_LEFT_OUT)
    set_target_properties(test_${name} PROPERTIES UNITY_BUILD OFF)
  else()
    set_target_properties(test_${name} PROPERTIES UNITY_BUILD ${VELTO_UNITY_BUILD}
      UNITY_BUILD_BATCH_SIZE ${VELTO_TEST_UNITY_BATCH_SIZE})
    # GCC warns of a class that derives from a type of an anonymous namespace when the class is
    # not in the main source, as every source of a batch is not: each test of a fixture local
    # to its source would warn.
    if(VELTO_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(test_${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  target_compile_definitions(test_${name} PRIVATE
    VELTO_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    VELTO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VELTO_PROGRAM_DIR="${VELTO_PROGRAM_DIR}")
  if(VELTO_SANITIZE)
    # The sanitizer build runs each program once, all its tests in one process, so that the
    # sanitizers start once per program, not once per test. A finding ends the program, and
    # its log ends with the test that met it. CTest's limit covers the whole program; each
    # test is held to VELTO_TEST_PER_TEST_TIMEOUT seconds by the test main.
    add_test(NAME test_${name} COMMAND test_${name})
    set_tests_properties(test_${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;VELTO_TEST_TIMEOUT=${VELTO_TEST_PER_TEST_TIMEOUT}"
      TIMEOUT ${VELTO_TEST_PROGRAM_TIMEOUT})
    set_property(GLOBAL APPEND PROPERTY VELTO_SANITIZED_TESTS test_${name})
  else()
    gtest_discover_tests(test_${name}
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
      DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()
