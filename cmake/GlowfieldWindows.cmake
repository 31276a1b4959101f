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
