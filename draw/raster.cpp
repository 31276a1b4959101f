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

using draw::Coord;
using draw::Surface;

namespace {

// A sloped line pixel by pixel, as the walk goes: each step one pixel along
// the major axis, and along the minor one too when the error term says so.
// The line and the surface are copies that no pixel store can alias, or the
// compiler would reload them after every store. The line has at least one
// step inside the surface.
void StoreWalked(const raster::Line line, const Surface s, std::uint32_t word)
{
    const raster::LineState start = raster::LineStateAt(line, line.steps.first);
    const Coord a = line.a0 + line.sa * line.steps.first;
    Coord index = line.swapAxes ? s.Index(start.b, a) : s.Index(a, start.b);
    // One step in the buffer along the major axis, and one along both.
    const Coord along = line.swapAxes ? line.sa * s.width : line.sa;
    const Coord diagonal = along + (line.swapAxes ? line.sb : line.sb * s.width);
    const Coord twoA = 2 * line.A;
    const Coord twoB = 2 * line.B;
    Coord err = start.err;
    Coord left = line.steps.last - line.steps.first + 1;
    do {
        const bool moves = raster::LineStep(err, twoA, twoB);
        draw::StoreWord(s.pixels + index, word);
        index += moves ? diagonal : along;
    } while (--left > 0);
}

// A horizontal or vertical line (B == 0) with steps inside the surface: one
// row or column, stored from its left or top end.
void StoreStraight(const raster::Line& line, const Surface& s, std::uint32_t word)
{
    const Coord count = line.steps.last - line.steps.first + 1;
    const Coord first = line.sa > 0 ? line.steps.first : line.steps.last;
    const Coord a = line.a0 + line.sa * first;
    if (line.swapAxes)
        draw::StoreStrided(s.At(line.b0, a), count, s.width, word);
    else
        draw::StoreRun(s.At(a, line.b0), count, word);
}

// Any line, clipped. Kept out of the short lines' way (see StoreLine).
[[gnu::noinline]] void StoreClippedLine(const Surface s, std::int32_t x0, std::int32_t y0,
                                        std::int32_t x1, std::int32_t y1, std::uint32_t word)
{
    const raster::Line line = raster::ClipLine(x0, y0, x1, y1, s.width, s.height);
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

// How a line is stored: a short one with both ends inside looked up in the
// table, any other clipped, then a row or column as one run, a sloped line
// with few pixels inside walked, a longer one a slice at a time. The
// clipped forms live out of line, so that a short line pays neither for
// saving the registers they need nor for their set-up.
inline void StoreLine(const Surface& s, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                      std::int32_t y1, CColor colour)
{
    if (s.Empty())
        return;
    if (raster::IsShortLine(s, x0, y0, x1, y1))
        raster::StoreShortLine(s, x0, y0, x1 - x0, y1 - y0, colour.Packed());
    else
        StoreClippedLine(s, x0, y0, x1, y1, colour.Packed());
}

void StoreOutline(const Surface& s, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                  std::int32_t y1, CColor colour)
{
    if (s.Empty())
        return;
    const raster::Outline o = raster::ClipOutline(x0, y0, x1, y1, s.width, s.height);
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
        if (o.left)
            draw::StoreStrided(s.At(x0, o.yFirst), rows, s.width, word);
        if (o.right && (!o.left || x1 != x0))
            draw::StoreStrided(s.At(x1, o.yFirst), rows, s.width, word);
    }
}

void StoreFill(const Surface& s, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
               CColor colour)
{
    if (s.Empty())
        return;
    const raster::Box box = raster::ClipFill(x0, y0, x1, y1, s.width, s.height);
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
    StoreLine(draw::ScreenSurface(), x0, y0, x1, y1, colour);
}

void DrawLine(CImage& target, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
              CColor colour)
{
    StoreLine(draw::ImageSurface(target), x0, y0, x1, y1, colour);
}
