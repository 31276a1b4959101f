#pragma once

// The pixel walks of DrawRect, FillRect and DrawLine for any buffer size:
// each calls visit(x, y) for every pixel of the shape inside 0 <= x < width,
// 0 <= y < height, one at a time, in the order the drawing rules store them.
// Built on the library's clipped description of each shape
// (draw/raster_clip.h), which raster_test.cpp holds to the literal rules of
// raster_reference.h; the drawing's faster stores are held to these walks
// pixel for pixel. For the tests and the benchmarks; not part of the library.

#include "draw/raster_clip.h"

#include <cstdint>

namespace raster {

// The clip of a whole buffer width x height, which is all the walks read.
inline draw::Surface WholeBounds(Coord width, Coord height)
{
    return {nullptr, width, height, 0, 0, width, height};
}

template <class Visit>
void WalkRectOutline(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                     std::int32_t width, std::int32_t height, Visit&& visit)
{
    const Outline o = ClipOutline(x0, y0, x1, y1, WholeBounds(width, height));
    // Along [first, last] of one axis, the pixels on line a (where useA says)
    // and on line b (where useB says) of the other; `down` says the walk
    // goes down columns.
    const auto lines = [&visit](Coord first, Coord last, std::int32_t a, bool useA, std::int32_t b,
                                bool useB, bool down) {
        if (!useA && !useB)
            return;
        for (Coord i = first; i <= last; ++i) {
            const auto c = static_cast<std::int32_t>(i);
            if (useA)
                down ? visit(a, c) : visit(c, a);
            if (useB)
                down ? visit(b, c) : visit(c, b);
        }
    };
    lines(o.xFirst, o.xLast, y0, o.top, y1, o.bottom, false);
    lines(o.yFirst, o.yLast, x0, o.left, x1, o.right, true);
}

template <class Visit>
void WalkRectFill(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                  std::int32_t width, std::int32_t height, Visit&& visit)
{
    const Box box = ClipFill(x0, y0, x1, y1, WholeBounds(width, height));
    for (Coord y = box.yFirst; y <= box.yLast; ++y)
        for (Coord x = box.xFirst; x <= box.xLast; ++x)
            visit(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
}

// The steps of a clipped line, from line.steps.first to line.steps.last.
template <class Visit> void WalkLineSteps(const Line& line, Visit&& visit)
{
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

template <class Visit>
void WalkLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
              std::int32_t width, std::int32_t height, Visit&& visit)
{
    WalkLineSteps(ClipLine(x0, y0, x1, y1, WholeBounds(width, height)), visit);
}

} // namespace raster
