#pragma once

// DrawLine's fast path for short lines: a line whose ends both lie inside the
// surface needs no clipping, and a short one's steps are looked up instead
// of worked out. The table is checked against the walk for every line it
// holds (tests/draw/raster_line_short_test.cpp).

#include "draw/surface.h"
#include <glowfield/color.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace raster {

using draw::Coord;
using draw::Surface;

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

// Whether both ends lie inside the surface's clip. Unsigned compares from
// the clip's corner, one a coordinate: one below the corner comes out
// huge, so outside. In 32 bits: the clip lies within [0, 2^31), so an
// int32_t below it is more than 2^32 - 2^31 below its far side, and no
// difference wraps round to inside.
inline bool EndsInside(const Surface& s, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                       std::int32_t y1)
{
    // An empty clip has no width: nothing is inside.
    const auto w = static_cast<std::uint32_t>(s.right - s.left);
    const auto h = static_cast<std::uint32_t>(s.bottom - s.top);
    const auto u = [](std::int32_t v, Coord low) {
        return static_cast<std::uint32_t>(v) - static_cast<std::uint32_t>(low);
    };
    // The farther end on each axis, then both compares and one branch: the
    // ints keep the & bitwise.
    const int inside = int{std::max(u(x0, s.left), u(x1, s.left)) < w} &
                       int{std::max(u(y0, s.top), u(y1, s.top)) < h};
    return inside != 0;
}

// Whether the table holds the line by (dx, dy).
inline bool InShortLineTable(std::int32_t dx, std::int32_t dy)
{
    // Unsigned: one compare a side.
    const auto side = static_cast<std::uint32_t>(2 * kShortLineReach);
    return (static_cast<std::uint32_t>(dx + kShortLineReach) <= side) &
           (static_cast<std::uint32_t>(dy + kShortLineReach) <= side);
}

// Stores the line from (x0, y0) by (dx, dy), which the table holds, both
// ends inside the surface, as `word`s: the pixels the walk stores.
inline void StoreShortLine(const Surface& s, std::int32_t x0, std::int32_t y0, std::int32_t dx,
                           std::int32_t dy, std::uint32_t word)
{
    const ShortLineSteps& steps = kShortLines[ShortLineIndex(dx, dy)];
    const auto width = static_cast<std::ptrdiff_t>(s.width);
    const std::ptrdiff_t along = steps.alongX + steps.alongY * width;
    const std::ptrdiff_t across = steps.acrossX + steps.acrossY * width;
    std::ptrdiff_t at = x0 + y0 * width;
    unsigned diagonals = steps.diagonals;
    for (unsigned left = steps.count; left > 0; --left, diagonals >>= 1) {
        draw::StoreWord(s.pixels + at, word);
        // A mask, not a branch: which steps are diagonal follows no pattern
        // a predictor could learn from one line to the next.
        at += along + (across & -static_cast<std::ptrdiff_t>(diagonals & 1u));
    }
}

} // namespace raster
