# Cross-compiling for 64-bit ARM Linux with Debian's cross compiler and the
# arm64 libraries of multiarch (libsdl2-dev:arm64 and others):
#   cmake -S . -B build/arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
# or simply `cmake --preset arm64` (`scripts/deps.sh arm64` installs it all).
# The arm64 tarball carries it beside its CMake package, for programs of
# one's own built against the tarball:
#   cmake -S <game> -B build -DCMAKE_TOOLCHAIN_FILE=<tarball>/lib/aarch64-linux-gnu/cmake/Glowfield/aarch64-linux-gnu.cmake
#         -DCMAKE_PREFIX_PATH=<tarball>
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(GLOWFIELD_AARCH64_TRIPLE aarch64-linux-gnu CACHE STRING "Prefix of the aarch64 tools")
set(CMAKE_C_COMPILER ${GLOWFIELD_AARCH64_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${GLOWFIELD_AARCH64_TRIPLE}-g++)

# Multiarch keeps the target's libraries and packages in /usr/lib/<triple>
# beside the host's: this makes find_package() and find_library() look there
# (and in /usr/include/<triple>) rather than in the host's folders. A
# CMAKE_FIND_ROOT_PATH would not do, since it is put in front of /usr/lib.
set(CMAKE_LIBRARY_ARCHITECTURE ${GLOWFIELD_AARCH64_TRIPLE})
# pkg-config, where a package uses it, reads the target's .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${GLOWFIELD_AARCH64_TRIPLE}/pkgconfig:/usr/share/pkgconfig")

# Cross-built programs run under user-mode QEMU when it is there, so CTest
# and GoogleTest's discovery can run the tests in place.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(GLOWFIELD_QEMU_AARCH64 NAMES qemu-aarch64 qemu-aarch64-static)
  if(GLOWFIELD_QEMU_AARCH64)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${GLOWFIELD_QEMU_AARCH64}")
  endif()
endif()
