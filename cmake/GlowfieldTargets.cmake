# How the project's own targets are made.

# Debian's multiarch folder for libraries (lib/aarch64-linux-gnu), which
# GNUInstallDirs picks for /usr only in a native build: a cross build gets it
# too, so its packages put the libraries where that architecture's belong.
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_LIBRARY_ARCHITECTURE
   AND CMAKE_INSTALL_PREFIX MATCHES "^/usr/?$" AND EXISTS "/etc/debian_version"
   AND NOT DEFINED CMAKE_INSTALL_LIBDIR)
  set(CMAKE_INSTALL_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}" CACHE PATH
      "Object code libraries (LIBDIR)")
endif()
# On Windows an install is laid out as the zip is: the programs at the top,
# and under sdk/ what a developer builds on (headers, libraries, CMake
# packages), so a rule that installs into the usual folders lands there.
if(WIN32 AND GLOWFIELD_IS_TOP_LEVEL)
  set(CMAKE_INSTALL_BINDIR "." CACHE PATH "User executables (BINDIR)")
  set(CMAKE_INSTALL_LIBDIR "sdk/lib" CACHE PATH "Object code libraries (LIBDIR)")
  set(CMAKE_INSTALL_INCLUDEDIR "sdk/include" CACHE PATH "C header files (INCLUDEDIR)")
  set(CMAKE_INSTALL_DATAROOTDIR "sdk/share" CACHE PATH "Read-only architecture-independent data root (DATAROOTDIR)")
endif()
# The web zip is laid out the same way: the pages at the top, and under sdk/
# the framework built for Emscripten (plain variables: they win over what an
# older configure of the build folder left in its cache).
if(EMSCRIPTEN AND GLOWFIELD_IS_TOP_LEVEL)
  set(CMAKE_INSTALL_LIBDIR "sdk/lib")
  set(CMAKE_INSTALL_INCLUDEDIR "sdk/include")
  set(CMAKE_INSTALL_DATAROOTDIR "sdk/share")
endif()
include(GNUInstallDirs)

# Warnings for one of the project's own targets; CI turns them into errors
# (GLOWFIELD_WERROR), so none slips in. Headers of SDL2 and GoogleTest come
# in as system headers and are not held to them.
option(GLOWFIELD_WERROR "Treat warnings in the project's own code as errors" OFF)
function(glowfield_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${GLOWFIELD_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wconversion -Wshadow
      -Wsign-conversion -Wold-style-cast -Wcast-qual $<$<BOOL:${GLOWFIELD_WERROR}>:-Werror>)
    # GCC's flow analysis under the sanitizers reports uninitialised reads in
    # the standard library's own headers (std::regex, std::function) that
    # the plain build does not see: shown, but not fatal there.
    if(GLOWFIELD_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-error=maybe-uninitialized)
    endif()
  endif()
endfunction()

# A game that adds Glowfield with add_subdirectory or FetchContent and names
# no build type would get the framework unoptimised, and its drawing many
# times slower: with no type at all, the framework's own code is optimised as
# a Release build is. A type the game names (Debug included) is left alone.
function(glowfield_default_optimisation target)
  if(NOT MSVC)
    target_compile_options(${target} PRIVATE "$<$<CONFIG:>:-O3;-DNDEBUG>")
  endif()
endfunction()

# Windows looks for DLLs beside the program: copy SDL2.dll next to it after
# every link, so it runs (and its tests are listed) in place.
function(glowfield_runtime_dll target)
  if(NOT WIN32 OR NOT TARGET SDL2::SDL2)
    return()
  endif()
  get_target_property(sdl2_type SDL2::SDL2 TYPE)
  if(sdl2_type STREQUAL "SHARED_LIBRARY")
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND "${CMAKE_COMMAND}" -E copy_if_different "$<TARGET_FILE:SDL2::SDL2>"
              "$<TARGET_FILE_DIR:${target}>"
      VERBATIM)
  endif()
endfunction()

# The name of a program's web page, without .html: index for glowfield,
# <x> for an example glowfield-<x> and for a benchmark's glowfield_<x>.
function(glowfield_web_page_name out target)
  if(target STREQUAL "glowfield")
    set(${out} index PARENT_SCOPE)
  else()
    string(REGEX REPLACE "^glowfield[-_]" "" page "${target}")
    set(${out} "${page}" PARENT_SCOPE)
  endif()
endfunction()

# On the web a program is a .js and a .wasm that a page loads (linking
# straight to .html is broken in the Emscripten of Debian 12): the page
# glowfield_web_page_name gives, all in <build>/web/ (see
# GlowfieldWebPage.cmake, which the web SDK carries for games too).
function(glowfield_web_page target)
  if(NOT EMSCRIPTEN)
    return()
  endif()
  glowfield_web_page_name(page ${target})
  glowfield_add_web_page(${target} PAGE ${page} OUTPUT_DIRECTORY "${GLOWFIELD_WEB_DIR}")
  glowfield_web_index_add(${page} ${target})
endfunction()

# glowfield_program(<name> <sources...>)
# A program with its own main: SDL2's entry library supplies the process
# entry where the platform has one (it turns the Windows command line into
# UTF-8 arguments), with warnings on and SDL2.dll beside it on Windows.
function(glowfield_program name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE glowfield_main)
  glowfield_warnings(${name})
  glowfield_runtime_dll(${name})
  glowfield_web_page(${name})
endfunction()

# glowfield_framework_library(<name> <sources...>)
# One static library of the framework, glowfield_<name>, known to others as
# Glowfield::<name> whether they add this project to their build or use it
# installed. The public headers of every library sit together in
# include/glowfield/ and are included as <glowfield/<file>.h>, from the source
# tree here and from include/glowfield once installed: only that one folder
# name reaches a user's include path, so their own platform/ or draw/ folders
# never meet ours. Headers beside the sources are internal: the library, its
# tests and its benchmarks see them (as "draw/surface.h" and so on), nobody
# else. Whoever links it gets C++17.
function(glowfield_framework_library name)
  add_library(glowfield_${name} STATIC ${ARGN})
  add_library(Glowfield::${name} ALIAS glowfield_${name})
  set_target_properties(glowfield_${name} PROPERTIES EXPORT_NAME ${name})
  target_include_directories(glowfield_${name} PUBLIC
    "$<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>"
    "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>")
  target_include_directories(glowfield_${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_compile_features(glowfield_${name} PUBLIC cxx_std_17)
  glowfield_warnings(glowfield_${name})
  glowfield_default_optimisation(glowfield_${name})
endfunction()

# The two targets a program on the framework links besides its libraries:
# Glowfield::framework brings platform, geometry, image and draw, and Glowfield::main the
# process entry, which is SDL2's entry library where SDL2 has one (it calls
# main with UTF-8 arguments on Windows), for a console program with MinGW.
function(glowfield_framework_targets)
  add_library(glowfield_framework INTERFACE)
  add_library(Glowfield::framework ALIAS glowfield_framework)
  set_target_properties(glowfield_framework PROPERTIES EXPORT_NAME framework)
  target_link_libraries(glowfield_framework INTERFACE glowfield_draw glowfield_image glowfield_geometry
    glowfield_platform)

  add_library(glowfield_main INTERFACE)
  add_library(Glowfield::main ALIAS glowfield_main)
  set_target_properties(glowfield_main PROPERTIES EXPORT_NAME main)
  # Whether SDL2 has an entry library is decided where the program is linked,
  # so an installed package still gets it right with another SDL2. SDL2main
  # calls into SDL2, so SDL2 comes after it on the link line.
  target_link_libraries(glowfield_main INTERFACE "$<TARGET_NAME_IF_EXISTS:SDL2::SDL2main>" SDL2::SDL2)
  # The framework writes its one error line to standard output: with MinGW a
  # program on it is a console program, as the project's own are.
  set(mingw "$<AND:$<PLATFORM_ID:Windows>,$<CXX_COMPILER_ID:GNU>>")
  target_link_options(glowfield_main INTERFACE "$<${mingw}:-mconsole>")
  # A MinGW program runs with nothing beside it but SDL2.dll: the GCC and C++
  # runtimes and the thread library (which the runtimes of the posix thread
  # model call) are linked into it. The thread library is taken whole, as
  # the runtimes that need it come last on the link line; the linker's
  # state is put back after it, so the user's own libraries link as they
  # would have.
  target_link_options(glowfield_main INTERFACE
    "$<${mingw}:-static-libgcc>"
    "$<${mingw}:-static-libstdc++>"
    "$<${mingw}:SHELL:-Wl,--push-state,-Bstatic,--whole-archive -lwinpthread -Wl,--pop-state>")
endfunction()
