# Checks the folder list of README.md against the tree: every line
# "- `folder/` ..." names a folder that exists, unless it is marked
# *(not yet)*, and then it must not exist yet.
# usage: cmake -DSOURCE=<tree> -P CheckReadme.cmake
file(STRINGS "${SOURCE}/README.md" lines REGEX "^ *- `[^`]+/`")
set(wrong "")
foreach(line IN LISTS lines)
  string(REGEX MATCH "`([^`]+)/`" _ "${line}")
  set(folder "${CMAKE_MATCH_1}")
  string(FIND "${line}" "*(not yet)*" planned)
  if(planned EQUAL -1 AND NOT IS_DIRECTORY "${SOURCE}/${folder}")
    string(APPEND wrong "\n  ${folder}/ is listed but does not exist")
  elseif(NOT planned EQUAL -1 AND IS_DIRECTORY "${SOURCE}/${folder}")
    string(APPEND wrong "\n  ${folder}/ exists now: drop its *(not yet)* mark and say what it holds")
  endif()
endforeach()
if(NOT lines)
  set(wrong "\n  no folder list found")
endif()
if(wrong)
  message(FATAL_ERROR "README.md is out of step with the tree:${wrong}")
endif()
