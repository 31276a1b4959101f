#pragma once

#include <cstdint>

// The frame clock of replayed and headless runs: it stands still within a
// frame and moves on by exactly one frame period at each CScreen::Present,
// so that what a game reads of time depends on the frames alone. The period
// is one over the rate last given to WaitForNextFrame when the frame is
// presented (kVirtualRate before the first call, or after a rate of 0).
// While it runs, CClock reads it instead of SDL2's counter and never sleeps;
// while a session is recorded (`paced`) the waits still wait for real, so
// that the game plays at its speed, but what it reads is this clock's time,
// the same as in the replay.
struct VirtualClock {
    bool on;
    bool paced;
    std::uint64_t now;
    std::uint32_t rate;
};

extern VirtualClock g_virtualClock;

// Counts a second: a multiple of the common frame rates (24, 25, 30, 48, 50,
// 60, 72, 75, 90, 100, 120, 144, 240) and of 1000, so that their periods and
// whole milliseconds are whole counts.
constexpr std::uint64_t kVirtualFrequency = 720000;
constexpr std::uint32_t kVirtualRate = 60;

// One frame on.
inline void AdvanceVirtualClock()
{
    g_virtualClock.now += kVirtualFrequency / g_virtualClock.rate;
}
