# The web build, with Emscripten. Included from the top level after
# find_package(SDL2); does nothing elsewhere.
#
# Every program becomes a .js and a .wasm in <build>/web/, loaded by a page of
# its own made from platform/web/page.html.in: index.html for the program,
# <example>.html for the others (see glowfield_web_page), and examples.html
# listing the examples (see GlowfieldWebIndex.cmake).

if(NOT EMSCRIPTEN)
  return()
endif()

# WebAssembly's 128-bit SIMD: the shading loop runs two doubles at a time.
# Its square root, like the scalar one, is IEEE's correctly rounded root, and
# there is no fused multiply-add to contract into, so the bytes stay those of
# the desktop build.
add_compile_options(-msimd128)

add_link_options(
  # The frame loop stays a loop; CSDL::RenderPresent hands control back to
  # the browser after each frame (see platform/sdl.cpp). The program pauses
  # only there and in CSDL::Delay, both reached by direct calls from main, so
  # calls through function pointers need no instrumentation: smaller, faster
  # code, and quicker links.
  -sASYNCIFY
  -sASYNCIFY_IGNORE_INDIRECT
  -sALLOW_MEMORY_GROWTH
  # exit() and a return from main end the runtime, so the page learns the
  # status through Module.onExit.
  -sEXIT_RUNTIME
  # SDL2's Web Audio code calls two helpers of Emscripten's,
  # autoResumeAudioContext (which resumes the page's sound on its first
  # click or key) and dynCall: Emscripten's own SDL2 port asks for them, an
  # SDL2 built from source does not. Named in a file, as their names start
  # with a $ that no shell would pass on.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/platform/web/sdl2-audio-helpers.json")

set(GLOWFIELD_WEB_DIR "${PROJECT_BINARY_DIR}/web")

include(GlowfieldWebIndex)
