#pragma once

#include <cstdint>

// Time for CInput: readings of SDL2's performance counter, the pause and
// the pacing of one frame after another. CInput keeps the stopwatch's mark
// itself (CInput::timerStart) and asks this clock for the rest:
//
//     const std::uint64_t mark = clock.Now();
//     ...
//     float ms = clock.MsSince(mark);
//
// Every reading goes to SDL2 afresh (counter first, then frequency); nothing
// is cached between calls. In a replayed or headless run (GLOWFIELD_REPLAY,
// GLOWFIELD_HEADLESS) the clock follows the frames instead: it moves on by
// exactly one frame period at each Present and never sleeps.
class CClock {
public:
    // Not paced yet: the first WaitForNextFrame() only takes its start.
    CClock();

    // The performance counter now.
    std::uint64_t Now() const;
    // Milliseconds from `mark` to now; a counter behind the mark reads as a
    // huge time, never a negative one.
    float MsSince(std::uint64_t mark) const;
    // Blocks the thread for `ms` milliseconds.
    void Delay(std::uint32_t ms) const;

    // Waits until the frame has lasted 1 / framesPerSecond seconds since the
    // previous call (0: no wait, only measure). Deadlines follow one another
    // at exact intervals, so late wake-ups do not add up; a loop that falls
    // behind starts afresh.
    void WaitForNextFrame(std::uint32_t framesPerSecond);
    // Milliseconds between the two latest WaitForNextFrame() calls (0 before
    // the second).
    float LastFrameMs() const { return frameMs; }

private:
    // Waits for the frame's deadline on SDL2's counter; the counter after.
    std::uint64_t WaitForDeadline(std::uint64_t period, std::uint64_t frequency);
    // The frame that ended at `now` (in counts of `frequency` a second).
    void Measure(std::uint64_t now, std::uint64_t frequency);

    // Counter values: the next frame's deadline and the end of the last one.
    std::uint64_t frameDeadline;
    std::uint64_t frameEnd;
    float frameMs;
    bool framePaced; // WaitForNextFrame() has run before
};
