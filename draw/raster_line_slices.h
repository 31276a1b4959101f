#pragma once

// DrawLine's fast path for long sloped lines, in raster_line_slices.cpp.

#include "draw/raster_clip.h"
#include "draw/surface.h"

#include <cstdint>

namespace raster {

// Sloped lines with fewer pixels inside the surface than this are walked
// pixel by pixel instead: below it the slices' set-up (a few divisions)
// costs what they save (docs/performance.md).
constexpr Coord kSlicesFromPixels = 64;

// Stores, as `word`s, the pixels the walk stores for a sloped line
// (0 < B <= A) with at least one step inside the surface, a slice at a time.
void StoreLineSlices(const Line& line, const draw::Surface& s, std::uint32_t word);

} // namespace raster
