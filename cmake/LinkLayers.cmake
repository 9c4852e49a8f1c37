# The link direction of a stack of static libraries, kept by the build.
#
# zyr_link_layers(NAME...)
# Each NAME is a layer whose objects are the static library NAME_archive,
# the bottom layer first. For each layer it
# - adds NAME, an interface library of the layer's archive whole: a program
#   that links NAME keeps every object file of it, also one that nothing
#   else refers to;
# - links NAME_archive to NAME of the layer below it, so that what links a
#   layer links those below it too, each whole, top down;
# - adds NAME_link_check to the default build: an empty program linking the
#   layer's archive whole and those below it the ordinary way. A symbol
#   that only a layer above defines is then an undefined reference, and the
#   build fails naming the symbol and the object file that uses it. The
#   program is never run: it is linked without debug sections and then left
#   as an empty file, which keeps it up to date and takes no disk.

cmake_minimum_required(VERSION 3.25)

function(zyr_link_layers)
  set(_main ${CMAKE_CURRENT_BINARY_DIR}/LinkCheckMain.cpp)
  file(CONFIGURE OUTPUT ${_main} CONTENT "int main() { return 0; }\n")
  set(_below_archives)
  set(_below "")
  foreach(_name IN LISTS ARGN)
    get_target_property(_type ${_name}_archive TYPE)
    if(NOT _type STREQUAL "STATIC_LIBRARY")
      message(FATAL_ERROR "zyr_link_layers: ${_name}_archive is not a static library")
    endif()
    if(_below)
      target_link_libraries(${_name}_archive PUBLIC ${_below})
    endif()
    add_library(${_name} INTERFACE)
    target_link_libraries(${_name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${_name}_archive>")

    add_executable(${_name}_link_check ${_main})
    target_link_libraries(${_name}_link_check PRIVATE ${_name})
    if(_below_archives)
      list(JOIN _below_archives "," _ordinary)
      set_property(TARGET ${_name}_link_check PROPERTY LINK_LIBRARY_OVERRIDE "DEFAULT,${_ordinary}")
    endif()
    target_link_options(${_name}_link_check PRIVATE -Wl,-S)
    add_custom_command(TARGET ${_name}_link_check POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E rm $<TARGET_FILE:${_name}_link_check>
      COMMAND ${CMAKE_COMMAND} -E touch $<TARGET_FILE:${_name}_link_check>
      VERBATIM)

    list(APPEND _below_archives ${_name}_archive)
    set(_below ${_name})
  endforeach()
endfunction()
