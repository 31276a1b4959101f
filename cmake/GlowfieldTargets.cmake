# How the project's own targets are made.

# Warnings for one target.
function(glowfield_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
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

# On the web a program is a .js and a .wasm that a page loads (linking
# straight to .html is broken in the Emscripten of Debian 12): the page of
# glowfield is index.html, that of glowfield_<x> is <x>.html, all in
# <build>/web/.
function(glowfield_web_page target)
  if(NOT EMSCRIPTEN)
    return()
  endif()
  if(target STREQUAL "glowfield")
    set(page index)
  else()
    string(REGEX REPLACE "^glowfield_" "" page "${target}")
  endif()
  # The per-configuration folder wins over a plain RUNTIME_OUTPUT_DIRECTORY
  # that the caller may set afterwards: the page needs its script beside it.
  set_target_properties(${target} PROPERTIES SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${GLOWFIELD_WEB_DIR}")
  foreach(config Debug Release RelWithDebInfo MinSizeRel ${CMAKE_BUILD_TYPE})
    string(TOUPPER "${config}" config)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY_${config} "${GLOWFIELD_WEB_DIR}")
  endforeach()
  set(GLOWFIELD_PAGE_SCRIPT "${target}.js")
  set(GLOWFIELD_PAGE_TITLE "${target}")
  configure_file("${PROJECT_SOURCE_DIR}/platform/web/page.html.in"
    "${GLOWFIELD_WEB_DIR}/${page}.html" @ONLY)
endfunction()

# glowfield_program(<name> <sources...>)
# A program with its own main: SDL2's entry library supplies the process
# entry where the platform has one (it turns the Windows command line into
# UTF-8 arguments), with warnings on and SDL2.dll beside it on Windows.
function(glowfield_program name)
  add_executable(${name} ${ARGN})
  if(TARGET SDL2::SDL2main)
    target_link_libraries(${name} PRIVATE SDL2::SDL2main)
  endif()
  glowfield_warnings(${name})
  glowfield_runtime_dll(${name})
  glowfield_web_page(${name})
endfunction()
