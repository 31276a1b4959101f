#pragma once

// DrawLine's fast path for long sloped lines, in raster_line_slices.cpp.

#include "geometry/raster_spans.h"
#include "geometry/raster_walks.h"

namespace raster {

// Sloped lines with fewer pixels inside the buffer than this are walked
// pixel by pixel instead: on them the slices' set-up, a few 64-bit
// divisions, costs more than the slices save (measured by
// glowfield_bench_raster, whose second table times both by length).
constexpr Coord kSlicesFromPixels = 48;

// Stores the pixels WalkLineSteps(line, ...) visits, a slice at a time. For
// a sloped line (0 < B <= A) with at least one step inside the buffer.
void StoreLineSlices(const Line& line, const Target& target);

} // namespace raster
