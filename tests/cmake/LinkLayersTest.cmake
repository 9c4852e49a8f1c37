# The link-direction check of the build over a project of its own:
#   cmake -DCHECK=<cmake/LinkLayers.cmake> -DWORK=<scratch folder> -DGENERATOR=<generator>
#         (-DCXX=<compiler> | -DTOOLCHAIN=<toolchain file>) -P LinkLayersTest.cmake
# Writes a project of two layers below WORK, low and high above it, kept by
# zyr_link_layers, and builds it as the default build is built: first with
# every call downward, which builds, then with an object of the low layer
# that calls a function only the high layer defines and that nothing refers
# to, which must fail the build naming the function and the object file.
# A build of an unchanged tree links nothing again.
# Fails with a message for each expectation that does not hold.

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ScriptExpectations.cmake)

set(_tree ${WORK}/tree)
set(_build ${WORK}/build)
set(_failures 0)
file(REMOVE_RECURSE ${WORK})

# Writes the project with the low layer's sources given; the high layer
# calls the low one.
function(write_tree)
  list(JOIN ARGN " " _low_sources)
  file(WRITE ${_tree}/CMakeLists.txt "\
cmake_minimum_required(VERSION 3.25)
project(LinkLayersFixture LANGUAGES CXX)
include(${CHECK})
add_library(low_archive STATIC ${_low_sources})
add_library(high_archive STATIC High.cpp)
zyr_link_layers(low high)
")
  file(WRITE ${_tree}/Low.cpp "int Lower() { return 1; }\n")
  file(WRITE ${_tree}/High.cpp "int Lower();\nint Higher() { return Lower() + 1; }\n")
  file(WRITE ${_tree}/LowUpward.cpp "int Higher();\nint Upward() { return Higher(); }\n")
endfunction()

# Builds the tree (configured once, then as an incremental build); EXPECT is
# PASS, FAIL or UP_TO_DATE (builds, linking nothing), the rest are texts the
# output must contain.
function(expect_build WHAT EXPECT)
  if(NOT EXISTS ${_build}/CMakeCache.txt)
    if(DEFINED TOOLCHAIN)
      set(_compiler -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
    else()
      set(_compiler -DCMAKE_CXX_COMPILER=${CXX})
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${_tree} -B ${_build} -G ${GENERATOR} ${_compiler}
                    RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
    if(NOT _result EQUAL 0)
      set(_problems "the project did not configure")
      zyr_count_problems("${WHAT}")
      return()
    endif()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${_build}
                  RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
  set(_problems)
  if(EXPECT MATCHES "PASS|UP_TO_DATE" AND NOT _result EQUAL 0)
    list(APPEND _problems "expected to build")
  elseif(EXPECT STREQUAL "UP_TO_DATE" AND _output MATCHES "Linking")
    list(APPEND _problems "expected to link nothing")
  elseif(EXPECT STREQUAL "FAIL" AND _result EQUAL 0)
    list(APPEND _problems "expected to fail")
  endif()
  foreach(_text IN LISTS ARGN)
    string(FIND "${_output}" "${_text}" _at)
    if(_at EQUAL -1)
      list(APPEND _problems "no \"${_text}\" in the output")
    endif()
  endforeach()
  zyr_count_problems("${WHAT}")
endfunction()

write_tree(Low.cpp)
expect_build("the layers calling downward" PASS)
expect_build("the same layers built again" UP_TO_DATE)

write_tree(Low.cpp LowUpward.cpp)
expect_build("a low object calling the high layer" FAIL "low_link_check" "LowUpward.cpp" "Higher()")

if(_failures GREATER 0)
  message(FATAL_ERROR "${_failures} expectation(s) of the link check failed")
endif()
# The scratch project is small, but only a failure leaves it for a look.
file(REMOVE_RECURSE ${WORK})
