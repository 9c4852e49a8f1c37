# Installs the built stack to a prefix of its own under WORK, then
# configures, builds and runs the host program of tests/cmake/consumer
# against it; a failure leaves WORK as it was. Run with
# -DBUILD=<build folder> -DSOURCE=<consumer folder> -DWORK=<scratch folder>
# -DCXX=<compiler> -DGENERATOR=<generator>.
file(REMOVE_RECURSE ${WORK})
set(_prefix ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${_prefix} RESULT_VARIABLE _result
                OUTPUT_QUIET)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "the install failed: ${_result}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/consumer -G ${GENERATOR}
                        -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${_prefix} -DCMAKE_BUILD_TYPE=Debug
                RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "the consumer did not configure:\n${_output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/consumer RESULT_VARIABLE _result
                OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "the consumer did not build:\n${_output}")
endif()
execute_process(COMMAND ${WORK}/consumer/stack_consumer RESULT_VARIABLE _result OUTPUT_VARIABLE _output
                ERROR_VARIABLE _output)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "the consumer's request was not answered:\n${_output}")
endif()
message(STATUS "${_output}")
# The installed archives are large: only a failure leaves them for a look.
file(REMOVE_RECURSE ${WORK})
