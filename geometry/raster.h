#pragma once

#include "platform/color.h"

#include <algorithm>
#include <cstdint>

// Rectangle outlines, filled rectangles and lines, drawn straight into the
// frame buffer of g_screen. Each stores the colour's 32-bit word, alpha
// included, replacing what was there; nothing is blended. Coordinates are
// screen pixels, x to the right and y downward. No coordinate is swapped or
// sorted: reversed corners draw what the loops below make of them.
//
// All three clip: only pixels with 0 <= x < width and 0 <= y < height are
// stored, and nothing is stored while the screen has no frame buffer. A pixel
// inside the buffer comes out exactly as the unclipped drawing would put it,
// and in the same order. Coordinates may be anything a 32-bit int holds; the
// arithmetic is 64-bit, so nothing overflows, and the cost is bounded by the
// part of the shape inside the buffer, however far the rest reaches.

// Outline with both corners included: rows y0 and y1 from x0 to x1 (pixel by
// pixel, (x, y0) then (x, y1)), then columns x0 and x1 on the rows strictly
// between (row by row, (x0, y) then (x1, y)). Each corner is stored once, by
// the rows. The two parts are guarded separately: x0 > x1 drops the rows
// (leaving the two columns), y1 <= y0 + 1 drops the columns (leaving the two
// rows, which for y0 == y1 is one row stored twice); x0 == x1 is one column
// whose inner pixels are stored twice. Clipped to the buffer.
void DrawRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, CColor colour);

// Filled rectangle with the far corner excluded: rows y0 to y1 - 1, top first,
// each from x0 to x1 - 1. Covers (x1 - x0) * (y1 - y0) pixels, none when
// x0 >= x1 or y0 >= y1. So with the same numbers DrawRect outlines one column
// and one row more than FillRect fills. Clipped to the buffer.
void FillRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, CColor colour);

// Bresenham line from (x0, y0) to (x1, y1), both end points included, stored
// from the start to the end, one pixel per step along the longer axis (x when
// the two are equal). The minor coordinate steps when the error term reaches
// zero, so a pixel exactly half-way goes to the side of the end point and a
// line drawn backwards can differ in those pixels. Two equal points draw
// nothing at all. Clipped to the buffer: a line that leaves it keeps the
// pixels inside where the whole walk would put them.
void DrawLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, CColor colour);

// The pixel walks behind the three functions, for any buffer size: each calls
// visit(x, y) for the pixels of the shape inside 0 <= x < width,
// 0 <= y < height, in the order they are stored. The functions above are these
// walks with a visitor that stores the colour; tests watch the order with one
// that records.
namespace raster {

using Coord = std::int64_t;

// Pixels [first, last] of one axis that fall inside [0, size).
inline Coord ClipLow(Coord first)
{
    return std::max<Coord>(first, 0);
}
inline Coord ClipHigh(Coord last, std::int32_t size)
{
    return std::min<Coord>(last, Coord{size} - 1);
}
inline bool Inside(Coord v, std::int32_t size)
{
    return v >= 0 && v < size;
}

template <class Visit>
void WalkRectOutline(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                     std::int32_t width, std::int32_t height, Visit&& visit)
{
    if (x0 <= x1) {
        const bool top = Inside(y0, height);
        const bool bottom = Inside(y1, height);
        if (top || bottom) {
            for (Coord x = ClipLow(x0), end = ClipHigh(x1, width); x <= end; ++x) {
                const auto cx = static_cast<std::int32_t>(x);
                if (top)
                    visit(cx, y0);
                if (bottom)
                    visit(cx, y1);
            }
        }
    }
    const bool left = Inside(x0, width);
    const bool right = Inside(x1, width);
    if (left || right) {
        for (Coord y = ClipLow(Coord{y0} + 1), end = ClipHigh(Coord{y1} - 1, height); y <= end;
             ++y) {
            const auto cy = static_cast<std::int32_t>(y);
            if (left)
                visit(x0, cy);
            if (right)
                visit(x1, cy);
        }
    }
}

template <class Visit>
void WalkRectFill(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                  std::int32_t width, std::int32_t height, Visit&& visit)
{
    const Coord xBegin = ClipLow(x0);
    const Coord xEnd = ClipHigh(Coord{x1} - 1, width);
    for (Coord y = ClipLow(y0), yEnd = ClipHigh(Coord{y1} - 1, height); y <= yEnd; ++y)
        for (Coord x = xBegin; x <= xEnd; ++x)
            visit(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
}

// The steps k = 0 .. length - a pixel's distance from a0 along the axis - at
// which a0 + step * k lies in [0, size). Empty when first > last.
struct StepRange {
    Coord first;
    Coord last;
};

inline StepRange MajorSteps(Coord a0, int step, Coord length, std::int32_t size)
{
    // a0 + step * k in [0, size - 1]  <=>  k in [lo, hi]
    const Coord lo = step > 0 ? -a0 : a0 - (Coord{size} - 1);
    const Coord hi = step > 0 ? (Coord{size} - 1) - a0 : a0;
    return {std::max<Coord>(lo, 0), std::min<Coord>(hi, length)};
}

// The walk along the major axis a, with the minor axis b, for A >= B >= 0 and
// A > 0: the pixel at step k has a = a0 + sa * k and b = b0 + sb * m(k), where
// m(k) = floor((2Bk + A) / 2A) is how often the error term has stepped b so
// far. Knowing m in closed form lets the walk start at the first step inside
// the buffer and stop at the last, so the part outside costs nothing.
template <bool kSwapAxes, class Visit>
void WalkMajor(Coord a0, Coord b0, Coord A, Coord B, int sa, int sb, std::int32_t aSize,
               std::int32_t bSize, Visit&& visit)
{
    StepRange k = MajorSteps(a0, sa, A, aSize);
    if (k.first > k.last)
        return;

    // Minor steps m that keep b inside [0, bSize), turned into steps k.
    if (B == 0) {
        if (!Inside(b0, bSize))
            return;
    } else {
        const StepRange m = MajorSteps(b0, sb, B, bSize);
        if (m.first > m.last)
            return;
        // With A, B < 2^32 every product here fits in 64 unsigned bits.
        const auto uA = static_cast<std::uint64_t>(A);
        const auto uB = static_cast<std::uint64_t>(B);
        if (m.first > 0) {
            // First k with m(k) >= m.first: B*k >= A*m.first - floor(A/2).
            const std::uint64_t need = uA * static_cast<std::uint64_t>(m.first) - uA / 2;
            k.first = std::max<Coord>(k.first, static_cast<Coord>((need + uB - 1) / uB));
        }
        if (m.last < B) {
            // Last k with m(k) <= m.last: B*k <= A*m.last + ceil(A/2) - 1.
            const std::uint64_t room = uA * static_cast<std::uint64_t>(m.last) + (uA + 1) / 2 - 1;
            k.last = std::min<Coord>(k.last, static_cast<Coord>(room / uB));
        }
        if (k.first > k.last)
            return;
    }

    // State at the start of step k.first, as the walk from step 0 leaves it:
    // with B*k = q*A + r, m = q + (2r >= A) and err = 2r - A - 2A*(2r >= A).
    const std::uint64_t product =
        static_cast<std::uint64_t>(B) * static_cast<std::uint64_t>(k.first);
    const auto q = static_cast<Coord>(product / static_cast<std::uint64_t>(A));
    const auto r = static_cast<Coord>(product % static_cast<std::uint64_t>(A));
    const Coord carry = 2 * r >= A ? 1 : 0;
    Coord b = b0 + sb * (q + carry);
    Coord err = 2 * r - A - 2 * A * carry;

    for (Coord step = k.first, a = a0 + sa * k.first; step <= k.last; ++step, a += sa) {
        err += 2 * B;
        if (kSwapAxes)
            visit(static_cast<std::int32_t>(b), static_cast<std::int32_t>(a));
        else
            visit(static_cast<std::int32_t>(a), static_cast<std::int32_t>(b));
        if (err >= 0) {
            b += sb;
            err -= 2 * A;
        }
    }
}

template <class Visit>
void WalkLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
              std::int32_t width, std::int32_t height, Visit&& visit)
{
    const Coord dx = Coord{x1} - x0;
    const Coord dy = Coord{y1} - y0;
    if (dx == 0 && dy == 0)
        return; // two equal points draw nothing
    const int sx = (dx > 0) - (dx < 0);
    const int sy = (dy > 0) - (dy < 0);
    const Coord ax = dx < 0 ? -dx : dx;
    const Coord ay = dy < 0 ? -dy : dy;
    // Horizontal and vertical lines are the walks with no minor step at all.
    if (ax >= ay)
        WalkMajor<false>(x0, y0, ax, ay, sx, sy, width, height, visit);
    else
        WalkMajor<true>(y0, x0, ay, ax, sy, sx, height, width, visit);
}

} // namespace raster
