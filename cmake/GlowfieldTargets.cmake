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
endfunction()
