# Install rules, the CMake package others find with
# find_package(Glowfield CONFIG), and the releases CPack packs: on Linux a
# tarball of everything and two Debian packages, the Windows zip, the web zip.
#
# Components: runtime (the programs, README, licence) and dev (headers,
# static libraries, CMake package). A plain `cmake --install` installs both.

include(CMakePackageConfigHelpers)

set(GLOWFIELD_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/Glowfield" CACHE STRING
    "Where the CMake package goes, relative to the prefix")
if(EMSCRIPTEN AND GLOWFIELD_IS_TOP_LEVEL)
  # Inside the web zip's sdk/, wherever an older configure had it.
  set(GLOWFIELD_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/Glowfield")
endif()
set(glowfield_docdir "${CMAKE_INSTALL_DATAROOTDIR}/doc/glowfield")

# A cross build for Windows installs a self-contained kit (the Windows zip's
# sdk/): SDL2's development files, the toolchain file and the starter beside
# the framework. A native MinGW install (MSYS2) has SDL2 of its own already.
set(glowfield_sdk_default OFF)
if(MINGW AND CMAKE_CROSSCOMPILING)
  set(glowfield_sdk_default ON)
endif()
option(GLOWFIELD_WINDOWS_SDK
  "Install SDL2's development files, the MinGW-w64 toolchain file and the starter with the framework"
  ${glowfield_sdk_default})
# The web build installs the same kind of kit, the web zip's sdk/: SDL2 built
# for Emscripten, the page template and glowfield_add_web_page, the starter.
set(glowfield_sdk_default OFF)
if(EMSCRIPTEN AND GLOWFIELD_IS_TOP_LEVEL)
  set(glowfield_sdk_default ON)
endif()
option(GLOWFIELD_WEB_SDK
  "Install SDL2's development files, the page template and the starter with the framework"
  ${glowfield_sdk_default})
# A package that carries its SDL2 takes that one (GlowfieldConfig.cmake).
set(GLOWFIELD_SDL2_BESIDE OFF)
if(GLOWFIELD_WINDOWS_SDK OR GLOWFIELD_WEB_SDK)
  set(GLOWFIELD_SDL2_BESIDE ON)
endif()
# The Emscripten releases a web package works with: its libraries are LLVM
# object files and Emscripten's system libraries and JavaScript runtime
# change between releases, so by default only the one it was built with.
set(GLOWFIELD_WEB_EMSCRIPTEN_OLDEST "${EMSCRIPTEN_VERSION}" CACHE STRING
    "The oldest Emscripten the web package accepts")
set(GLOWFIELD_WEB_EMSCRIPTEN_NEWEST "${EMSCRIPTEN_VERSION}" CACHE STRING
    "The newest Emscripten the web package accepts")

# --- the framework --------------------------------------------------------------
install(TARGETS glowfield_files glowfield_platform glowfield_geometry glowfield_image glowfield_draw
                glowfield_audio
                glowfield_framework glowfield_main
  EXPORT GlowfieldTargets
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT dev)
install(DIRECTORY include/glowfield DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}" COMPONENT dev
  FILES_MATCHING PATTERN "*.h")
install(EXPORT GlowfieldTargets NAMESPACE Glowfield::
  DESTINATION "${GLOWFIELD_INSTALL_CMAKEDIR}" COMPONENT dev)

# Compatibility: while the major version is 0, only releases of the same
# minor version are compatible (0.1.x with each other, not with 0.2); from
# 1.0 on, releases of the same major version.
if(PROJECT_VERSION_MAJOR EQUAL 0)
  set(glowfield_compatibility SameMinorVersion)
else()
  set(glowfield_compatibility SameMajorVersion)
endif()
configure_package_config_file(cmake/GlowfieldConfig.cmake.in
  "${PROJECT_BINARY_DIR}/GlowfieldConfig.cmake"
  INSTALL_DESTINATION "${GLOWFIELD_INSTALL_CMAKEDIR}")
# The web package is for WebAssembly builds alone; GlowfieldConfig.cmake says
# so to a build of another kind, which the version file's size check would
# otherwise turn away with no word on why.
set(glowfield_arch_independent "")
if(GLOWFIELD_WEB_SDK)
  set(glowfield_arch_independent ARCH_INDEPENDENT)
endif()
write_basic_package_version_file("${PROJECT_BINARY_DIR}/GlowfieldConfigVersion.cmake"
  COMPATIBILITY ${glowfield_compatibility} ${glowfield_arch_independent})
install(FILES "${PROJECT_BINARY_DIR}/GlowfieldConfig.cmake"
              "${PROJECT_BINARY_DIR}/GlowfieldConfigVersion.cmake"
              cmake/GlowfieldWebPage.cmake
              cmake/GlowfieldReplay.cmake
  DESTINATION "${GLOWFIELD_INSTALL_CMAKEDIR}" COMPONENT dev)
if(EMSCRIPTEN)
  install(FILES platform/web/page.html.in DESTINATION "${GLOWFIELD_INSTALL_CMAKEDIR}" COMPONENT dev)
endif()

# pkg-config, for builds without CMake:
#   g++ main.cpp $(pkg-config --cflags --libs glowfield)
# The file finds the prefix from where it lies, so the tarball unpacked
# anywhere works as the packages in /usr do. SDL2 comes through Requires,
# with its entry library where it has one.
if(NOT WIN32 AND NOT EMSCRIPTEN)
  set(glowfield_pkgconfigdir "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
  file(RELATIVE_PATH glowfield_pc_to_prefix "/prefix/${glowfield_pkgconfigdir}" "/prefix")
  string(REGEX REPLACE "/$" "" glowfield_pc_to_prefix "${glowfield_pc_to_prefix}")
  foreach(dir includedir libdir)
    string(TOUPPER "${dir}" dir_var)
    set(glowfield_pc_${dir} "${CMAKE_INSTALL_${dir_var}}")
    if(NOT IS_ABSOLUTE "${glowfield_pc_${dir}}")
      set(glowfield_pc_${dir} "\${prefix}/${glowfield_pc_${dir}}")
    endif()
  endforeach()
  configure_file(cmake/glowfield.pc.in "${PROJECT_BINARY_DIR}/glowfield.pc" @ONLY)
  install(FILES "${PROJECT_BINARY_DIR}/glowfield.pc" DESTINATION "${glowfield_pkgconfigdir}"
    COMPONENT dev)
endif()

# SDL2_mixer's development files in a kit, from its own install prefix (its
# CMake package in <prefix>/lib/cmake/SDL2_mixer), after checking that they
# and the library files given (lib/... installed, bin/... only checked) are
# all there; `need` opens the error that names a missing one.
function(glowfield_kit_mixer need)
  get_filename_component(prefix "${SDL2_mixer_DIR}/../../.." ABSOLUTE)
  foreach(f include/SDL2/SDL_mixer.h ${ARGN} lib/cmake/SDL2_mixer/SDL2_mixerConfig.cmake)
    if(NOT EXISTS "${prefix}/${f}")
      message(FATAL_ERROR "${need}: ${prefix} has no ${f}")
    endif()
  endforeach()
  install(FILES "${prefix}/include/SDL2/SDL_mixer.h"
    DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/SDL2" COMPONENT dev)
  foreach(f ${ARGN})
    if(f MATCHES "^lib/")
      install(FILES "${prefix}/${f}" DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT dev)
    endif()
  endforeach()
  install(DIRECTORY "${prefix}/lib/cmake/SDL2_mixer"
    DESTINATION "${CMAKE_INSTALL_LIBDIR}/cmake" COMPONENT dev)
  if(EXISTS "${prefix}/share/licenses/SDL2_mixer")
    install(DIRECTORY "${prefix}/share/licenses/SDL2_mixer"
      DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/licenses" COMPONENT dev)
  endif()
endfunction()

# --- the Windows kit ---------------------------------------------------------------
# A cross build for Windows installs a self-contained kit, the zip's sdk/
# (see GlowfieldTargets.cmake for its folders): SDL2's development files, the
# toolchain file and the starter beside the framework. With the zip unpacked
# as <zip>, a program is configured with
#   -DCMAKE_TOOLCHAIN_FILE=<zip>/sdk/mingw-w64-x86_64.cmake -DCMAKE_PREFIX_PATH=<zip>/sdk
# A native MinGW install (MSYS2) has SDL2 of its own already.
if(GLOWFIELD_WINDOWS_SDK)
  # SDL2 as it was found, from its own install prefix (its CMake package in
  # <prefix>/lib/cmake/SDL2).
  get_filename_component(glowfield_sdl2_prefix "${SDL2_DIR}/../../.." ABSOLUTE)
  foreach(f include/SDL2/SDL.h lib/libSDL2.dll.a lib/libSDL2main.a bin/SDL2.dll
            lib/cmake/SDL2/SDL2Config.cmake share/licenses/SDL2)
    if(NOT EXISTS "${glowfield_sdl2_prefix}/${f}")
      message(FATAL_ERROR "GLOWFIELD_WINDOWS_SDK needs a shared SDL2 built and installed with "
                          "its CMake package: ${glowfield_sdl2_prefix} has no ${f}")
    endif()
  endforeach()
  install(DIRECTORY "${glowfield_sdl2_prefix}/include/SDL2" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}"
    COMPONENT dev)
  install(FILES "${glowfield_sdl2_prefix}/lib/libSDL2.dll.a" "${glowfield_sdl2_prefix}/lib/libSDL2main.a"
    DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT dev)
  install(DIRECTORY "${glowfield_sdl2_prefix}/lib/cmake/SDL2" DESTINATION "${CMAKE_INSTALL_LIBDIR}/cmake"
    COMPONENT dev)
  install(DIRECTORY "${glowfield_sdl2_prefix}/share/licenses/SDL2"
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/licenses" COMPONENT dev)
  glowfield_kit_mixer("GLOWFIELD_WINDOWS_SDK needs a shared SDL2_mixer built and installed with its CMake package"
    lib/libSDL2_mixer.dll.a bin/SDL2_mixer.dll)
  install(FILES cmake/mingw-w64-x86_64.cmake DESTINATION sdk COMPONENT dev)
  install(DIRECTORY templates/starter DESTINATION sdk COMPONENT dev)
endif()

# --- the arm64 toolchain file ---------------------------------------------------------
# A cross build for arm64 Linux carries the toolchain file it was made with
# beside its CMake package, so a program of one's own is cross-built against
# the unpacked tarball with
#   -DCMAKE_TOOLCHAIN_FILE=<tarball>/lib/aarch64-linux-gnu/cmake/Glowfield/aarch64-linux-gnu.cmake
#   -DCMAKE_PREFIX_PATH=<tarball>
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  install(FILES cmake/aarch64-linux-gnu.cmake DESTINATION "${GLOWFIELD_INSTALL_CMAKEDIR}" COMPONENT dev)
endif()

# --- the web kit -------------------------------------------------------------------
# The web zip's sdk/: the framework's static libraries for Emscripten beside
# SDL2's (the build's, from its install prefix), the page template with
# glowfield_add_web_page, and the starter. With the zip unpacked as <zip>, a
# game is configured with
#   emcmake cmake -S <game> -B build -DGlowfield_DIR=<zip>/sdk/lib/cmake/Glowfield
if(GLOWFIELD_WEB_SDK)
  get_filename_component(glowfield_sdl2_prefix "${SDL2_DIR}/../../.." ABSOLUTE)
  foreach(f include/SDL2/SDL.h lib/libSDL2.a lib/libSDL2main.a lib/cmake/SDL2/SDL2Config.cmake
            share/licenses/SDL2)
    if(NOT EXISTS "${glowfield_sdl2_prefix}/${f}")
      message(FATAL_ERROR "GLOWFIELD_WEB_SDK needs a static SDL2 built for Emscripten and installed "
                          "with its CMake package: ${glowfield_sdl2_prefix} has no ${f}")
    endif()
  endforeach()
  install(DIRECTORY "${glowfield_sdl2_prefix}/include/SDL2" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}"
    COMPONENT dev)
  install(FILES "${glowfield_sdl2_prefix}/lib/libSDL2.a" "${glowfield_sdl2_prefix}/lib/libSDL2main.a"
    DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT dev)
  install(DIRECTORY "${glowfield_sdl2_prefix}/lib/cmake/SDL2" DESTINATION "${CMAKE_INSTALL_LIBDIR}/cmake"
    COMPONENT dev)
  install(DIRECTORY "${glowfield_sdl2_prefix}/share/licenses/SDL2"
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/licenses" COMPONENT dev)
  glowfield_kit_mixer("GLOWFIELD_WEB_SDK needs a static SDL2_mixer built for Emscripten and installed with its CMake package"
    lib/libSDL2_mixer.a)
  install(DIRECTORY templates/starter DESTINATION sdk COMPONENT dev)
endif()

# --- the programs ----------------------------------------------------------------
# The program and the examples (GLOWFIELD_EXAMPLES, from examples/CMakeLists.txt).
set(glowfield_programs glowfield)
foreach(example ${GLOWFIELD_EXAMPLES})
  list(APPEND glowfield_programs glowfield-${example})
endforeach()
foreach(program ${glowfield_programs})
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT runtime)
  endif()
endforeach()
# Life's chime, where the program looks for it: beside it on Windows, in
# share/glowfield/ on Linux (the web has it in the page's own files).
if(TARGET glowfield-life)
  if(WIN32)
    set(glowfield_sounds "${CMAKE_INSTALL_BINDIR}/sounds")
  else()
    set(glowfield_sounds "${CMAKE_INSTALL_DATADIR}/glowfield/sounds")
  endif()
  if(NOT EMSCRIPTEN)
    install(FILES examples/sounds/saved.wav DESTINATION "${glowfield_sounds}" COMPONENT runtime)
  endif()
endif()
if(NOT WIN32)
  install(FILES README.md LICENSE DESTINATION "${glowfield_docdir}" COMPONENT runtime)
  # What the README links to, so that its links work where it is installed.
  install(DIRECTORY docs/ DESTINATION "${glowfield_docdir}/docs" COMPONENT runtime
    FILES_MATCHING PATTERN "*.md" PATTERN "*.png" PATTERN "man" EXCLUDE)
endif()

set(CPACK_PACKAGE_NAME glowfield)
set(CPACK_PACKAGE_VENDOR "The Glowfield authors")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_RESOURCE_FILE_README "${PROJECT_SOURCE_DIR}/README.md")
set(CPACK_STRIP_FILES ON)

# --- the Windows zip ----------------------------------------------------------------
# The install as it is (see GlowfieldTargets.cmake): the programs with SDL2.dll,
# README.txt and LICENSE.txt at the top, and in sdk/ the framework beside the
# SDL2 it was built against, and the starter.
if(WIN32)
  # Windows line ends, for Notepad on older Windows.
  foreach(text "cmake/windows-README.txt:README.txt" "LICENSE:LICENSE.txt")
    string(REPLACE ":" ";" text "${text}")
    list(GET text 0 from)
    list(GET text 1 to)
    file(READ "${PROJECT_SOURCE_DIR}/${from}" content)
    string(REPLACE "\n" "\r\n" content "${content}")
    file(WRITE "${PROJECT_BINARY_DIR}/windows/${to}" "${content}")
    install(FILES "${PROJECT_BINARY_DIR}/windows/${to}" DESTINATION . COMPONENT runtime)
  endforeach()

  foreach(library SDL2::SDL2 SDL2_mixer::SDL2_mixer)
    get_target_property(library_type ${library} TYPE)
    if(NOT library_type STREQUAL "SHARED_LIBRARY")
      continue()
    endif()
    # The CMake packages name the DLLs in bin/. Stripped like the programs.
    foreach(destination "${CMAKE_INSTALL_BINDIR}:runtime" "sdk/bin:dev")
      string(REPLACE ":" ";" destination "${destination}")
      list(GET destination 0 folder)
      list(GET destination 1 component)
      install(PROGRAMS "$<TARGET_FILE:${library}>" DESTINATION "${folder}" COMPONENT ${component})
      install(CODE "if(CMAKE_INSTALL_DO_STRIP)
          execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${folder}/$<TARGET_FILE_NAME:${library}>\")
        endif()" COMPONENT ${component})
    endforeach()
  endforeach()
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "glowfield-${PROJECT_VERSION}-windows-${CMAKE_SYSTEM_PROCESSOR}")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  include(CPack)
  return()
endif()

# --- the web zip ----------------------------------------------------------------------
# The program's and the examples' pages with their scripts, README.txt and
# the licence at the top, the kit in sdk/; the benchmarks' pages stay in the
# build.
if(EMSCRIPTEN)
  install(FILES cmake/web-README.txt DESTINATION . RENAME README.txt COMPONENT web)
  foreach(program ${glowfield_programs})
    if(TARGET ${program})
      glowfield_web_page_name(page ${program})
      install(FILES "${GLOWFIELD_WEB_DIR}/${page}.html" "${GLOWFIELD_WEB_DIR}/${program}.js"
        "${GLOWFIELD_WEB_DIR}/${program}.wasm" DESTINATION . COMPONENT web)
    endif()
  endforeach()
  # The files a page loads into its program's own (life's chime, paint's
  # font with its licence).
  if(TARGET glowfield-life)
    install(FILES "${GLOWFIELD_WEB_DIR}/glowfield-life.data" DESTINATION . COMPONENT web)
  endif()
  if(TARGET glowfield-paint AND GLOWFIELD_EXAMPLE_FONT AND GLOWFIELD_EXAMPLE_FONT_LICENCE)
    install(FILES "${GLOWFIELD_WEB_DIR}/glowfield-paint.data" DESTINATION . COMPONENT web)
  endif()
  install(FILES LICENSE DESTINATION . COMPONENT web)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "glowfield-${PROJECT_VERSION}-web")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  # The pages and the kit, which the dev component installs into sdk/.
  set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};web;/"
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};dev;/")
  set(CPACK_STRIP_FILES OFF)
  include(CPack)
  return()
endif()

if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

# --- the Linux release ------------------------------------------------------------
# Debian wants its own copyright and changelog files in each package's doc
# folder. They go into components of their own that only the Debian packages
# take (EXCLUDE_FROM_ALL keeps them out of a plain install and the tarball).
set(glowfield_debian_dir "${PROJECT_BINARY_DIR}/debian")
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" glowfield_license)
string(REGEX REPLACE "^Copyright \\(c\\) ([^\n]*)\n\n" "" glowfield_license_terms "${glowfield_license}")
string(REGEX MATCH "^Copyright \\(c\\) ([^\n]*)" glowfield_notice "${glowfield_license}")
set(glowfield_copyright_holder "${CMAKE_MATCH_1}")
string(STRIP "${glowfield_license_terms}" glowfield_license_terms)
# Copyright format 1.0: licence text indented by one space, empty lines as " .".
string(REPLACE "\n\n" "\n.\n" glowfield_license_terms "${glowfield_license_terms}")
string(REPLACE "\n" "\n " glowfield_license_terms "${glowfield_license_terms}")
file(WRITE "${glowfield_debian_dir}/copyright"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Glowfield

Files: *
Copyright: ${glowfield_copyright_holder}
License: Zlib
 ${glowfield_license_terms}
")

set(GLOWFIELD_PACKAGE_CONTACT "Glowfield maintainers <glowfield@example.org>" CACHE STRING
    "Maintainer of the Debian packages, as \"Name <address>\"")
# The date honours SOURCE_DATE_EPOCH, for reproducible packages.
string(TIMESTAMP glowfield_release_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE "${glowfield_debian_dir}/changelog"
"glowfield (${PROJECT_VERSION}) unstable; urgency=medium

  * Release ${PROJECT_VERSION}.

 -- ${GLOWFIELD_PACKAGE_CONTACT}  ${glowfield_release_date}
")
find_program(GLOWFIELD_GZIP gzip)
if(GLOWFIELD_GZIP)
  # -n: no name or time stamp in the header.
  execute_process(COMMAND "${GLOWFIELD_GZIP}" -9nf "${glowfield_debian_dir}/changelog"
    RESULT_VARIABLE gzip_status)
  if(NOT gzip_status EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${glowfield_debian_dir}/changelog")
  endif()

  # Manual pages of the programs, compressed as man and Debian expect.
  foreach(program ${glowfield_programs})
    if(TARGET ${program})
      set(page "${PROJECT_BINARY_DIR}/man/${program}.1")
      configure_file("${PROJECT_SOURCE_DIR}/docs/man/${program}.1" "${page}" COPYONLY)
      execute_process(COMMAND "${GLOWFIELD_GZIP}" -9nf "${page}" RESULT_VARIABLE gzip_status)
      if(NOT gzip_status EQUAL 0)
        message(FATAL_ERROR "gzip failed on ${page}")
      endif()
      install(FILES "${page}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT runtime)
    endif()
  endforeach()
  foreach(package glowfield libglowfield-dev)
    if(package STREQUAL "glowfield")
      set(component runtime-debian)
    else()
      set(component dev-debian)
    endif()
    install(FILES "${glowfield_debian_dir}/copyright" "${glowfield_debian_dir}/changelog.gz"
      DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}"
      COMPONENT ${component} EXCLUDE_FROM_ALL)
  endforeach()
endif()

# Debian's names for the processors; the tarball says x86_64 and arm64, the
# names people look for on a download page.
set(glowfield_deb_arch "")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(glowfield_deb_arch amd64)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
  set(glowfield_deb_arch arm64)
endif()
string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" glowfield_processor)
if(glowfield_processor STREQUAL "amd64")
  set(glowfield_processor x86_64)
elseif(glowfield_processor STREQUAL "aarch64")
  set(glowfield_processor arm64)
endif()

set(CPACK_PACKAGE_CONTACT "${GLOWFIELD_PACKAGE_CONTACT}")
set(CPACK_GENERATOR TGZ DEB)
set(CPACK_PACKAGE_FILE_NAME "glowfield-${PROJECT_VERSION}-linux-${glowfield_processor}")
# Per generator: the tarball is one install of everything, the Debian
# packages are made per group of components.
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/GlowfieldCPackOptions.cmake")
set(CPACK_COMPONENTS_GROUPING ONE_PER_GROUP)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(glowfield_deb_arch)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${glowfield_deb_arch})
endif()
set(CPACK_DEBIAN_GLOWFIELD_PACKAGE_NAME glowfield)
set(CPACK_DEBIAN_GLOWFIELD_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_GLOWFIELD_DESCRIPTION
"real-time software-rendered distance shading on SDL2
Glowfield opens a 600 x 600 window and, frame after frame, shades every
pixel of a CPU frame buffer by its distance from the centre, until the
window is closed. Small example programs beside it: lines and boxes
drawn with the mouse, two-player pong, the game of life, a plasma
effect, a paint program and bouncing sprites.")
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libglowfield-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
# Static libraries and headers that use SDL2's: what shlibdeps cannot see.
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libsdl2-dev, libsdl2-mixer-dev")
set(CPACK_DEBIAN_DEV_DESCRIPTION
"tiny software-rendering framework on SDL2 (development files)
The framework the Glowfield program is built on: a checked SDL2 wrapper;
a screen with a CPU frame buffer, in a window of its size or scaled up;
a pixel colour type; input from the mouse, its buttons and wheel, the
keyboard and typed text, with a stopwatch and frame pacing; a 2-D
vector; drawing of rectangles, lines, circles, triangles, text in a
built-in font and images, into the screen or into an image; and images
loaded from and saved to PNG files.
This package holds its headers, static libraries, CMake package and
pkg-config file, for find_package(Glowfield CONFIG) or pkg-config.")

include(CPack)
cpack_add_component_group(glowfield)
cpack_add_component_group(dev)
cpack_add_component(runtime GROUP glowfield)
cpack_add_component(runtime-debian GROUP glowfield)
cpack_add_component(dev GROUP dev)
cpack_add_component(dev-debian GROUP dev)
