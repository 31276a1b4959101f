#pragma once

// The fast shading behind ShadeDistance, and its parts, for shade_fast.cpp,
// the tests and the benchmarks. The program itself needs only app/shade.h.

#include <glowfield/color.h>
#include <glowfield/vector2.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

// The builds of the fast loop carried in the program. They give the same
// bytes; they differ only in the width of the vector instructions.
enum class ShadePath {
    kBaseline, // SSE2 on x86-64, which every such CPU has; plain code elsewhere
    kAvx2,     // 4 doubles at a time, where the CPU and the OS support AVX2
};

// Whether this build and this machine can run `path`.
bool ShadePathSupported(ShadePath path);

// The path ShadeDistance takes here: the widest one supported.
ShadePath ShadeDistancePath();

// ShadeDistance through the given path, which must be supported.
void ShadeDistanceWith(ShadePath path, const CVector2& centre);

// The name of a path, for benchmark and test output.
const char* ShadePathName(ShadePath path);

// The plain loop of shade.cpp, the reference every path must match.
void ShadeDistancePlain(const CVector2& centre);

// min(distance, 255) for any distance but NaN. On floats that are not
// negative, +infinity included, the bit patterns order as the values do, and
// a negative one keeps its own value either way; so the minimum is taken on
// the bits, as integers. Written as a float minimum, GCC splits the loop
// around the constant white pixel of the clamped case, and the shading loop
// is no longer vectorised.
inline float ClampDistance(float distance)
{
    static_assert(sizeof(float) == sizeof(std::int32_t), "a float must be 32 bits");
    constexpr float kWhite = 255.0f;
    std::int32_t bits;
    std::int32_t whiteBits;
    std::memcpy(&bits, &distance, sizeof bits);
    std::memcpy(&whiteBits, &kWhite, sizeof whiteBits);
    bits = std::min(bits, whiteBits);
    float clamped;
    std::memcpy(&clamped, &bits, sizeof clamped);
    return clamped;
}

// The opaque grey pixel of a distance that is not negative (a length), as
// the plain loop makes it: `distance > 255 ? 255 : distance` truncated, in
// red, green and blue, alpha 255. Worked out in float, where every step is
// exact: grey * 0x010101 is below 2^24, and so is its distance from 2^24,
// which turns the alpha byte of 0xFF000000 into the 32-bit wrap-around of
// -2^24. That is three vector instructions a pixel, where the shifts and ors
// of the bytes take six (in WebAssembly it loses; docs/performance.md).
inline CColor DistanceGreyColour(float distance)
{
    const float grey = static_cast<float>(static_cast<std::int32_t>(ClampDistance(distance)));
    const float word = grey * 65793.0f - 16777216.0f; // 0x010101, 2^24
    return CColor(static_cast<std::uint32_t>(static_cast<std::int32_t>(word)));
}
