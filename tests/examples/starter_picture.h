#pragma once

// What the starter template's window shows, worked out pixel by pixel from
// what its code says, without the framework's raster code. Shared by the
// tests that run the starter natively and under Wine.

#include "tests/kit/expected_picture.h"

#include <cstdint>

namespace testsupport {

constexpr int kStarterWidth = 640;
constexpr int kStarterHeight = 480;

// The window with the pointer at (mx, my) in its coordinates: the mouse
// square filled while the left button is held.
inline ExpectedPicture StarterPicture(int mx, int my, bool held)
{
    constexpr int kHalf = 4; // the mouse square is 2 * kHalf + 1 pixels wide
    // The starter's colours, as the X server shows them (0xRRGGBB).
    constexpr std::uint32_t kBackground = 0x181C28; // (24, 28, 40)
    constexpr std::uint32_t kBorder = 0xC8C8D2;     // (200, 200, 210)
    constexpr std::uint32_t kBox = 0xDC503C;        // (220, 80, 60)
    constexpr std::uint32_t kDiagonal = 0x50C878;   // (80, 200, 120)
    constexpr std::uint32_t kRule = 0xFAC832;       // (250, 200, 50)
    constexpr std::uint32_t kMouse = 0xFFFFFF;

    ExpectedPicture p(kStarterWidth, kStarterHeight, kBackground);
    for (int x = 0; x < kStarterWidth; ++x) {
        p.Set(x, 0, kBorder);
        p.Set(x, kStarterHeight - 1, kBorder);
    }
    for (int y = 0; y < kStarterHeight; ++y) {
        p.Set(0, y, kBorder);
        p.Set(kStarterWidth - 1, y, kBorder);
    }
    for (int y = 40; y < 160; ++y)
        for (int x = 40; x < 240; ++x)
            p.Set(x, y, kBox);
    // From (40, 440) up to (240, 240): one step right and one up each pixel.
    for (int i = 0; i <= 200; ++i)
        p.Set(40 + i, 440 - i, kDiagonal);
    for (int x = 300; x <= 600; ++x)
        p.Set(x, 400, kRule);
    for (int y = my - kHalf; y <= my + kHalf; ++y)
        for (int x = mx - kHalf; x <= mx + kHalf; ++x) {
            const bool edge =
                x == mx - kHalf || x == mx + kHalf || y == my - kHalf || y == my + kHalf;
            if (held || edge)
                p.Set(x, y, kMouse);
        }
    return p;
}

} // namespace testsupport
