// The stopwatch and the pause of CInput, on SDL2's performance counter and
// delay.
#include <glowfield/input.h>
#include <glowfield/sdl.h>

#include "platform/stopwatch.h"

void CInput::StartTimer()
{
    timerStart = g_sdl.GetPerformanceCounter();
}

float CInput::ElapsedMs() const
{
    // Counter first, then the frequency, asked afresh every time.
    const std::uint64_t now = g_sdl.GetPerformanceCounter();
    const std::uint64_t frequency = g_sdl.GetPerformanceFrequency();
    return CountsToMs(timerStart, now, frequency);
}

void CInput::Delay(std::uint32_t ms)
{
    g_sdl.Delay(ms);
}
