#pragma once

#include <glowfield/color.h>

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
// 0 <= y < height, in the order they are stored. Tests watch the order with a
// visitor that records.
//
// Each walk is built on a clipped description of its shape (ClipFill,
// ClipOutline, ClipLine and LineState below): the rows, columns and line
// steps that lie inside the buffer. The functions above store those same
// rows, columns and steps as whole spans instead of pixel by pixel, so they
// cover exactly the pixels the walks visit; only the order of stores within
// a call differs, which no pixel can show.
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

// The outline inside the buffer: rows y0 and y1 over columns
// [xFirst, xLast] where `top` and `bottom` say, then columns x0 and x1 over
// rows [yFirst, yLast] where `left` and `right` say. An empty range is
// first > last.
struct Outline {
    Coord xFirst, xLast;
    bool top, bottom;
    Coord yFirst, yLast;
    bool left, right;
};

inline Outline ClipOutline(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                           std::int32_t width, std::int32_t height)
{
    Outline o;
    // x0 > x1 drops the rows; the clipped range is then empty as well.
    o.top = x0 <= x1 && Inside(y0, height);
    o.bottom = x0 <= x1 && Inside(y1, height);
    o.xFirst = ClipLow(x0);
    o.xLast = ClipHigh(x1, width);
    o.left = Inside(x0, width);
    o.right = Inside(x1, width);
    o.yFirst = ClipLow(Coord{y0} + 1);
    o.yLast = ClipHigh(Coord{y1} - 1, height);
    return o;
}

template <class Visit>
void WalkRectOutline(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                     std::int32_t width, std::int32_t height, Visit&& visit)
{
    const Outline o = ClipOutline(x0, y0, x1, y1, width, height);
    if (o.top || o.bottom) {
        for (Coord x = o.xFirst; x <= o.xLast; ++x) {
            const auto cx = static_cast<std::int32_t>(x);
            if (o.top)
                visit(cx, y0);
            if (o.bottom)
                visit(cx, y1);
        }
    }
    if (o.left || o.right) {
        for (Coord y = o.yFirst; y <= o.yLast; ++y) {
            const auto cy = static_cast<std::int32_t>(y);
            if (o.left)
                visit(x0, cy);
            if (o.right)
                visit(x1, cy);
        }
    }
}

// The filled rectangle inside the buffer: rows [yFirst, yLast], each over
// columns [xFirst, xLast]; empty when either range is.
struct Box {
    Coord xFirst, xLast;
    Coord yFirst, yLast;
};

inline Box ClipFill(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                    std::int32_t width, std::int32_t height)
{
    return {ClipLow(x0), ClipHigh(Coord{x1} - 1, width), ClipLow(y0),
            ClipHigh(Coord{y1} - 1, height)};
}

template <class Visit>
void WalkRectFill(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                  std::int32_t width, std::int32_t height, Visit&& visit)
{
    const Box box = ClipFill(x0, y0, x1, y1, width, height);
    for (Coord y = box.yFirst; y <= box.yLast; ++y)
        for (Coord x = box.xFirst; x <= box.xLast; ++x)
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

// A line as the walk along its major axis a sees it, with the minor axis b:
// A >= B >= 0 and A > 0, and the pixel at step k has a = a0 + sa * k and
// b = b0 + sb * m(k), where m(k) = floor((2Bk + A) / 2A) is how often the
// error term has stepped b so far. `swapAxes` says a is y. `steps` are the
// steps whose pixel lies inside the buffer (empty for a line that misses it,
// and for two equal points). Horizontal and vertical lines are the lines
// with B == 0.
struct Line {
    Coord a0, b0, A, B;
    int sa, sb;
    bool swapAxes;
    StepRange steps;
};

// The walk's state at the start of a step: the minor coordinate and the
// error term before that step adds 2B.
struct LineState {
    Coord b;
    Coord err;
};

// Knowing m in closed form lets the walk start at the first step inside the
// buffer and stop at the last, so the part outside costs nothing.
inline StepRange InsideSteps(Coord a0, Coord b0, Coord A, Coord B, int sa, int sb,
                             std::int32_t aSize, std::int32_t bSize)
{
    StepRange k = MajorSteps(a0, sa, A, aSize);
    if (k.first > k.last)
        return k;
    // Minor steps m that keep b inside [0, bSize), turned into steps k.
    if (B == 0) {
        if (!Inside(b0, bSize))
            return {1, 0};
        return k;
    }
    const StepRange m = MajorSteps(b0, sb, B, bSize);
    if (m.first > m.last)
        return {1, 0};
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
    return k;
}

inline Line ClipLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                     std::int32_t width, std::int32_t height)
{
    const Coord dx = Coord{x1} - x0;
    const Coord dy = Coord{y1} - y0;
    const int sx = (dx > 0) - (dx < 0);
    const int sy = (dy > 0) - (dy < 0);
    const Coord ax = dx < 0 ? -dx : dx;
    const Coord ay = dy < 0 ? -dy : dy;
    Line line;
    if (dx == 0 && dy == 0) {
        line = {x0, y0, 0, 0, 0, 0, false, {1, 0}}; // two equal points draw nothing
    } else if (ax >= ay) {
        line = {x0, y0, ax, ay, sx, sy, false, {}};
        line.steps = InsideSteps(x0, y0, ax, ay, sx, sy, width, height);
    } else {
        line = {y0, x0, ay, ax, sy, sx, true, {}};
        line.steps = InsideSteps(y0, x0, ay, ax, sy, sx, height, width);
    }
    return line;
}

// The state at the start of step k, as the walk from step 0 leaves it: with
// B*k = q*A + r, m = q + (2r >= A) and err = 2r - A - 2A*(2r >= A).
inline LineState LineStateAt(const Line& line, Coord k)
{
    if (line.B == 0 || k == 0)
        return {line.b0, -line.A};
    const std::uint64_t product =
        static_cast<std::uint64_t>(line.B) * static_cast<std::uint64_t>(k);
    const auto q = static_cast<Coord>(product / static_cast<std::uint64_t>(line.A));
    const auto r = static_cast<Coord>(product % static_cast<std::uint64_t>(line.A));
    const Coord carry = 2 * r >= line.A ? 1 : 0;
    return {line.b0 + line.sb * (q + carry), 2 * r - line.A - 2 * line.A * carry};
}

// One step of the error term: adds 2B and says whether the minor coordinate
// moves on after this step's pixel, taking 2A off when it does.
inline bool LineStep(Coord& err, Coord twoA, Coord twoB)
{
    err += twoB;
    const bool moves = err >= 0;
    err -= moves ? twoA : 0;
    return moves;
}

template <class Visit>
void WalkLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
              std::int32_t width, std::int32_t height, Visit&& visit)
{
    const Line line = ClipLine(x0, y0, x1, y1, width, height);
    if (line.steps.first > line.steps.last)
        return;
    LineState s = LineStateAt(line, line.steps.first);
    const Coord twoA = 2 * line.A;
    const Coord twoB = 2 * line.B;
    for (Coord k = line.steps.first, a = line.a0 + line.sa * k; k <= line.steps.last;
         ++k, a += line.sa) {
        const bool moves = LineStep(s.err, twoA, twoB);
        if (line.swapAxes)
            visit(static_cast<std::int32_t>(s.b), static_cast<std::int32_t>(a));
        else
            visit(static_cast<std::int32_t>(a), static_cast<std::int32_t>(s.b));
        if (moves)
            s.b += line.sb;
    }
}

} // namespace raster
