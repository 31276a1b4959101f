#pragma once

#include "draw/surface.h"

#include <algorithm>
#include <cstdint>

// The two ways a filled triangle is stored, both from corners sorted top to
// bottom, both storing the pixels of the rule in triangle.h; the tests hold
// one against the other. The plain one walks each edge row by row, clipped,
// for any corners. The other is the speed trick for a triangle wholly
// inside the clip, as most are: nothing to clip, every edge starting on its
// own top row, both halves in one loop.
namespace triangle {

using draw::Coord;
using draw::Surface;

struct Point {
    Coord x;
    Coord y;
};

void FillPlain(const Surface& s, Point a, Point b, Point c, std::uint32_t word);

// Whether sorted corners lie inside the clip, on columns [left, right] and
// rows [top, bottom]: every pixel they bound is then inside.
inline bool WhollyInside(const Surface& s, Point a, Point b, Point c)
{
    const Coord minX = std::min({a.x, b.x, c.x});
    const Coord maxX = std::max({a.x, b.x, c.x});
    return a.y >= s.top && c.y <= s.bottom && minX >= s.left && maxX <= s.right;
}

void FillInside(const Surface& s, Point a, Point b, Point c, std::uint32_t word);

} // namespace triangle
