# SPDX-License-Identifier: MIT
# Cross build for 64-bit ARM (aarch64) with Debian's cross compiler; the results run on the
# build host under qemu's user-mode emulation. Only the portable kernels are built there.
#   sh tools/setup-debian.sh g++-aarch64-linux-gnu qemu-user googletest
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries and headers of the target only; programs (qemu, gzip) from the host. The
# host's GoogleTest package is of no use here, so the tests build GoogleTest from source.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No binfmt registration to rely on: CTest runs every test binary through qemu, with -L
# pointing it at the target's loader and libraries. A -D on the command line wins.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR "qemu-aarch64;-L;/usr/aarch64-linux-gnu"
    CACHE STRING "Runs aarch64 programs on the build host")
endif()
