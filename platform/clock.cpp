// CInput's clock: the stopwatch, the pause and the frame pacing, on SDL2's
// performance counter and delay, or on the virtual frame clock of replayed
// and headless runs.
#include <glowfield/clock.h>
#include <glowfield/sdl.h>

#include "platform/session.h"
#include "platform/stopwatch.h"
#include "platform/virtual_clock.h"

VirtualClock g_virtualClock = {false, false, 0, kVirtualRate};

CClock::CClock() : frameDeadline(0), frameEnd(0), frameMs(0.0f), framePaced(false) {}

std::uint64_t CClock::Now() const
{
    if (g_virtualClock.on)
        return g_virtualClock.now;
    return g_sdl.GetPerformanceCounter();
}

float CClock::MsSince(std::uint64_t mark) const
{
    if (g_virtualClock.on)
        return CountsToMs(mark, g_virtualClock.now, kVirtualFrequency);
    // Counter first, then the frequency, asked afresh every time.
    const std::uint64_t now = g_sdl.GetPerformanceCounter();
    const std::uint64_t frequency = g_sdl.GetPerformanceFrequency();
    return CountsToMs(mark, now, frequency);
}

void CClock::Delay(std::uint32_t ms) const
{
    if (g_virtualClock.on) {
        session::CheckRealTime();
        if (!g_virtualClock.paced)
            return;
    }
    g_sdl.Delay(ms);
}

void CClock::WaitForNextFrame(std::uint32_t framesPerSecond)
{
    if (g_virtualClock.on) {
        session::CheckRealTime();
        g_virtualClock.rate = framesPerSecond == 0 ? kVirtualRate : framesPerSecond;
        if (g_virtualClock.paced) {
            const std::uint64_t frequency = g_sdl.GetPerformanceFrequency();
            WaitForDeadline(framesPerSecond == 0 ? 0 : frequency / framesPerSecond, frequency);
        }
        Measure(g_virtualClock.now, kVirtualFrequency);
        return;
    }
    const std::uint64_t frequency = g_sdl.GetPerformanceFrequency();
    const std::uint64_t period = framesPerSecond == 0 ? 0 : frequency / framesPerSecond;
    Measure(WaitForDeadline(period, frequency), frequency);
}

std::uint64_t CClock::WaitForDeadline(std::uint64_t period, std::uint64_t frequency)
{
    std::uint64_t now = g_sdl.GetPerformanceCounter();
    if (!framePaced) {
        // The first frame has no start to measure from: it starts now.
        frameDeadline = now + period;
        return now;
    }
    const std::uint64_t left = CountsUntil(frameDeadline, now);
    if (period != 0 && left != 0) {
        g_sdl.Delay(WaitMs(left, frequency));
        now = g_sdl.GetPerformanceCounter();
    }
    frameDeadline = NextDeadline(frameDeadline, now, period);
    return now;
}

void CClock::Measure(std::uint64_t now, std::uint64_t frequency)
{
    if (!framePaced) {
        framePaced = true;
        frameMs = 0.0f;
    } else {
        frameMs = CountsToMs(frameEnd, now, frequency);
    }
    frameEnd = now;
}
