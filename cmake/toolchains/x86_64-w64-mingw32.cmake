# 64-bit Windows with Debian's MinGW-w64 cross compiler, in its POSIX-thread
# variant (with Win32 threads GCC 12's library has no std::thread or
# std::mutex). Programs link statically, so they need no DLL from the toolchain
# at run time, and the test programs run under Wine in a private prefix inside
# the build tree.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian keeps the 64-bit loader out of PATH, in /usr/lib/wine.
find_program(OHMVIST_WINE64 wine64 PATHS /usr/lib/wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/wine-run ${OHMVIST_WINE64} ${CMAKE_BINARY_DIR}/wine-prefix)
# Creating the prefix takes several seconds; the tests start it first, as a
# fixture of its own, and stop its server when they are done.
set(OHMVIST_EMULATOR_SETUP ${CMAKE_CROSSCOMPILING_EMULATOR} --start)
set(OHMVIST_EMULATOR_CLEANUP ${CMAKE_CROSSCOMPILING_EMULATOR} --stop)
