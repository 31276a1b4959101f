#pragma once

// DrawLine's fast path for short lines: a line whose ends both lie inside the
// buffer needs no clipping, and a short one's steps can be looked up instead
// of worked out. The table is checked against the walk of raster_walks.h for
// every line it holds (tests/draw/raster_line_short_test.cpp).
//
// Measured with glowfield_bench_raster against the walk storing each pixel,
// on an AMD EPYC (Zen 3): 10,000 random lines with ends up to 8 pixels apart
// 2.8x to 3.1x faster (the clipped walk that DrawLine took before: 0.95x),
// lines of 2 to 64 pixels 1.06x to 1.7x (before: 0.83x to 1.86x, slower up
// to 5 pixels). On an Intel Xeon (Ice Lake): 2.05x, and 1.18x to 1.64x.

#include "draw/raster_line_slices.h"
#include "draw/raster_spans.h"
#include <glowfield/color.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace raster {

// A buffer of width x height pixels; pixel (x, y) is pixels[x + y * width].
struct ShortLineBuffer {
    CColor* pixels;
    std::int32_t width;
    std::int32_t height;
};

// How far apart, on either axis, the ends of a line the fast path takes may be.
constexpr std::int32_t kShortLineReach = 8;
constexpr std::int32_t kShortLineSide = 2 * kShortLineReach + 1;

// The line from (0, 0) to (dx, dy) as the walk stores it: `count` pixels from
// the start, each one step of (alongX, alongY) after the one before, plus one
// of (acrossX, acrossY) where bit i of `diagonals` says the step after pixel
// i is diagonal.
struct ShortLineSteps {
    std::uint8_t count;
    std::uint8_t diagonals;
    std::int8_t alongX, alongY;
    std::int8_t acrossX, acrossY;
};

using ShortLineTable = std::array<ShortLineSteps, kShortLineSide * kShortLineSide>;

constexpr std::size_t ShortLineIndex(std::int32_t dx, std::int32_t dy)
{
    return static_cast<std::size_t>((dy + kShortLineReach) * kShortLineSide +
                                    (dx + kShortLineReach));
}

constexpr int Sign(std::int32_t v)
{
    return (v > 0) - (v < 0);
}

// The drawing rule's error term, run for every (dx, dy): a step along the
// major axis each pixel, and along the minor one too when the term, having
// gained 2B, is not negative (it then gives back 2A).
constexpr ShortLineTable ShortLineTableOfTheWalk()
{
    ShortLineTable table{};
    for (std::int32_t dy = -kShortLineReach; dy <= kShortLineReach; ++dy)
        for (std::int32_t dx = -kShortLineReach; dx <= kShortLineReach; ++dx) {
            ShortLineSteps s{};
            const std::int32_t ax = dx < 0 ? -dx : dx;
            const std::int32_t ay = dy < 0 ? -dy : dy;
            const bool xMajor = ax >= ay;
            const std::int32_t a = xMajor ? ax : ay;
            const std::int32_t b = xMajor ? ay : ax;
            // Two equal points store nothing.
            s.count = static_cast<std::uint8_t>(a == 0 ? 0 : a + 1);
            s.alongX = static_cast<std::int8_t>(xMajor ? Sign(dx) : 0);
            s.alongY = static_cast<std::int8_t>(xMajor ? 0 : Sign(dy));
            s.acrossX = static_cast<std::int8_t>(xMajor ? 0 : Sign(dx));
            s.acrossY = static_cast<std::int8_t>(xMajor ? Sign(dy) : 0);
            std::int32_t err = -a;
            for (std::int32_t k = 0; k < a; ++k) {
                err += 2 * b;
                if (err >= 0) {
                    s.diagonals = static_cast<std::uint8_t>(s.diagonals | 1u << k);
                    err -= 2 * a;
                }
            }
            table[ShortLineIndex(dx, dy)] = s;
        }
    return table;
}

inline constexpr ShortLineTable kShortLines = ShortLineTableOfTheWalk();

// A sloped line inside the buffer below kSlicesFromPixels pixels, walked
// without clipping: the walk's own loop, with none of its set-up.
inline void StoreInsideLine(std::int32_t x0, std::int32_t y0, std::int32_t dx, std::int32_t dy,
                            ShortLineBuffer buffer, std::uint32_t word)
{
    const std::ptrdiff_t width = buffer.width;
    const std::int32_t ax = dx < 0 ? -dx : dx;
    const std::int32_t ay = dy < 0 ? -dy : dy;
    const bool xMajor = ax >= ay;
    const std::ptrdiff_t stepX = Sign(dx);
    const std::ptrdiff_t stepY = Sign(dy) * width;
    const std::ptrdiff_t along = xMajor ? stepX : stepY;
    const std::ptrdiff_t across = xMajor ? stepY : stepX;
    const std::int32_t twoA = 2 * (xMajor ? ax : ay);
    const std::int32_t twoB = 2 * (xMajor ? ay : ax);
    std::int32_t err = -twoA / 2;
    std::ptrdiff_t at = x0 + y0 * width;
    for (std::int32_t left = twoA / 2 + 1; left > 0; --left) {
        err += twoB;
        const bool moves = err >= 0;
        err -= moves ? twoA : 0;
        StoreWord(buffer.pixels + at, word);
        at += moves ? along + across : along;
    }
}

// When both ends lie inside the buffer, and the line is no more than
// kShortLineReach long on either axis or sloped and below kSlicesFromPixels
// pixels, stores the line's pixels (those WalkLine visits) as `word`s and
// returns true; otherwise stores nothing and returns false.
inline bool StoreShortLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                           ShortLineBuffer buffer, std::uint32_t word)
{
    // A size below zero holds no pixel, like a size of zero.
    const auto w = static_cast<std::uint32_t>(std::max(buffer.width, 0));
    const auto h = static_cast<std::uint32_t>(std::max(buffer.height, 0));
    // With both ends inside, the differences fit in 32 bits.
    const bool inside = (static_cast<std::uint32_t>(x0) < w) &
                        (static_cast<std::uint32_t>(y0) < h) &
                        (static_cast<std::uint32_t>(x1) < w) & (static_cast<std::uint32_t>(y1) < h);
    if (!inside)
        return false;
    const std::int32_t dx = x1 - x0;
    const std::int32_t dy = y1 - y0;
    const auto side = static_cast<std::uint32_t>(2 * kShortLineReach);
    if ((static_cast<std::uint32_t>(dx + kShortLineReach) > side) |
        (static_cast<std::uint32_t>(dy + kShortLineReach) > side)) {
        // Longer: straight lines go as runs, long ones as slices.
        const std::int32_t major = std::max(std::abs(dx), std::abs(dy));
        if (dx == 0 || dy == 0 || major + 1 >= kSlicesFromPixels)
            return false;
        StoreInsideLine(x0, y0, dx, dy, buffer, word);
        return true;
    }
    const ShortLineSteps& s = kShortLines[ShortLineIndex(dx, dy)];
    const std::ptrdiff_t width = buffer.width;
    const std::ptrdiff_t along = s.alongX + s.alongY * width;
    const std::ptrdiff_t across = s.acrossX + s.acrossY * width;
    std::ptrdiff_t at = x0 + y0 * width;
    unsigned diagonals = s.diagonals;
    for (unsigned left = s.count; left > 0; --left, diagonals >>= 1) {
        StoreWord(buffer.pixels + at, word);
        // A mask, not a branch: which steps are diagonal follows no pattern
        // a predictor could learn from one line to the next.
        at += along + (across & -static_cast<std::ptrdiff_t>(diagonals & 1u));
    }
    return true;
}

} // namespace raster
