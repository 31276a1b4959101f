// The raster primitives: each clips its shape to the surface
// (raster_clip.h) and stores what is left as rows and columns, whole runs
// of pixels at a time. A sloped line is walked pixel by pixel, the plain
// Bresenham walk below; StoreLine is the one place that picks, for a line,
// that walk or one of its fast paths: the table of short lines
// (raster_line_short.h) and the slices of long ones
// (raster_line_slices.cpp).

#include <glowfield/raster.h>

#include "draw/raster_clip.h"
#include "draw/raster_line_short.h"
#include "draw/raster_line_slices.h"
#include "draw/surface.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using draw::Coord;
using draw::Surface;

namespace {

// The walk's loop: `count` pixels from p, each one step along the major axis
// after the one before, or one step along both where the error term says so.
// Its arguments are copies that no pixel store can alias, or the compiler
// would reload them after every store.
template <class Term>
inline void Walk(CColor* p, Term count, Coord along, Coord diagonal, Term err, Term twoA, Term twoB,
                 std::uint32_t word)
{
    do {
        const bool moves = raster::LineStep(err, twoA, twoB);
        draw::StoreWord(p, word);
        p += moves ? diagonal : along;
    } while (--count > 0);
}

// A sloped line pixel by pixel, clipped: the walk from the first step
// inside the surface to the last. The line has at least one step inside.
inline void StoreWalked(const raster::Line line, const Surface s, std::uint32_t word)
{
    const raster::LineState start = raster::LineStateAt(line, line.steps.first);
    const Coord a = line.a0 + line.sa * line.steps.first;
    CColor* const first = line.swapAxes ? s.At(start.b, a) : s.At(a, start.b);
    // One step in the buffer along the major axis, and one along both.
    const Coord along = line.swapAxes ? line.sa * s.width : line.sa;
    const Coord diagonal = along + (line.swapAxes ? line.sb : line.sb * s.width);
    Walk(first, line.steps.last - line.steps.first + 1, along, diagonal, start.err, 2 * line.A,
         2 * line.B, word);
}

// The same for a line by (dx, dy) with both ends inside: the walk from
// (x0, y0), with none of the clipping's set-up.
inline void StoreWalkedWhole(const Surface& s, std::int32_t x0, std::int32_t y0, std::int32_t dx,
                             std::int32_t dy, std::uint32_t word)
{
    const std::int32_t ax = dx < 0 ? -dx : dx;
    const std::int32_t ay = dy < 0 ? -dy : dy;
    const bool xMajor = ax >= ay;
    const Coord stepX = (dx > 0) - (dx < 0);
    const Coord stepY = ((dy > 0) - (dy < 0)) * s.width;
    const Coord along = xMajor ? stepX : stepY;
    const std::int32_t A = xMajor ? ax : ay;
    const std::int32_t B = xMajor ? ay : ax;
    Walk(s.At(x0, y0), A + 1, along, stepX + stepY, -A, 2 * A, 2 * B, word);
}

// A horizontal or vertical line (B == 0) with steps inside the surface: one
// row or column, stored from its left or top end.
inline void StoreStraight(const raster::Line& line, const Surface& s, std::uint32_t word)
{
    const Coord count = line.steps.last - line.steps.first + 1;
    const Coord first = line.sa > 0 ? line.steps.first : line.steps.last;
    const Coord a = line.a0 + line.sa * first;
    if (line.swapAxes)
        draw::StoreStrided(s.At(line.b0, a), count, s.width, word);
    else
        draw::StoreRun(s.At(a, line.b0), count, word);
}

// Any line, clipped, into the surface that surfaceOf() gives: a row or
// column as one run, a sloped line with few pixels inside walked, a longer
// one a slice at a time. Out of line, and handed what makes the surface
// rather than the surface itself, so that StoreLine reaches it with its
// arguments in registers, and a line it stores without clipping pays
// neither for the registers this needs nor for its set-up.
template <class SurfaceOf>
[[gnu::noinline]] void StoreClippedLine(SurfaceOf surfaceOf, std::int32_t x0, std::int32_t y0,
                                        std::int32_t x1, std::int32_t y1, std::uint32_t word)
{
    const Surface s = surfaceOf();
    if (s.Empty())
        return;
    const raster::Line line = raster::ClipLine(x0, y0, x1, y1, s);
    const Coord count = line.steps.last - line.steps.first + 1;
    if (count <= 0)
        return;
    if (line.B == 0)
        StoreStraight(line, s, word);
    else if (count < raster::kSlicesFromPixels)
        StoreWalked(line, s, word);
    else
        raster::StoreLineSlices(line, s, word);
}

// The one place that picks how a line is stored. With both ends inside
// there is nothing to clip: a short line is looked up in the table
// (raster_line_short.h), a row or column is one run, a sloped line too
// short for the slices is walked whole. Any other line goes to StoreClippedLine.
template <class SurfaceOf>
inline void StoreLine(SurfaceOf surfaceOf, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                      std::int32_t y1, CColor colour)
{
    const Surface s = surfaceOf();
    const std::uint32_t word = colour.Packed();
    // Both ends inside: then the surface is not empty, and has pixels.
    if (raster::EndsInside(s, x0, y0, x1, y1)) {
        // With both ends inside, the differences fit in 32 bits.
        const std::int32_t dx = x1 - x0;
        const std::int32_t dy = y1 - y0;
        if (raster::InShortLineTable(dx, dy)) {
            raster::StoreShortLine(s, x0, y0, dx, dy, word);
            return;
        }
        // A row or a column: one run from its left or top end.
        if (dy == 0) {
            draw::StoreRun(s.At(std::min(x0, x1), y0), std::abs(dx) + 1, word);
            return;
        }
        if (dx == 0) {
            draw::StoreStrided(s.At(x0, std::min(y0, y1)), std::abs(dy) + 1, s.width, word);
            return;
        }
        const std::int32_t major = std::max(std::abs(dx), std::abs(dy));
        if (major + 1 < raster::kSlicesFromPixels) {
            StoreWalkedWhole(s, x0, y0, dx, dy, word);
            return;
        }
    }
    StoreClippedLine(surfaceOf, x0, y0, x1, y1, word);
}

void StoreOutline(const Surface& s, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                  std::int32_t y1, CColor colour)
{
    if (s.Empty())
        return;
    const raster::Outline o = raster::ClipOutline(x0, y0, x1, y1, s);
    const std::uint32_t word = colour.Packed();
    // An outline one row high stores that row once, one column wide that
    // column once.
    const Coord columns = o.xLast - o.xFirst + 1;
    if (columns > 0) {
        if (o.top)
            draw::StoreRun(s.At(o.xFirst, y0), columns, word);
        if (o.bottom && (!o.top || y1 != y0))
            draw::StoreRun(s.At(o.xFirst, y1), columns, word);
    }
    const Coord rows = o.yLast - o.yFirst + 1;
    if (rows > 0) {
        if (o.left && o.right && x1 != x0)
            draw::StoreColumnPair(s.At(x0, o.yFirst), Coord{x1} - x0, rows, s.width, word);
        else if (o.left)
            draw::StoreStrided(s.At(x0, o.yFirst), rows, s.width, word);
        else if (o.right)
            draw::StoreStrided(s.At(x1, o.yFirst), rows, s.width, word);
    }
}

void StoreFill(const Surface& s, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
               CColor colour)
{
    if (s.Empty())
        return;
    const raster::Box box = raster::ClipFill(x0, y0, x1, y1, s);
    const Coord columns = box.xLast - box.xFirst + 1;
    const Coord rows = box.yLast - box.yFirst + 1;
    if (columns <= 0 || rows <= 0)
        return;
    const std::uint32_t word = colour.Packed();
    CColor* row = s.At(box.xFirst, box.yFirst);
    if (columns == s.width) {
        // Whole rows follow each other in the buffer: one run.
        draw::StoreRun(row, columns * rows, word);
        return;
    }
    if (columns == 1) {
        draw::StoreStrided(row, rows, s.width, word);
        return;
    }
    for (Coord y = 0; y < rows; ++y, row += s.width)
        draw::StoreRun(row, columns, word);
}

} // namespace

void DrawRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, CColor colour)
{
    StoreOutline(draw::ScreenSurface(), x0, y0, x1, y1, colour);
}

void DrawRect(CImage& target, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
              CColor colour)
{
    StoreOutline(draw::ImageSurface(target), x0, y0, x1, y1, colour);
}

void FillRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, CColor colour)
{
    StoreFill(draw::ScreenSurface(), x0, y0, x1, y1, colour);
}

void FillRect(CImage& target, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
              CColor colour)
{
    StoreFill(draw::ImageSurface(target), x0, y0, x1, y1, colour);
}

void DrawLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, CColor colour)
{
    StoreLine([] { return draw::ScreenSurface(); }, x0, y0, x1, y1, colour);
}

void DrawLine(CImage& target, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
              CColor colour)
{
    StoreLine([&target] { return draw::ImageSurface(target); }, x0, y0, x1, y1, colour);
}
