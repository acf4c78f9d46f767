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
# Each test case is its own CTest entry (named <binary>.<Suite>.<Case>), so
# that ctest -j spreads the cases of a large binary over the cores; the cases
# are listed when ctest runs, in its environment. LABELS gui marks binaries
# that need a display or the session bus. ONE_AT_A_TIME <regex>: the cases
# whose names match never run at the same time as each other (they share
# something outside the process, such as a virtual display they start).
# SERIAL <regex>: the cases whose names match run alone (they type on the
# shared display, where any other window may take the keyboard).
include(GoogleTest)
function(domisto_test name dir)
  cmake_parse_arguments(ARG "" "ONE_AT_A_TIME;SERIAL" "DEPS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE test_support ${ARG_DEPS} GTest::gtest GTest::gmock)
  # gui tests run on the real display that xvfb-run provides, the others
  # offscreen. (A list value in PROPERTIES would be split, so the platform
  # is handed to Qt on the command line.)
  set(arguments)
  if(NOT "gui" IN_LIST ARG_LABELS)
    set(arguments -platform offscreen)
  endif()
  set(properties ENVIRONMENT "DOMISTO_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
  if(ARG_LABELS)
    list(LENGTH ARG_LABELS count)
    if(count GREATER 1)
      message(FATAL_ERROR "domisto_test(${name}): one label at most")
    endif()
    list(APPEND properties LABELS ${ARG_LABELS})
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    EXTRA_ARGS ${arguments}
    NO_PRETTY_TYPES NO_PRETTY_VALUES
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES ${properties})
  if(ARG_ONE_AT_A_TIME)
    # Read by ctest after the list of cases (the variable gtest_discover_tests fills).
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_one_at_a_time.cmake")
    file(WRITE "${script}" "foreach(test IN LISTS ${name}_TESTS)
  if(test MATCHES [==[${ARG_ONE_AT_A_TIME}]==])
    set_tests_properties(\"\${test}\" PROPERTIES RESOURCE_LOCK ${name}_one_at_a_time)
  endif()
endforeach()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
  endif()
  if(ARG_SERIAL)
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_serial.cmake")
    file(WRITE "${script}" "foreach(test IN LISTS ${name}_TESTS)
  if(test MATCHES [==[${ARG_SERIAL}]==])
    set_tests_properties(\"\${test}\" PROPERTIES RUN_SERIAL TRUE)
  endif()
endforeach()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
  endif()
endfunction()

# A smoke run of a benchmark program: every bench once for a moment (no
# timing), in a random order so that no bench leans on another's state, in a
# temporary folder of its own that must be empty afterwards (Qt's session
# folder goes to a folder of its own).
function(domisto_bench_smoke_test name)
  add_test(NAME ${name}_smoke
    COMMAND sh -c [=[
      folder=$(mktemp -d) && session=$(mktemp -d) || exit 1
      TMPDIR="$folder" XDG_RUNTIME_DIR="$session" "$0" --benchmark_min_time=0.001 --benchmark_enable_random_interleaving=true >/dev/null || exit 1
      rm -rf "$session"
      ls -A "$folder"
      rmdir "$folder"
    ]=] $<TARGET_FILE:${name}>)
  set_tests_properties(${name}_smoke PROPERTIES LABELS bench ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# An add-on tool program, placed where the host finds its tools: in a folder
# of its own in the host's tools folder of the build's share folder (and so
# of the installation), with its picture, beside its ".QEG" descriptor.
# ID and BUNDLE are the program's tool and bundle identifiers, as its
# replacements.h names them.
function(domisto_auxlet_program name)
  cmake_parse_arguments(ARG "" "ID;BUNDLE;IMAGE;DESCRIPTION" "SOURCES;DEPS" ${ARGN})
  set(plugins "${DOMISTO_BUILD_SHARE_DIR}/Velmor! Software/Domisto Studio Pro 12.0.0/Plugins")
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${plugins}/${name}")
  configure_file(${ARG_IMAGE} "${plugins}/${name}/${name}.png" COPYONLY)
  file(CONFIGURE OUTPUT "${plugins}/${name}.QEG" CONTENT "[Description]
Directory=${name}
PlugIn=${name}
Image=${name}.png
DisplayName=${name}
DisplayDescription=${ARG_DESCRIPTION}
AppleAppID=${ARG_BUNDLE}
DeveloperID=1
ID=${ARG_ID}
Type=1
RefID=0
FileVersion=12000
MinFileVersion=12000
")
  add_dependencies(programs ${name})
endfunction()
