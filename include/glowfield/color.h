#pragma once

#include <cstdint>

// One pixel of the frame buffer. The fields sit in memory as blue, green,
// red, alpha, so on a little-endian machine the four bytes read as one
// ARGB8888 word: exactly what the texture expects, with no conversion.
struct CColor {
    std::uint8_t b;
    std::uint8_t g;
    std::uint8_t r;
    std::uint8_t a;

    // Opaque black.
    constexpr CColor() : b(0), g(0), r(0), a(255) {}

    // Red first, as people say it; memory order is another matter.
    constexpr CColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
        : b(blue), g(green), r(red), a(alpha)
    {
    }

    // Opaque: CColor(255, 200, 40).
    constexpr CColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
        : b(blue), g(green), r(red), a(255)
    {
    }

    // From a packed 0xAARRGGBB word.
    constexpr explicit CColor(std::uint32_t packed)
        : b(static_cast<std::uint8_t>(packed)), g(static_cast<std::uint8_t>(packed >> 8)),
          r(static_cast<std::uint8_t>(packed >> 16)), a(static_cast<std::uint8_t>(packed >> 24))
    {
    }

    // The same pixel as a 0xAARRGGBB word.
    constexpr std::uint32_t Packed() const
    {
        return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 |
               static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
    }
};

static_assert(sizeof(CColor) == 4, "a CColor must be exactly one 32-bit pixel");
