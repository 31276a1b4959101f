#pragma once

// Bit-exact comparisons for tests: floats and doubles compared by their bits
// (so -0 and +0 differ, and any NaN matches any NaN), and the 32-bit word a
// 4-byte value holds in memory. Header only, no platform dependency.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ios>

namespace testsupport {

inline std::uint32_t Bits(float f)
{
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

inline std::uint64_t Bits(double d)
{
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

// The word a 4-byte value (a CColor, say) holds, read as SDL2 reads it.
template <class T> std::uint32_t MemoryWord(const T& value)
{
    static_assert(sizeof(T) == 4, "a 32-bit value");
    std::uint32_t word;
    std::memcpy(&word, &value, sizeof word);
    return word;
}

template <class T>::testing::AssertionResult SameBits(T expected, T actual)
{
    if (Bits(expected) == Bits(actual) || (std::isnan(expected) && std::isnan(actual)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << std::hexfloat << expected << ", got "
                                         << actual << std::defaultfloat << " (" << actual << ")";
}

} // namespace testsupport
