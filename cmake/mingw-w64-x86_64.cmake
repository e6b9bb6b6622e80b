# Cross build of the Windows program (kettrow.exe: the check and the
# language server, no window) with Debian's mingw-w64, POSIX threads flavour:
# std::thread needs it. Tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KETTROW_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KETTROW_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KETTROW_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KETTROW_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KETTROW_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Nothing to install beside the program: the C++ runtime, winpthreads and
# the C runtime's glue are linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# The tests run the programs under Wine's 64-bit loader, in the test run's
# own Wine prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/windows/wine.sh)
