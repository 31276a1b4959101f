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

// Whether `f` is the float nearest to sqrt(s) / 2^k, for an integer
// 0 <= s < 2^62: the reference for lengths, worked out with integers only.
// f = M * 2^E is the nearest float when (2M - 1)^2 * 2^(2E - 2) < s / 4^k <
// (2M + 1)^2 * 2^(2E - 2), the half-way points squared; for the sums of
// squares tests use (below 2^48) the root is never exactly half-way.
inline ::testing::AssertionResult IsNearestRoot(std::uint64_t s, int k, float f)
{
    const auto fail = [&] {
        return ::testing::AssertionFailure()
               << std::hexfloat << f << std::defaultfloat << " (" << f
               << ") is not the float nearest sqrt(" << s << ") / 2^" << k;
    };
    if (s == 0)
        return f == 0.0f ? ::testing::AssertionSuccess() : fail();
    if (!(f > 0.0f) || std::isinf(f))
        return fail();
    int e = 0;
    const float m = std::frexp(f, &e); // f = m * 2^e, 0.5 <= m < 1
    const auto M = static_cast<std::uint64_t>(std::ldexp(m, 24));
    const std::uint64_t low = (2 * M - 1) * (2 * M - 1); // below 2^50
    const std::uint64_t high = (2 * M + 1) * (2 * M + 1);
    // Compare low and high times 2^u with s; a shift that would overflow
    // means f is far off.
    const int u = 2 * (e - 24) - 2 + 2 * k;
    const std::uint64_t top = ~std::uint64_t{0};
    if (u >= 0) {
        if (u >= 64 || high > (top >> u))
            return fail();
        return (low << u) < s && s < (high << u) ? ::testing::AssertionSuccess() : fail();
    }
    if (-u >= 64 || s > (top >> -u))
        return fail();
    const std::uint64_t target = s << -u;
    return low < target && target < high ? ::testing::AssertionSuccess() : fail();
}

} // namespace testsupport
