# Glowfield's own Windows and web builds take SDL2 and SDL2_mixer from the
# cache folders that `scripts/build.sh windows` (or `web`) cross-builds them
# into, unless SDL2_DIR (SDL2_mixer_DIR) names one. Only this project looks there: a program built on the framework
# gets the SDL2 that its package carries, whatever this machine has cached.
if(NOT GLOWFIELD_IS_TOP_LEVEL
   OR NOT (EMSCRIPTEN OR (CMAKE_SYSTEM_NAME STREQUAL "Windows" AND MINGW)))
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
foreach(package SDL2 SDL2_mixer)
  if(${package}_DIR)
    continue()
  endif()
  if(DEFINED ENV{${package}_DIR})
    set(${package}_DIR "$ENV{${package}_DIR}" CACHE PATH "${package}'s CMake package folder")
    continue()
  endif()
  string(TOLOWER "${package}" folder)
  set(glowfield_package_dir "${glowfield_cache}/${folder}-${glowfield_triple}/lib/cmake/${package}")
  if(EXISTS "${glowfield_package_dir}/${package}Config.cmake")
    set(${package}_DIR "${glowfield_package_dir}" CACHE PATH "${package}'s CMake package folder")
  endif()
endforeach()
