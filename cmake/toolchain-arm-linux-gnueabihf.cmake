# Cross build for 32-bit ARM Linux with hardware floating point (Raspberry Pi OS 32-bit) with
# Debian's cross compiler and the armhf multiarch libraries; the built programs and tests run
# under qemu-user.
set(KORVANIX_CROSS_TRIPLET arm-linux-gnueabihf)
set(KORVANIX_CROSS_QEMU qemu-arm-static)
set(CMAKE_SYSTEM_PROCESSOR arm)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
