#pragma once

#include <cstdint>

// Milliseconds between two readings of a counter that ticks `frequency` times
// a second. The difference is taken modulo 2^64, so a counter behind the mark
// reads as a huge time, never a negative one. It is narrowed to a float
// (24 significant bits) before it is scaled; the scaling by 1000 is then
// exact in double, and only the division rounds before the final narrowing.
inline float CountsToMs(std::uint64_t start, std::uint64_t now, std::uint64_t frequency)
{
    const std::uint64_t counts = now - start;
    const double scaled = static_cast<double>(static_cast<float>(counts)) * 1000.0;
    return static_cast<float>(scaled / static_cast<double>(frequency));
}

// Counts left until `deadline`, 0 when it has passed. Counter values are
// compared modulo 2^64, like the stopwatch's readings: a deadline is at most
// half the range, less one count, ahead; 2^63 or more is behind.
inline std::uint64_t CountsUntil(std::uint64_t deadline, std::uint64_t now)
{
    const std::uint64_t left = deadline - now;
    return left >= (std::uint64_t{1} << 63) ? 0 : left;
}

// Whole milliseconds covering `counts` at `frequency` counts a second,
// rounded up so that a pause of that length never ends early; at most the
// largest pause SDL2 takes.
inline std::uint32_t WaitMs(std::uint64_t counts, std::uint64_t frequency)
{
    const std::uint64_t whole = counts / frequency;
    const std::uint64_t part = (counts % frequency * 1000 + frequency - 1) / frequency;
    if (whole >= 0xFFFFFFFFu / 1000)
        return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(whole * 1000 + part);
}

// The deadline of the frame after the one that was due at `deadline`, with
// the counter at `now`: one period later, so late wake-ups even out; but a
// loop a whole period or more behind starts afresh from now rather than
// rushing frames out to catch up.
inline std::uint64_t NextDeadline(std::uint64_t deadline, std::uint64_t now, std::uint64_t period)
{
    const std::uint64_t next = deadline + period;
    return CountsUntil(next, now) == 0 ? now + period : next;
}
