#pragma once

#include "draw/surface.h"

#include <cstdint>

// The two ways circles are stored. The plain one works row by row, clipped,
// for any circle; the eighth-circle walk is the speed trick for circles
// wholly inside the target, where there is nothing to clip. Both store the
// pixels of the rule in circle.h, and the tests hold one against the other.
namespace circle {

using draw::Coord;
using draw::Surface;

void FillRows(const Surface& s, Coord cx, Coord cy, Coord r, std::uint32_t word);
void DrawRows(const Surface& s, Coord cx, Coord cy, Coord r, std::uint32_t word);

// Whether the circle's square, r pixels each side of the centre, lies inside.
inline bool WhollyInside(const Surface& s, Coord cx, Coord cy, Coord r)
{
    return cx - r >= s.left && cy - r >= s.top && cx + r < s.right && cy + r < s.bottom;
}

// The midpoint walk over one eighth, x = 0, 1, ... while x <= y, each step
// storing the pixels (or rows) of all eight mirror images at once, with no
// square root and no clipping.
void FillOctants(const Surface& s, Coord cx, Coord cy, Coord r, std::uint32_t word);
void DrawOctants(const Surface& s, Coord cx, Coord cy, Coord r, std::uint32_t word);

} // namespace circle
