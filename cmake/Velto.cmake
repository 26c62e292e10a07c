# Helpers shared by every folder of the project.

set(VELTO_WARNINGS -Wall -Wextra)

# The sanitizer build (scripts/test.sh --sanitize): every target of the project, the tools that
# run during the build included, is compiled and linked with AddressSanitizer and
# UndefinedBehaviorSanitizer; an undefined-behaviour finding ends the program instead of
# printing and going on, so that a test cannot pass over it.
if(VELTO_SANITIZE)
  set(_velto_sanitize -fsanitize=address,undefined -fno-sanitize-recover=undefined)
  add_compile_options(${_velto_sanitize} -fno-omit-frame-pointer)
  add_link_options(${_velto_sanitize})
endif()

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
  velto_autogen_tracks(velto_${name})
endfunction()

# velto_test(<name> [DEPS <targets>...])
# One test program per tests/ folder, built from every .cpp of the folder, run by CTest
# under the offscreen platform with the shared test main (locale pinned, QApplication up).
function(velto_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _srcs)
    return()
  endif()
  add_executable(test_${name} ${_srcs})
  target_compile_options(test_${name} PRIVATE ${VELTO_WARNINGS})
  target_link_libraries(test_${name} PRIVATE velto_testmain ${ARG_DEPS})
  velto_autogen_tracks(test_${name})
  target_compile_definitions(test_${name} PRIVATE
    VELTO_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    VELTO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VELTO_PROGRAM_DIR="${VELTO_PROGRAM_DIR}")
  gtest_discover_tests(test_${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    DISCOVERY_MODE PRE_TEST)
endfunction()
