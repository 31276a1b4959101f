# Cross-compiling for 64-bit Windows with MinGW-w64 (as packaged by Debian,
# Ubuntu, Fedora and others):
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# or simply `cmake --preset windows`.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(GLOWFIELD_MINGW_TRIPLE x86_64-w64-mingw32 CACHE STRING "Prefix of the MinGW-w64 tools")
# The compilers with the posix thread model where there is a choice (Debian,
# Ubuntu): the C++ library of the win32 model has no std::mutex or
# std::thread, which GoogleTest needs. Programs link its thread library
# statically (see GlowfieldWindows.cmake).
find_program(GLOWFIELD_MINGW_CC NAMES ${GLOWFIELD_MINGW_TRIPLE}-gcc-posix ${GLOWFIELD_MINGW_TRIPLE}-gcc)
find_program(GLOWFIELD_MINGW_CXX NAMES ${GLOWFIELD_MINGW_TRIPLE}-g++-posix ${GLOWFIELD_MINGW_TRIPLE}-g++)
set(CMAKE_C_COMPILER ${GLOWFIELD_MINGW_CC})
set(CMAKE_CXX_COMPILER ${GLOWFIELD_MINGW_CXX})
set(CMAKE_RC_COMPILER ${GLOWFIELD_MINGW_TRIPLE}-windres)

# Libraries and packages come from the target's sysroot (Debian's and
# Ubuntu's, or Fedora's), never from the host; programs (code generators, the
# emulator) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${GLOWFIELD_MINGW_TRIPLE} /usr/${GLOWFIELD_MINGW_TRIPLE}/sys-root/mingw)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# SDL2 cross-built by `scripts/build.sh windows` lives in a cache folder outside
# the sysroot. Its package folder is named directly, since the search paths of
# the sysroot-only package mode would be re-rooted.
if(NOT SDL2_DIR AND NOT DEFINED ENV{SDL2_DIR})
  if(DEFINED ENV{GLOWFIELD_CACHE})
    set(_glowfield_cache "$ENV{GLOWFIELD_CACHE}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(_glowfield_cache "$ENV{XDG_CACHE_HOME}/glowfield")
  else()
    set(_glowfield_cache "$ENV{HOME}/.cache/glowfield")
  endif()
  set(_glowfield_sdl2 "${_glowfield_cache}/sdl2-${GLOWFIELD_MINGW_TRIPLE}/lib/cmake/SDL2")
  if(EXISTS "${_glowfield_sdl2}/SDL2Config.cmake")
    set(SDL2_DIR "${_glowfield_sdl2}" CACHE PATH "SDL2's CMake package folder")
  endif()
elseif(NOT SDL2_DIR)
  set(SDL2_DIR "$ENV{SDL2_DIR}" CACHE PATH "SDL2's CMake package folder")
endif()

# Tests run under Wine when it is there.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(GLOWFIELD_WINE NAMES wine wine64)
  if(GLOWFIELD_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${GLOWFIELD_WINE}")
  endif()
endif()
