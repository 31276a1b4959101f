#pragma once

// The clipped description of the shapes of DrawRect, FillRect and DrawLine
// (<glowfield/raster.h>), for any surface size: the rows, columns and line
// steps that lie inside its clip, left <= x < right, top <= y < bottom. raster.cpp stores
// them as runs, and the line fast paths beside it (raster_line_short.h,
// raster_line_slices.cpp) store the very same steps.

#include "draw/surface.h"

#include <algorithm>
#include <cstdint>

namespace raster {

using draw::ClipHigh;
using draw::ClipLow;
using draw::Coord;
using draw::Inside;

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
                           const draw::Surface& s)
{
    Outline o;
    // x0 > x1 drops the rows; the clipped range is then empty as well.
    o.top = x0 <= x1 && Inside(y0, s.top, s.bottom);
    o.bottom = x0 <= x1 && Inside(y1, s.top, s.bottom);
    o.xFirst = ClipLow(x0, s.left);
    o.xLast = ClipHigh(x1, s.right);
    o.left = Inside(x0, s.left, s.right);
    o.right = Inside(x1, s.left, s.right);
    o.yFirst = ClipLow(Coord{y0} + 1, s.top);
    o.yLast = ClipHigh(Coord{y1} - 1, s.bottom);
    return o;
}

// The filled rectangle inside the buffer: rows [yFirst, yLast], each over
// columns [xFirst, xLast]; empty when either range is.
struct Box {
    Coord xFirst, xLast;
    Coord yFirst, yLast;
};

inline Box ClipFill(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                    const draw::Surface& s)
{
    return {ClipLow(x0, s.left), ClipHigh(Coord{x1} - 1, s.right), ClipLow(y0, s.top),
            ClipHigh(Coord{y1} - 1, s.bottom)};
}

// The steps k = 0 .. length - a pixel's distance from a0 along the axis - at
// which a0 + step * k lies in [low, high). Empty when first > last.
struct StepRange {
    Coord first;
    Coord last;
};

inline StepRange MajorSteps(Coord a0, int step, Coord length, Coord low, Coord high)
{
    // a0 + step * k in [low, high - 1]  <=>  k in [lo, hi]
    const Coord lo = step > 0 ? low - a0 : a0 - (high - 1);
    const Coord hi = step > 0 ? (high - 1) - a0 : a0 - low;
    return {std::max<Coord>(lo, 0), std::min<Coord>(hi, length)};
}

// A line as the walk along its major axis a sees it, with the minor axis b:
// A >= B >= 0 and A > 0, and the pixel at step k has a = a0 + sa * k and
// b = b0 + sb * m(k), where m(k) = floor((2Bk + A) / 2A) is how often the
// error term has stepped b so far. `swapAxes` says a is y. `steps` are the
// steps whose pixel lies inside the clip (empty for a line that misses it,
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
inline StepRange InsideSteps(Coord a0, Coord b0, Coord A, Coord B, int sa, int sb, Coord aLow,
                             Coord aHigh, Coord bLow, Coord bHigh)
{
    StepRange k = MajorSteps(a0, sa, A, aLow, aHigh);
    if (k.first > k.last)
        return k;
    // Minor steps m that keep b inside [bLow, bHigh), turned into steps k.
    if (B == 0) {
        if (!Inside(b0, bLow, bHigh))
            return {1, 0};
        return k;
    }
    const StepRange m = MajorSteps(b0, sb, B, bLow, bHigh);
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
                     const draw::Surface& s)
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
        line.steps = InsideSteps(x0, y0, ax, ay, sx, sy, s.left, s.right, s.top, s.bottom);
    } else {
        line = {y0, x0, ay, ax, sy, sx, true, {}};
        line.steps = InsideSteps(y0, x0, ay, ax, sy, sx, s.top, s.bottom, s.left, s.right);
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
// moves on after this step's pixel, taking 2A off when it does. In 32 bits
// where the line's length fits, else in 64.
template <class Term> inline bool LineStep(Term& err, Term twoA, Term twoB)
{
    err += twoB;
    const bool moves = err >= 0;
    err -= moves ? twoA : 0;
    return moves;
}

} // namespace raster
