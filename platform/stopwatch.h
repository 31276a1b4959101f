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
