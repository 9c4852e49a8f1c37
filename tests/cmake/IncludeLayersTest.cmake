# The include-direction check over a small tree of its own:
#   cmake -DCHECK=<cmake/IncludeLayers.cmake> -DTABLE=<cmake/IncludeLayers.txt>
#         -DWORK=<scratch folder> -P IncludeLayersTest.cmake
# Writes the tree below WORK, runs the check on it as the build does, and
# fails with a message for each expectation that does not hold. The last
# part runs the project's own table over a tree of the stack's core folders.

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ScriptExpectations.cmake)

set(_tree ${WORK}/tree)
set(_failures 0)

# Replaces the tree with the files given as pairs of path and content.
function(write_tree)
  file(REMOVE_RECURSE ${_tree})
  set(_args ${ARGN})
  while(_args)
    list(POP_FRONT _args _path _content)
    file(WRITE ${_tree}/${_path} "${_content}")
  endwhile()
endfunction()

# Runs the check on the tree; EXPECT is PASS or FAIL, the rest are lines the
# output must contain.
# The table is the tree's rules.txt unless RULES names another.
function(expect_check WHAT EXPECT)
  if(NOT DEFINED RULES)
    set(RULES ${_tree}/rules.txt)
  endif()
  file(REMOVE ${WORK}/stamp)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DROOT=${_tree} -DRULES=${RULES} -DSTAMP=${WORK}/stamp -P ${CHECK}
    RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  set(_output "${_out}${_err}")
  set(_problems)
  if(EXPECT STREQUAL "PASS" AND NOT (_result EQUAL 0 AND EXISTS ${WORK}/stamp))
    list(APPEND _problems "expected to pass")
  elseif(EXPECT STREQUAL "FAIL" AND (_result EQUAL 0 OR EXISTS ${WORK}/stamp))
    list(APPEND _problems "expected to fail")
  endif()
  foreach(_line IN LISTS ARGN)
    string(FIND "${_output}" "${_line}\n" _at)
    if(_at EQUAL -1)
      list(APPEND _problems "no line \"${_line}\"")
    endif()
  endforeach()
  # One line per offending include: as many as expected, no more.
  string(REGEX MATCHALL "may not include" _offences "${_output}")
  string(REGEX MATCHALL "may not include" _expected "${ARGN}")
  list(LENGTH _offences _count)
  list(LENGTH _expected _expected)
  if(NOT _count EQUAL _expected)
    list(APPEND _problems "${_count} offences reported, ${_expected} expected")
  endif()
  zyr_count_problems("${WHAT}")
endfunction()

# A low layer, a high one above it, a folder of the low layer with a row of
# its own, a folder whose name starts with the low layer's, and tables (.def)
# that the app may take from the high layer.
set(_rules "\
# folder    may include
low         low
low/inner   low/inner
lowly       lowly
high        high low
app         app low/inner high/*.def
any         *
")
set(_clean
  rules.txt "${_rules}"
  low/Value.h "#pragma once\n#include \"low/inner/Bits.h\"\n#include <vector>\n"
  low/inner/Bits.h "#pragma once\n#include <cstdint>\n#include \"gtest/gtest.h\"\n"
  high/User.cpp "#include \"high/User.h\"\n\n#include \"low/Value.h\"\n  #  include \"low/inner/Bits.h\"\n"
  high/User.h "#pragma once\n"
  lowly/Thing.h "#pragma once\n"
  high/Names.def "ROW(1, one)\n"
  app/Main.cpp "#include \"high/Names.def\"\n#include \"low/inner/Bits.h\"\n"
  any/Test.cpp "#include \"app/Main.cpp\"\n#include \"high/User.h\"\n")

write_tree(${_clean})
expect_check("the clean tree" PASS)

# Each planted include against the rules, one at a time, at a known line.
set(_planted
  "low/Value.h" "#pragma once\n#include <vector>\n#include \"high/User.h\"\n"
  "low/Value.h:3: low may not include high/User.h"
  "low/inner/Bits.h" "#pragma once\n#include \"low/Value.h\"\n"
  "low/inner/Bits.h:2: low/inner may not include low/Value.h"
  "high/User.h" "#include \"lowly/Thing.h\"\n"
  "high/User.h:1: high may not include lowly/Thing.h"
  "app/Main.cpp" "#include \"high/User.h\"\n"
  "app/Main.cpp:1: app may not include high/User.h"
  "app/Main.cpp" "#include \"high/sub/Names.def\"\n"
  "app/Main.cpp:1: app may not include high/sub/Names.def"
  "high/User.cpp" "// one\n\n   #  include   \"app/Main.cpp\" // indented\n"
  "high/User.cpp:3: high may not include app/Main.cpp")
while(_planted)
  list(POP_FRONT _planted _path _content _expected)
  write_tree(${_clean} ${_path} "${_content}")
  expect_check("${_expected}" FAIL "${_expected}")
endwhile()

# Every offence is reported, in each file, before the check fails.
write_tree(${_clean}
  low/Value.h "#include \"high/User.h\"\n#include \"app/Main.cpp\"\n#include \"high/User.h\"\n"
  high/User.h "#include \"app/Main.cpp\"\n")
expect_check("several offences" FAIL
  "low/Value.h:1: low may not include high/User.h"
  "low/Value.h:2: low may not include app/Main.cpp"
  "low/Value.h:3: low may not include high/User.h"
  "high/User.h:1: high may not include app/Main.cpp")

# A source file that no row holds is refused too.
write_tree(${_clean} rules.txt "${_rules}other/sub other/sub\n" other/Loose.h "#pragma once\n")
expect_check("a file outside every row" FAIL "other/Loose.h: no row of ${_tree}/rules.txt holds it")

# The project's table over the stack's core, bottom up: each folder's file
# includes the value library, the function API's constants and the file of
# the folder below it, and passes; an include of the folder above fails in
# each folder, and one from the bottom of the core into the top does too.
set(_core network sc app db objects events services interface)
set(_core_tree)
set(_below "")
foreach(_folder IN LISTS _core)
  set(_content "#pragma once\n#include \"stack/encoding/Value.h\"\n#include \"stack/api/Constants.h\"\n")
  if(_below)
    string(APPEND _content "#include \"stack/${_below}/Part.h\"\n")
  endif()
  list(APPEND _core_tree stack/${_folder}/Part.h "${_content}")
  set(_below ${_folder})
endforeach()
list(APPEND _core_tree stack/encoding/Value.h "#pragma once\n" stack/api/Constants.h "#pragma once\n")
set(RULES ${TABLE})
write_tree(${_core_tree})
expect_check("the core's folders, each including the one below" PASS)
list(LENGTH _core _core_count)
math(EXPR _last "${_core_count} - 2")
foreach(_at RANGE 0 ${_last})
  math(EXPR _above "${_at} + 1")
  list(GET _core ${_at} _folder)
  list(GET _core ${_above} _up)
  set(_expected "stack/${_folder}/Upward.h:2: stack/${_folder} may not include stack/${_up}/Part.h")
  write_tree(${_core_tree} stack/${_folder}/Upward.h "#pragma once\n#include \"stack/${_up}/Part.h\"\n")
  expect_check("${_expected}" FAIL "${_expected}")
endforeach()
set(_expected "stack/network/Upward.h:1: stack/network may not include stack/interface/Part.h")
write_tree(${_core_tree} stack/network/Upward.h "#include \"stack/interface/Part.h\"\n")
expect_check("${_expected}" FAIL "${_expected}")
unset(RULES)

if(_failures GREATER 0)
  message(FATAL_ERROR "${_failures} expectation(s) of the include check failed")
endif()
