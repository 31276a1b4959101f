// Drives the stopwatch and the pause of the global input object in the order
// its arguments give, so a test can match what it prints with the SDL2 calls
// underneath (and, through the shim, choose what the counter says):
//   start      StartTimer, then prints "mark <timerStart>"
//   read       prints "reading <ElapsedMs as a hex float>" (exact)
//   delay <n>  Delay(n)
#include "platform/input.h"
#include "platform/sdl.h"

#include <SDL.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char* argv[])
{
    g_sdl.Init(SDL_INIT_TIMER);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "start") == 0) {
            g_input.StartTimer();
            std::printf("mark %" PRIu64 "\n", g_input.timerStart);
        } else if (std::strcmp(argv[i], "read") == 0) {
            std::printf("reading %a\n", static_cast<double>(g_input.ElapsedMs()));
        } else if (std::strcmp(argv[i], "delay") == 0 && i + 1 < argc) {
            g_input.Delay(static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10)));
        } else {
            std::fprintf(stderr, "stopwatch probe: unknown command %s\n", argv[i]);
            return 2;
        }
    }
    g_sdl.Quit();
    return 0;
}
