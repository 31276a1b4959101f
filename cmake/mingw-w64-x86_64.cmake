# Building for 64-bit Windows with MinGW-w64: cross-compiling on Linux
# (Debian's and Ubuntu's g++-mingw-w64-x86-64, Fedora's mingw64-gcc-c++), or
# in MSYS2's MINGW64 shell on Windows:
#   cmake -S <project> -B build -DCMAKE_TOOLCHAIN_FILE=<this file> -DCMAKE_PREFIX_PATH=<prefixes>
# Glowfield's own build uses it through `cmake --preset windows`; the Windows
# zip ships it in sdk/ for programs built on the framework there.
#
# Packages and libraries come from the compiler's own sysroot and from the
# prefixes in CMAKE_PREFIX_PATH, never from the host's folders.
#
# Cache variables:
#   GLOWFIELD_MINGW_CXX     the C++ compiler, when the default is not it
#                           (e.g. -DGLOWFIELD_MINGW_CXX=g++)
#   GLOWFIELD_MINGW_CC      the C compiler, likewise
#   GLOWFIELD_MINGW_TRIPLE  prefix of the tools (default x86_64-w64-mingw32)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# try_compile projects read this file again: they get the same compilers.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GLOWFIELD_MINGW_TRIPLE GLOWFIELD_MINGW_CC
     GLOWFIELD_MINGW_CXX)

set(GLOWFIELD_MINGW_TRIPLE x86_64-w64-mingw32 CACHE STRING "Prefix of the MinGW-w64 tools")
set(_glowfield_triple "${GLOWFIELD_MINGW_TRIPLE}")
# The compilers with the posix thread model where there is a choice (Debian,
# Ubuntu): the C++ library of the win32 model has no std::mutex or
# std::thread. MSYS2's compilers have that model already, under both names.
set(_glowfield_cc_names ${_glowfield_triple}-gcc-posix ${_glowfield_triple}-gcc)
set(_glowfield_cxx_names ${_glowfield_triple}-g++-posix ${_glowfield_triple}-g++)
set(_glowfield_rc_names ${_glowfield_triple}-windres)
if(CMAKE_HOST_WIN32)
  list(APPEND _glowfield_cc_names gcc)
  list(APPEND _glowfield_cxx_names g++)
  list(APPEND _glowfield_rc_names windres)
endif()
find_program(GLOWFIELD_MINGW_CC NAMES ${_glowfield_cc_names} DOC "MinGW-w64 C compiler")
find_program(GLOWFIELD_MINGW_CXX NAMES ${_glowfield_cxx_names} DOC "MinGW-w64 C++ compiler")
find_program(GLOWFIELD_MINGW_RC NAMES ${_glowfield_rc_names} DOC "MinGW-w64 resource compiler")
if(NOT GLOWFIELD_MINGW_CXX)
  message(FATAL_ERROR "No MinGW-w64 C++ compiler (${_glowfield_cxx_names}) on the PATH: install "
                      "it (Debian, Ubuntu: g++-mingw-w64-x86-64) or name it with "
                      "-DGLOWFIELD_MINGW_CXX=<compiler>")
endif()
set(CMAKE_CXX_COMPILER "${GLOWFIELD_MINGW_CXX}")
if(GLOWFIELD_MINGW_CC)
  set(CMAKE_C_COMPILER "${GLOWFIELD_MINGW_CC}")
endif()
if(GLOWFIELD_MINGW_RC)
  set(CMAKE_RC_COMPILER "${GLOWFIELD_MINGW_RC}")
endif()

# The target's sysroot: Debian's and Ubuntu's, Fedora's, or, in MSYS2, the
# folder the compiler sits in (C:/msys64/mingw64).
set(CMAKE_FIND_ROOT_PATH /usr/${_glowfield_triple} /usr/${_glowfield_triple}/sys-root/mingw)
if(CMAKE_HOST_WIN32)
  set(_glowfield_cxx_path "${GLOWFIELD_MINGW_CXX}")
  if(NOT IS_ABSOLUTE "${_glowfield_cxx_path}")
    find_program(GLOWFIELD_MINGW_CXX_PATH NAMES "${GLOWFIELD_MINGW_CXX}")
    set(_glowfield_cxx_path "${GLOWFIELD_MINGW_CXX_PATH}")
  endif()
  if(_glowfield_cxx_path)
    get_filename_component(_glowfield_bin "${_glowfield_cxx_path}" DIRECTORY)
    get_filename_component(_glowfield_sysroot "${_glowfield_bin}" DIRECTORY)
    list(APPEND CMAKE_FIND_ROOT_PATH "${_glowfield_sysroot}")
  endif()
endif()
# The prefixes the user names are roots of their own: a prefix that lies
# inside a root is searched as it is, not moved under the sysroot.
file(TO_CMAKE_PATH "$ENV{CMAKE_PREFIX_PATH}" _glowfield_env_prefixes)
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH} ${_glowfield_env_prefixes})
# Programs (code generators, the emulator) come from the host.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Cross-built programs run under Wine when it is there, so try_run, CTest
# and GoogleTest's discovery can run them in place.
if(NOT CMAKE_HOST_WIN32 AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(GLOWFIELD_WINE NAMES wine wine64)
  if(GLOWFIELD_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${GLOWFIELD_WINE}")
  endif()
endif()
