# 64-bit Arm Linux with Debian's cross compiler, against the arm64 libraries
# that dpkg installs beside the amd64 ones (multiarch: /usr/lib/aarch64-linux-gnu,
# put there by `scripts/install-deps --arm64`). Programs that run during the
# build and the tests run under qemu's user-mode emulator, so neither needs
# an Arm machine.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries, headers and CMake packages come from the multiarch tree (CMake
# looks in lib/aarch64-linux-gnu, the compiler's library architecture) or the
# cross compiler's own; programs come from the build machine.
set(CMAKE_FIND_ROOT_PATH / /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt: the arm64 libraries and their CMake files, with the tools that run at
# build time (moc and the rest) from the amd64 Qt.
set(Qt6_DIR /usr/lib/aarch64-linux-gnu/cmake/Qt6 CACHE PATH "The arm64 Qt's CMake package")
set(QT_HOST_PATH /usr CACHE PATH "Where the build machine's Qt tools live")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "The build machine's Qt CMake packages")

# The emulator sees the machine's own root, so an arm64 program loads the
# dynamic loader, the C library and Qt from the same multiarch packages.
find_program(OHMVIST_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${OHMVIST_QEMU_AARCH64} -L /)
