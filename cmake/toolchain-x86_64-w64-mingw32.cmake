# Cross build for 64-bit Windows with Debian's mingw-w64 (posix thread model). The programs are
# linked statically, so each .exe runs without any DLL of the compiler's. When wine64 is there,
# ctest runs the test programs through it, in a wine prefix of the build's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(korvanix_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${korvanix_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${korvanix_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${korvanix_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${korvanix_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(KORVANIX_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(KORVANIX_WINE64)
  # WINEDEBUG=-all keeps wine's own messages out of what the tests read.
  set(CMAKE_CROSSCOMPILING_EMULATOR
      env WINEDEBUG=-all WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix ${KORVANIX_WINE64})
endif()
