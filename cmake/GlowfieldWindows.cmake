# Windows specifics, for MinGW-w64 (native or cross) and MSVC alike.
# Included from the top level after find_package(SDL2); does nothing elsewhere.

if(MINGW)
  # Every program here is a console program; the flag wins over the -mwindows
  # that some SDL2 packages put on SDL2::SDL2main. The GCC, C++ and thread
  # runtimes go into the programs, so they need no DLL beyond SDL2.dll and
  # Windows' own (SDL2's import library is still used as such).
  add_link_options(-mconsole -static)
endif()
# MSVC: an add_executable without WIN32 is already a console program, and
# SDL2main's main() is its entry.

# Windows looks for DLLs beside the program: put SDL2.dll next to every
# program of the build, so they run (and tests are discovered) in place.
# Call once, at the end of the top level, when all targets exist.
function(glowfield_windows_runtime)
  if(NOT WIN32 OR NOT TARGET SDL2::SDL2)
    return()
  endif()
  get_target_property(sdl2_type SDL2::SDL2 TYPE)
  if(NOT sdl2_type STREQUAL "SHARED_LIBRARY")
    return()
  endif()

  set(programs "")
  set(dirs "${PROJECT_SOURCE_DIR}")
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS targets)
      get_target_property(type ${t} TYPE)
      if(type STREQUAL "EXECUTABLE")
        list(APPEND programs ${t})
      endif()
    endforeach()
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
  endwhile()

  # The folders come from properties: $<TARGET_FILE_DIR> would make this
  # target depend on the programs, which depend on it. It runs before they are
  # linked, so their folders may not exist yet.
  get_property(multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
  set(folders "")
  foreach(t IN LISTS programs)
    get_target_property(folder ${t} RUNTIME_OUTPUT_DIRECTORY)
    if(NOT folder)
      get_target_property(folder ${t} BINARY_DIR)
    endif()
    if(multi_config AND NOT folder MATCHES "\\$<")
      string(APPEND folder "/$<CONFIG>")
    endif()
    list(APPEND folders "${folder}")
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(commands "")
  foreach(folder IN LISTS folders)
    list(APPEND commands
         COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}"
         COMMAND "${CMAKE_COMMAND}" -E copy_if_different "$<TARGET_FILE:SDL2::SDL2>"
                 "${folder}/$<TARGET_FILE_NAME:SDL2::SDL2>")
  endforeach()
  add_custom_target(glowfield_runtime_dlls ALL ${commands}
                    COMMENT "Copying SDL2.dll beside the programs" VERBATIM)
  foreach(t IN LISTS programs)
    add_dependencies(${t} glowfield_runtime_dlls)
  endforeach()
endfunction()
