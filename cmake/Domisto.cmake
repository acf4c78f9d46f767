# One library per source folder: every .cpp directly in the folder belongs to it,
# so that a new topic file needs no build edit.
function(domisto_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.h)
  add_library(${name} STATIC ${sources} ${headers})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# One GoogleTest binary per library, under tests/ in the library's folder.
# LABELS gui marks binaries that need a display or the session bus.
function(domisto_test name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE test_support ${ARG_DEPS} GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;DOMISTO_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    if("gui" IN_LIST ARG_LABELS)
      # gui tests run on the real display that xvfb-run provides
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "DOMISTO_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
    endif()
  endif()
endfunction()

# A smoke run of a benchmark program: every bench once for a moment (no
# timing), in a temporary folder of its own that must be empty afterwards
# (Qt's session folder goes to a folder of its own).
function(domisto_bench_smoke_test name)
  add_test(NAME ${name}_smoke
    COMMAND sh -c [=[
      folder=$(mktemp -d) && session=$(mktemp -d) || exit 1
      TMPDIR="$folder" XDG_RUNTIME_DIR="$session" "$0" --benchmark_min_time=0.001 >/dev/null || exit 1
      rm -rf "$session"
      ls -A "$folder"
      rmdir "$folder"
    ]=] $<TARGET_FILE:${name}>)
  set_tests_properties(${name}_smoke PROPERTIES LABELS bench ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
