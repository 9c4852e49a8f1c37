# The include direction of the layers, checked against the table of
# cmake/IncludeLayers.txt.
#
# Included from the top CMakeLists, it adds the target include_layers to the
# default build: the check runs again whenever a source file or the table
# changes, and an offence fails the build.
#
# Run as a script, it checks one tree:
#   cmake -DROOT=<tree> -DRULES=<table> [-DSTAMP=<file>] -P IncludeLayers.cmake
# For each include against the table it prints
#   <file>:<line>: <folder> may not include <path>
# and then fails; otherwise it touches STAMP, when given.

cmake_minimum_required(VERSION 3.25)

set(_zyr_include_layers_sources *.h *.hpp *.cpp *.cc *.def *.inc)

# TEXT with the characters that a regular expression gives a meaning to and
# that the table allows in a name taken literally.
function(zyr_include_layers_escape TEXT OUT)
  string(REPLACE "." "\\." _text "${TEXT}")
  string(REPLACE "+" "\\+" _text "${_text}")
  set(${OUT} "${_text}" PARENT_SCOPE)
endfunction()

# Reads TABLE. Sets <PREFIX>_FOLDERS to the folders of its rows, deepest
# first, <PREFIX>_TOPS to the top folders among them (the folders whose
# includes count) and, for each folder F, <PREFIX>_ALLOWED_<F> to the regular
# expressions of what the files of F may include.
function(zyr_include_layers_read TABLE PREFIX)
  file(STRINGS ${TABLE} _lines)
  set(_folders)
  set(_tops)
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE "#.*" "" _line "${_line}")
    string(STRIP "${_line}" _line)
    if(_line STREQUAL "")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" _fields "${_line}")
    list(POP_FRONT _fields _folder)
    if(NOT _folder MATCHES "^[A-Za-z0-9_.+-]+(/[A-Za-z0-9_.+-]+)*$")
      message(FATAL_ERROR "${TABLE}: \"${_folder}\" is not a folder")
    endif()
    if(_folder IN_LIST _folders)
      message(FATAL_ERROR "${TABLE}: ${_folder} has two rows")
    endif()
    list(APPEND _folders ${_folder})
    string(REGEX REPLACE "/.*" "" _top ${_folder})
    list(APPEND _tops ${_top})
    set(_allowed)
    foreach(_entry IN LISTS _fields)
      if(NOT _entry MATCHES "^[A-Za-z0-9_.+*/-]+$")
        message(FATAL_ERROR "${TABLE}: \"${_entry}\" in the row of ${_folder} is neither a folder nor a pattern")
      endif()
      zyr_include_layers_escape("${_entry}" _re)
      if(_entry STREQUAL "*")
        set(_re ".*")
      elseif(_entry MATCHES "[*]")
        string(REPLACE "*" "[^/]*" _re "${_re}")
        set(_re "^${_re}$")
      else()
        set(_re "^${_re}/")
      endif()
      list(APPEND _allowed "${_re}")
    endforeach()
    set(${PREFIX}_ALLOWED_${_folder} "${_allowed}" PARENT_SCOPE)
  endforeach()
  # Deepest first, so that the first row that holds a file is its own.
  list(SORT _folders ORDER DESCENDING)
  list(REMOVE_DUPLICATES _tops)
  set(${PREFIX}_FOLDERS "${_folders}" PARENT_SCOPE)
  set(${PREFIX}_TOPS "${_tops}" PARENT_SCOPE)
endfunction()

# The source files below the TOPS of ROOT, as paths relative to ROOT.
function(zyr_include_layers_sources ROOT TOPS OUT)
  set(_globs)
  foreach(_top IN LISTS TOPS)
    foreach(_pattern IN LISTS _zyr_include_layers_sources)
      list(APPEND _globs ${ROOT}/${_top}/${_pattern})
    endforeach()
  endforeach()
  file(GLOB_RECURSE _files RELATIVE ${ROOT} ${ARGN} ${_globs})
  list(SORT _files)
  set(${OUT} "${_files}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT DEFINED ROOT OR NOT DEFINED RULES)
    message(FATAL_ERROR "usage: cmake -DROOT=<tree> -DRULES=<table> [-DSTAMP=<file>] -P ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  zyr_include_layers_read(${RULES} _layers)
  zyr_include_layers_escape("${_layers_TOPS}" _tops_re)
  list(JOIN _tops_re "|" _tops_re)
  set(_include_re "^[ \t]*#[ \t]*include[ \t]*\"((${_tops_re})/[^\"]*)\"")
  zyr_include_layers_sources(${ROOT} "${_layers_TOPS}" _files)
  set(_offences 0)
  foreach(_file IN LISTS _files)
    set(_row "")
    foreach(_folder IN LISTS _layers_FOLDERS)
      zyr_include_layers_escape("${_folder}" _folder_re)
      if(_file MATCHES "^${_folder_re}/")
        set(_row ${_folder})
        break()
      endif()
    endforeach()
    if(_row STREQUAL "")
      message(NOTICE "${_file}: no row of ${RULES} holds it")
      math(EXPR _offences "${_offences} + 1")
      continue()
    endif()
    # The include lines alone are read first; only a file with an offence is
    # read line by line, for the line numbers.
    file(STRINGS ${ROOT}/${_file} _includes REGEX "${_include_re}")
    set(_refused)
    foreach(_line IN LISTS _includes)
      string(REGEX MATCH "${_include_re}" _ "${_line}")
      set(_path "${CMAKE_MATCH_1}")
      set(_ok FALSE)
      foreach(_re IN LISTS _layers_ALLOWED_${_row})
        if(_path MATCHES "${_re}")
          set(_ok TRUE)
          break()
        endif()
      endforeach()
      if(NOT _ok)
        list(APPEND _refused "${_path}")
      endif()
    endforeach()
    if(NOT _refused)
      continue()
    endif()
    file(STRINGS ${ROOT}/${_file} _lines)
    set(_number 0)
    foreach(_line IN LISTS _lines)
      math(EXPR _number "${_number} + 1")
      if(_line MATCHES "${_include_re}")
        set(_path "${CMAKE_MATCH_1}")
        if(_path IN_LIST _refused)
          message(NOTICE "${_file}:${_number}: ${_row} may not include ${_path}")
          math(EXPR _offences "${_offences} + 1")
        endif()
      endif()
    endforeach()
  endforeach()
  if(_offences GREATER 0)
    message(FATAL_ERROR "${_offences} include(s) against the layers of ${RULES}")
  endif()
  if(DEFINED STAMP)
    file(TOUCH ${STAMP})
  endif()
  return()
endif()

# The target of the build.
set(_zyr_include_layers_table ${CMAKE_CURRENT_LIST_DIR}/IncludeLayers.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_zyr_include_layers_table})
zyr_include_layers_read(${_zyr_include_layers_table} _zyr_layers)
zyr_include_layers_sources(${PROJECT_SOURCE_DIR} "${_zyr_layers_TOPS}" _zyr_layers_files CONFIGURE_DEPENDS)
list(TRANSFORM _zyr_layers_files PREPEND ${PROJECT_SOURCE_DIR}/)
set(_zyr_include_layers_stamp ${PROJECT_BINARY_DIR}/include_layers.stamp)
add_custom_command(OUTPUT ${_zyr_include_layers_stamp}
  COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DRULES=${_zyr_include_layers_table}
          -DSTAMP=${_zyr_include_layers_stamp} -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS ${CMAKE_CURRENT_LIST_FILE} ${_zyr_include_layers_table} ${_zyr_layers_files}
  COMMENT "Checking the includes against the layers"
  VERBATIM)
add_custom_target(include_layers ALL DEPENDS ${_zyr_include_layers_stamp})
