# Cross build for 64-bit ARM Linux (Raspberry Pi OS 64-bit and the like) with Debian's cross
# compiler and the arm64 multiarch libraries; the built programs and tests run under qemu-user.
set(KORVANIX_CROSS_TRIPLET aarch64-linux-gnu)
set(KORVANIX_CROSS_QEMU qemu-aarch64-static)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
