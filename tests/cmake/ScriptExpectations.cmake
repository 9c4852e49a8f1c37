# What the test scripts of this folder share: each counts the expectations
# that do not hold in _failures and fails at its end when there are any.

# In a function that checks one run: when its list _problems is not empty,
# prints them with the run's _output and counts one failure of WHAT in the
# caller's _failures.
macro(zyr_count_problems WHAT)
  if(_problems)
    list(JOIN _problems "; " _problems)
    message(NOTICE "FAILED ${WHAT}: ${_problems}\n--- output:\n${_output}---")
    math(EXPR _count "${_failures} + 1")
    set(_failures ${_count} PARENT_SCOPE)
  endif()
endmacro()
