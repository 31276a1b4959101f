// Drives the stopwatch and the pause of the global input object in a fixed
// sequence, so a test can match what it prints with the SDL2 calls recorded
// underneath. Prints every reading as a hex float (exact) and the mark.
#include "platform/input.h"
#include "platform/sdl.h"

#include <SDL.h>

#include <cinttypes>
#include <cstdio>

int main(int /*argc*/, char* /*argv*/[])
{
    g_sdl.Init(SDL_INIT_TIMER);
    std::printf("reading %a\n", static_cast<double>(g_input.ElapsedMs())); // before any mark
    g_input.StartTimer();
    std::printf("mark %" PRIu64 "\n", g_input.timerStart);
    g_input.Delay(0);
    std::printf("reading %a\n", static_cast<double>(g_input.ElapsedMs()));
    g_input.Delay(3);
    std::printf("reading %a\n", static_cast<double>(g_input.ElapsedMs()));
    g_sdl.Quit();
    return 0;
}
