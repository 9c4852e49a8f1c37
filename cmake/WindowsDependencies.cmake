# The hub's dependencies in a Windows cross build: OpenSSL, libwebsockets and
# zlib from the prefix scripts/windows-deps.sh builds (once, outside the
# checkout; the script is run here when ZYR_WINDOWS_DEPS is not given), and
# nlohmann's header-only JSON parser from the build machine's headers.
set(ZYR_WINDOWS_DEPS "" CACHE PATH "Prefix of the cross-built dependencies (scripts/windows-deps.sh)")
if(NOT ZYR_WINDOWS_DEPS OR NOT EXISTS ${ZYR_WINDOWS_DEPS}/.complete)
  execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/windows-deps.sh
    OUTPUT_VARIABLE _deps_output RESULT_VARIABLE _deps_result)
  if(NOT _deps_result EQUAL 0)
    message(FATAL_ERROR "scripts/windows-deps.sh could not build the Windows dependencies")
  endif()
  string(STRIP "${_deps_output}" _deps_output)
  string(REGEX REPLACE ".*\n" "" _deps_prefix "${_deps_output}")
  set(ZYR_WINDOWS_DEPS ${_deps_prefix} CACHE PATH "Prefix of the cross-built dependencies (scripts/windows-deps.sh)" FORCE)
endif()
# A build folder that found its libraries in another prefix finds them again
# in this one.
if(DEFINED ZYR_WINDOWS_DEPS_FOUND_IN AND NOT ZYR_WINDOWS_DEPS_FOUND_IN STREQUAL ZYR_WINDOWS_DEPS)
  foreach(_found LIB_EAY SSL_EAY OPENSSL_INCLUDE_DIR OPENSSL_CRYPTO_LIBRARY OPENSSL_SSL_LIBRARY ZLIB_INCLUDE_DIR
                 ZLIB_LIBRARY_RELEASE ZLIB_LIBRARY_DEBUG ZYR_LWS_INCLUDE_DIR ZYR_LWS_LIBRARY)
    unset(${_found} CACHE)
  endforeach()
endif()
set(ZYR_WINDOWS_DEPS_FOUND_IN ${ZYR_WINDOWS_DEPS} CACHE INTERNAL "The prefix the libraries were found in")
list(PREPEND CMAKE_FIND_ROOT_PATH ${ZYR_WINDOWS_DEPS})
set(OPENSSL_USE_STATIC_LIBS ON)
set(OPENSSL_ROOT_DIR ${ZYR_WINDOWS_DEPS})
set(ZLIB_USE_STATIC_LIBS ON)

find_package(OpenSSL 3 REQUIRED)
find_package(ZLIB REQUIRED)
# A static OpenSSL needs the system's sockets, certificate store and random
# numbers.
set_property(TARGET OpenSSL::Crypto APPEND PROPERTY INTERFACE_LINK_LIBRARIES ws2_32 crypt32 bcrypt)

find_path(ZYR_LWS_INCLUDE_DIR libwebsockets.h REQUIRED)
find_library(ZYR_LWS_LIBRARY NAMES websockets_static websockets REQUIRED)
add_library(ZyrDeps::websockets STATIC IMPORTED)
set_target_properties(ZyrDeps::websockets PROPERTIES
  IMPORTED_LOCATION ${ZYR_LWS_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${ZYR_LWS_INCLUDE_DIR}
  INTERFACE_LINK_LIBRARIES "OpenSSL::SSL;OpenSSL::Crypto;ws2_32;userenv;psapi;iphlpapi")

# Only nlohmann's headers are copied, so that no other header of the build
# machine is on the include path.
if(NOT EXISTS /usr/include/nlohmann/json.hpp)
  message(FATAL_ERROR "nlohmann's JSON headers are missing (package nlohmann-json3-dev)")
endif()
file(COPY /usr/include/nlohmann DESTINATION ${PROJECT_BINARY_DIR}/nlohmann-json/include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${PROJECT_BINARY_DIR}/nlohmann-json/include)
