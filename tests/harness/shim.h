#pragma once

// Driving the LD_PRELOAD shim (glowfield_sdlshim) and reading its log. The
// shim is loaded with WithShim (env.h).
//
// Environment of the shimmed child (see ShimEnv below):
//   LD_PRELOAD=<ShimPath()>
//   GLOWFIELD_SHIM_LOG=<file>              one line per intercepted call
//   GLOWFIELD_SHIM_LOG_POLL=1              also log SDL_PollEvent calls that found nothing
//   GLOWFIELD_SHIM_FAIL=<fn>[:N][,...]     the N-th call (default 1st) of <fn> fails
//   GLOWFIELD_SHIM_HOLD=<fn>[:N]           the N-th call of <fn> waits, before it is
//   GLOWFIELD_SHIM_RELEASE=<file>          forwarded, until <file> exists (a barrier)
//   GLOWFIELD_SHIM_COUNTER=<n>[,<n>...]    values SDL_GetPerformanceCounter returns,
//   GLOWFIELD_SHIM_FREQUENCY=<n>[,<n>...]  one per call (likewise the frequency);
//                                          past the end the last step repeats
// Functions that can fail: SDL_Init, SDL_CreateWindow, SDL_CreateRenderer,
// SDL_SetRenderDrawColor, SDL_RenderClear, SDL_CreateTexture, SDL_UpdateTexture,
// SDL_RenderCopy, SDL_RenderSetLogicalSize, SDL_RenderSetIntegerScale,
// SDL_GetRendererOutputSize, SDL_SetTextureScaleMode (int results give -1, pointers NULL; the error
// text is ShimFailureText(fn, N)), and new[], the nothrow array new of the frame buffer (gives NULL
// and sets no SDL2 error).
//
// Log lines (pointers are 0x... or null, numbers decimal):
//   SDL_Init 33 -> 0
//   SDL_CreateWindow Glowfield 536805376 536805376 600 600 4 -> 0x...
//   SDL_CreateRenderer <window> -1 2 -> <renderer>
//   SDL_SetRenderDrawColor <renderer> r g b a -> 0
//   SDL_RenderClear <renderer> -> 0
//   SDL_CreateTexture <renderer> 372645892 0 600 600 -> <texture>
//   SDL_UpdateTexture <texture> null <pixels> 2400 -> 0
//   SDL_RenderCopy <renderer> <texture> null null -> 0
//   SDL_RenderPresent <renderer>
//   SDL_DestroyTexture <texture> / SDL_DestroyRenderer <r> / SDL_DestroyWindow <w>
//   SDL_Quit
//   SDL_Delay <ms>
//   SDL_PollEvent -> 1 0x100          (an event taken, with its type in hex)
//   SDL_PollEvent -> 0                (only with GLOWFIELD_SHIM_LOG_POLL=1)
//   SDL_GetPerformanceCounter -> <n> / SDL_GetPerformanceFrequency -> <n>
//   new[] <bytes> -> <pointer>
//   SDL_RenderSetLogicalSize <renderer> w h -> 0 / SDL_RenderSetIntegerScale <renderer> 0|1 -> 0
//   SDL_GetRendererOutputSize <renderer> -> 0 <w> <h>
//   SDL_SetTextureScaleMode <texture> <mode> -> 0
//   SDL_IsTextInputActive -> 0|1 / SDL_StartTextInput
// A forced failure ends its line with " forced" ("... -> null forced").
// A hold is bracketed by "# hold <fn>" and "# released <fn>".
// A line is written after the real call returns.

#include <string>
#include <vector>

namespace testsupport {

struct ShimCall {
    std::string name;               // "SDL_CreateWindow"; "#" for sleep notes
    std::vector<std::string> args;  // the words between the name and "->"
    std::string result;             // the word after "->", empty if none
    std::vector<std::string> extra; // words after the result ("forced", event type)
    bool forced = false;
    std::string line; // the line as written
};

// The log, one ShimCall per line.
std::vector<ShimCall> ReadShimLog(const std::string& path);

// Only the calls named `name`.
std::vector<ShimCall> CallsNamed(const std::vector<ShimCall>& calls, const std::string& name);

// Index of the first call named `name` at or after `from`; -1 if none.
int FindCall(const std::vector<ShimCall>& calls, const std::string& name, int from = 0);

// Whether `call` is an SDL_PollEvent that took an SDL_QUIT event off the queue.
bool TookQuitEvent(const ShimCall& call);

// The text SDL_GetError gives after the shim failed call N of `function`.
std::string ShimFailureText(const std::string& function, int call = 1);

} // namespace testsupport
