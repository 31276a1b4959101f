# Glowfield's own Windows and web builds take SDL2 from the cache folder that
# `scripts/build.sh windows` (or `web`) cross-builds it into, unless SDL2_DIR
# names one. Only this project looks there: a program built on the framework
# gets the SDL2 that its package carries, whatever this machine has cached.
if(NOT GLOWFIELD_IS_TOP_LEVEL OR SDL2_DIR
   OR NOT (EMSCRIPTEN OR (CMAKE_SYSTEM_NAME STREQUAL "Windows" AND MINGW)))
  return()
endif()
if(DEFINED ENV{SDL2_DIR})
  set(SDL2_DIR "$ENV{SDL2_DIR}" CACHE PATH "SDL2's CMake package folder")
  return()
endif()
if(DEFINED ENV{GLOWFIELD_CACHE})
  set(glowfield_cache "$ENV{GLOWFIELD_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(glowfield_cache "$ENV{XDG_CACHE_HOME}/glowfield")
else()
  set(glowfield_cache "$ENV{HOME}/.cache/glowfield")
endif()
# The package folder is named directly: the sysroot-only package search of
# the toolchain file would move any search path under the sysroot.
set(glowfield_triple x86_64-w64-mingw32)
if(EMSCRIPTEN)
  set(glowfield_triple emscripten)
elseif(GLOWFIELD_MINGW_TRIPLE)
  set(glowfield_triple "${GLOWFIELD_MINGW_TRIPLE}")
endif()
set(glowfield_sdl2 "${glowfield_cache}/sdl2-${glowfield_triple}/lib/cmake/SDL2")
if(EXISTS "${glowfield_sdl2}/SDL2Config.cmake")
  set(SDL2_DIR "${glowfield_sdl2}" CACHE PATH "SDL2's CMake package folder")
endif()
