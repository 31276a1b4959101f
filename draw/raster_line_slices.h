#pragma once

// DrawLine's fast path for long sloped lines, in raster_line_slices.cpp.

#include "draw/raster_spans.h"
#include "draw/raster_walks.h"

namespace raster {

// Sloped lines with fewer pixels inside the buffer than this are walked
// pixel by pixel instead. Measured with glowfield_bench_raster, whose second
// table times the slices and DrawLine by length (with this set high, DrawLine
// walks at every length): up to 48 pixels DrawLine's walk is as fast as the
// slices or faster (17.8 to 19.6 ns against 17.9 to 20.9 at 48), their
// set-up (a few divisions) costing what they save; from 64 on the slices
// pull ahead.
constexpr Coord kSlicesFromPixels = 64;

// Stores the pixels WalkLineSteps(line, ...) visits, a slice at a time. For
// a sloped line (0 < B <= A) with at least one step inside the buffer.
void StoreLineSlices(const Line& line, const Target& target);

} // namespace raster
