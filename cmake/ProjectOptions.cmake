# Compiler settings shared by every target of the project.
add_library(zyr_project_options INTERFACE)
target_include_directories(zyr_project_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(zyr_project_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Wunused -Woverloaded-virtual -Wconversion -Wsign-conversion
  -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
# __FILE__ (in the stack's log lines) names a source relative to the
# repository root, whoever built it where; debug information keeps the full
# paths. MSVC has no such option: its builds trim the prefix with
# /d1trimfile:<source dir>\ when they are added.
target_compile_options(zyr_project_options INTERFACE -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
if(MINGW)
  # printf and its kin of the C99 standard (%zu, %lld) rather than the old
  # system runtime's; gmtime_r and localtime_r; the system headers of
  # Windows 10 without their rarely used parts and the min and max macros.
  target_compile_definitions(zyr_project_options INTERFACE
    __USE_MINGW_ANSI_STDIO=1 _POSIX_THREAD_SAFE_FUNCTIONS=200112L WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)
  # GCC 12 reports these inside libstdc++'s own string and optional code at
  # -O3 where no such overflow, overlap or null pointer can occur.
  target_compile_options(zyr_project_options INTERFACE -Wno-stringop-overflow -Wno-array-bounds
    -Wno-restrict -Wno-null-dereference)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12's straight-line vectorizer stores both vtable pointers of a value
  # (ICodable and IRenderable) with one vector store, which its
  # devirtualization does not see: a virtual call on a value just copied
  # inline (a Clone compared at once) became a call of a pure virtual
  # function at -O2 and -O3. Unoptimised builds do not vectorize.
  target_compile_options(zyr_project_options INTERFACE $<$<NOT:$<CONFIG:Debug>>:-fno-tree-slp-vectorize>)
endif()
if(NOT MINGW)
  # Debug information compressed and relative relocations packed (glibc 2.36
  # and later): every test program links the whole stack, and a sanitizer
  # build's copies of it would otherwise take some 20 GB on disk.
  include(CheckCXXCompilerFlag)
  include(CheckLinkerFlag)
  check_cxx_compiler_flag(-gz ZYR_HAS_GZ)
  check_linker_flag(CXX -Wl,-z,pack-relative-relocs ZYR_HAS_PACKED_RELOCS)
  if(ZYR_HAS_GZ)
    target_compile_options(zyr_project_options INTERFACE -gz)
    target_link_options(zyr_project_options INTERFACE -gz)
  endif()
  if(ZYR_HAS_PACKED_RELOCS)
    target_link_options(zyr_project_options INTERFACE -Wl,-z,pack-relative-relocs)
  endif()
endif()
if(WARNINGS_AS_ERRORS)
  target_compile_options(zyr_project_options INTERFACE -Werror)
endif()
if(SANITIZE)
  target_compile_options(zyr_project_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(zyr_project_options INTERFACE -fsanitize=address,undefined)
endif()
if(SANITIZE_THREADS)
  target_compile_options(zyr_project_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(zyr_project_options INTERFACE -fsanitize=thread)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # ThreadSanitizer does not model std::atomic_thread_fence, and GCC warns
    # at each. The I/O threads' fences order their rings' full flags against
    # their indices for the wake-ups alone; what the rings hand over, the
    # indices' release and acquire order, which it does see.
    target_compile_options(zyr_project_options INTERFACE -Wno-tsan)
  endif()
endif()
if(FUZZ)
  # Coverage for libFuzzer in every library; the harnesses link the fuzzer itself.
  target_compile_options(zyr_project_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(zyr_project_options INTERFACE -fsanitize=address,undefined)
endif()

# The standard headers most sources include. Each library compiles them once
# into a precompiled header instead of parsing them in every source file.
set(ZYR_STD_PCH <algorithm> <array> <cstddef> <cstdint> <cstdio> <cstring>
  <memory> <new> <string> <string_view> <vector>)

# zyr_library(NAME DIR... [EXCLUDE regex...])
# A static library of every .cpp below the DIRs (recursively); new files are
# picked up at the next build without touching a CMakeLists. Folders that have
# no sources yet give an interface library, so dependants link all the same.
function(zyr_library NAME)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  set(_srcs)
  foreach(_dir IN LISTS ARG_UNPARSED_ARGUMENTS)
    file(GLOB_RECURSE _dir_srcs CONFIGURE_DEPENDS ${_dir}/*.cpp)
    list(APPEND _srcs ${_dir_srcs})
  endforeach()
  foreach(_re IN LISTS ARG_EXCLUDE)
    list(FILTER _srcs EXCLUDE REGEX "${_re}")
  endforeach()
  if(_srcs)
    add_library(${NAME} STATIC ${_srcs})
    target_link_libraries(${NAME} PUBLIC zyr_project_options)
    target_precompile_headers(${NAME} PRIVATE ${ZYR_STD_PCH})
  else()
    add_library(${NAME} INTERFACE)
    target_link_libraries(${NAME} INTERFACE zyr_project_options)
  endif()
endfunction()

# Links DEPS to NAME whatever kind of library zyr_library made.
function(zyr_link NAME)
  get_target_property(_type ${NAME} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${NAME} INTERFACE ${ARGN})
  else()
    target_link_libraries(${NAME} PUBLIC ${ARGN})
  endif()
endfunction()
