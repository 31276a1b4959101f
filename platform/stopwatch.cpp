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

void CInput::WaitForNextFrame(std::uint32_t framesPerSecond)
{
    const std::uint64_t frequency = g_sdl.GetPerformanceFrequency();
    const std::uint64_t period = framesPerSecond == 0 ? 0 : frequency / framesPerSecond;
    std::uint64_t now = g_sdl.GetPerformanceCounter();
    if (!framePaced) {
        // The first frame has no start to measure from: it starts now.
        framePaced = true;
        frameDeadline = now + period;
        frameEnd = now;
        frameMs = 0.0f;
        return;
    }
    const std::uint64_t left = CountsUntil(frameDeadline, now);
    if (period != 0 && left != 0) {
        g_sdl.Delay(WaitMs(left, frequency));
        now = g_sdl.GetPerformanceCounter();
    }
    frameDeadline = NextDeadline(frameDeadline, now, period);
    frameMs = CountsToMs(frameEnd, now, frequency);
    frameEnd = now;
}
