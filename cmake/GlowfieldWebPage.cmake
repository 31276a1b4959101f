# glowfield_add_web_page(<target> [PAGE <name>] [TITLE <title>]
#                        [OUTPUT_DIRECTORY <folder>] [ASSETS <file or folder>...])
#
# Gives a program its web page when it is built with Emscripten; does nothing
# elsewhere, so a game calls it unconditionally. The program keeps its own
# frame loop, as on the desktop: it is linked with Asyncify, and
# g_screen.Present() hands the browser its turn after each frame.
#
# The program becomes <program>.js and <program>.wasm (<program>: the
# target's output name) beside its page <name>.html (<program>.html unless
# PAGE is given), in OUTPUT_DIRECTORY (default: the current build folder).
# ASSETS are packed into <program>.data, which the page loads before main
# starts: a file lands at the top of the program's file
# system under its own name, a folder's contents under their paths in it, so
# LoadPng("sprite.png") finds ASSETS sprite.png, or assets/sprite.png of
# ASSETS assets. Serve the folder over HTTP (a page from file:// cannot load
# its .wasm).
#
# Shared by this project's own pages and the web SDK's CMake package, where
# the page template lies beside this file.
if(EXISTS "${CMAKE_CURRENT_LIST_DIR}/page.html.in")
  set_property(GLOBAL PROPERTY GLOWFIELD_WEB_PAGE_TEMPLATE "${CMAKE_CURRENT_LIST_DIR}/page.html.in")
else()
  set_property(GLOBAL PROPERTY GLOWFIELD_WEB_PAGE_TEMPLATE
    "${CMAKE_CURRENT_LIST_DIR}/../platform/web/page.html.in")
endif()

function(glowfield_add_web_page target)
  if(NOT EMSCRIPTEN)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PAGE;TITLE;OUTPUT_DIRECTORY" "ASSETS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "glowfield_add_web_page: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "glowfield_add_web_page: no target ${target}")
  endif()
  get_target_property(program ${target} OUTPUT_NAME)
  if(NOT program)
    set(program "${target}")
  endif()
  if(NOT arg_PAGE)
    set(arg_PAGE "${program}")
  endif()
  if(NOT arg_TITLE)
    set(arg_TITLE "${program}")
  endif()
  if(NOT arg_OUTPUT_DIRECTORY)
    set(arg_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  endif()

  # The per-configuration folders win over a plain RUNTIME_OUTPUT_DIRECTORY
  # set afterwards: the page needs its script beside it.
  set_target_properties(${target} PROPERTIES SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${arg_OUTPUT_DIRECTORY}")
  foreach(config Debug Release RelWithDebInfo MinSizeRel ${CMAKE_BUILD_TYPE} ${CMAKE_CONFIGURATION_TYPES})
    string(TOUPPER "${config}" config)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY_${config} "${arg_OUTPUT_DIRECTORY}")
  endforeach()
  # The loop stays a loop: Present and Delay unwind it to the browser and
  # resume it (Asyncify). exit() and a return from main end the runtime, so
  # the page learns the status.
  target_link_options(${target} PRIVATE -sASYNCIFY -sALLOW_MEMORY_GROWTH -sEXIT_RUNTIME)

  foreach(asset IN LISTS arg_ASSETS)
    get_filename_component(asset "${asset}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(IS_DIRECTORY "${asset}")
      set(where "/")
      file(GLOB_RECURSE files CONFIGURE_DEPENDS "${asset}/*")
    elseif(EXISTS "${asset}")
      get_filename_component(name "${asset}" NAME)
      set(where "/${name}")
      set(files "${asset}")
    else()
      message(FATAL_ERROR "glowfield_add_web_page(${target}): no asset ${asset}")
    endif()
    target_link_options(${target} PRIVATE "SHELL:--preload-file \"${asset}@${where}\"")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${files})
  endforeach()

  get_property(template GLOBAL PROPERTY GLOWFIELD_WEB_PAGE_TEMPLATE)
  set(GLOWFIELD_PAGE_SCRIPT "${program}.js")
  set(GLOWFIELD_PAGE_TITLE "${arg_TITLE}")
  configure_file("${template}" "${arg_OUTPUT_DIRECTORY}/${arg_PAGE}.html" @ONLY)
endfunction()
