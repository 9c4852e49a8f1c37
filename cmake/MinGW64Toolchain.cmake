# Cross-compiles for Windows x86-64 with Debian's mingw-w64 g++ of the posix
# thread model (packages g++-mingw-w64-x86-64-posix). The programs link the
# C and C++ runtimes and winpthread statically, so an .exe needs no DLL beside
# it, and run on the build machine under wine (package wine64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_zyr_mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_zyr_mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_zyr_mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_zyr_mingw_triple}-windres)

# Libraries, headers and packages come from the target's tree only; programs
# run during the build are the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${_zyr_mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Programs of the build (the tests) run under wine through cmake/wine-run.sh,
# in a wine prefix of the build folder. Debian installs the 64-bit loader
# outside PATH unless the wine package (which also wants the 32-bit one) is
# there.
find_program(ZYR_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(ZYR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${ZYR_WINE} ${CMAKE_BINARY_DIR}/wine)
endif()
