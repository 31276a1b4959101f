// CInput's clock: the stopwatch, the pause and the frame pacing, on SDL2's
// performance counter and delay.
#include <glowfield/clock.h>
#include <glowfield/sdl.h>

#include "platform/stopwatch.h"

CClock::CClock() : frameDeadline(0), frameEnd(0), frameMs(0.0f), framePaced(false) {}

std::uint64_t CClock::Now() const
{
    return g_sdl.GetPerformanceCounter();
}

float CClock::MsSince(std::uint64_t mark) const
{
    // Counter first, then the frequency, asked afresh every time.
    const std::uint64_t now = g_sdl.GetPerformanceCounter();
    const std::uint64_t frequency = g_sdl.GetPerformanceFrequency();
    return CountsToMs(mark, now, frequency);
}

void CClock::Delay(std::uint32_t ms) const
{
    g_sdl.Delay(ms);
}

void CClock::WaitForNextFrame(std::uint32_t framesPerSecond)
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
