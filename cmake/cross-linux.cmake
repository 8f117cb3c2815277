# What the Linux cross toolchain files share: Debian's cross compiler for KORVANIX_CROSS_TRIPLET,
# libraries from the multiarch folders (/usr/lib/TRIPLET, /usr/include/TRIPLET), and qemu-user as
# the emulator through which ctest runs every test program.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${KORVANIX_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${KORVANIX_CROSS_TRIPLET})

# Only the target's own libraries and packages are found; programs (tmux, sh) come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${KORVANIX_CROSS_TRIPLET} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The target's loader and run-time libraries are the multiarch packages (libc6:ARCH,
# libstdc++6:ARCH), found where the target expects them. No -L prefix: qemu would then show the
# cross sysroot in place of the real root directory, and "/" would list the wrong folder.
set(CMAKE_CROSSCOMPILING_EMULATOR ${KORVANIX_CROSS_QEMU})
