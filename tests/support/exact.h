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

__extension__ typedef __int128 WideInt;

// Whether `f` is the float nearest to sqrt(s) / 2^k, for an integer
// 0 <= s < 2^62: the reference for lengths, worked out with integers only.
// f = M * 2^E is the nearest float when (2M - 1)^2 * 2^(2E - 2) < s / 4^k <
// (2M + 1)^2 * 2^(2E - 2), the half-way points squared; for the sums of
// squares tests use (below 2^48) the root is never exactly half-way.
inline ::testing::AssertionResult IsNearestRoot(std::uint64_t s, int k, float f)
{
    if (s == 0)
        return f == 0.0f ? ::testing::AssertionSuccess()
                         : ::testing::AssertionFailure() << "root of 0 is " << f;
    if (!(f > 0.0f) || std::isinf(f))
        return ::testing::AssertionFailure() << "root of " << s << " / 4^" << k << " is " << f;
    int e = 0;
    const float m = std::frexp(f, &e); // f = m * 2^e, 0.5 <= m < 1
    const auto M = static_cast<WideInt>(std::ldexp(m, 24));
    const int u = 2 * (e - 24) - 2 + 2 * k; // compare (2M -+ 1)^2 * 2^u with s
    const WideInt low = (2 * M - 1) * (2 * M - 1);
    const WideInt high = (2 * M + 1) * (2 * M + 1);
    const WideInt target = static_cast<WideInt>(s);
    const bool inside = u >= 0 ? (low << u) < target && target < (high << u)
                               : low < (target << -u) && (target << -u) < high;
    if (inside)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << std::hexfloat << f << std::defaultfloat << " (" << f
           << ") is not the float nearest sqrt(" << s << ") / 2^" << k;
}

} // namespace testsupport
