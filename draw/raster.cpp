// The raster primitives: each clips its shape to the buffer (raster_walks.h)
// and stores what is left as rows and columns, whole runs of pixels at a
// time. Sloped lines are walked pixel by pixel; long ones go a slice at a
// time instead (raster_line_slices.cpp), and short ones inside the buffer
// go without clipping (raster_line_short.h). The screen's form of each and
// the image's share one body, which clips to the Surface it is given and
// stores through a Target.

#include <glowfield/raster.h>

#include "draw/raster_line_short.h"
#include "draw/raster_line_slices.h"
#include "draw/raster_spans.h"
#include "draw/raster_walks.h"
#include "draw/surface.h"

using draw::Surface;
using raster::Coord;
using raster::Target;

namespace {

// A sloped line pixel by pixel, as the walk goes: each step one pixel along
// the major axis, and along the minor one too when the error term says so.
// The line and the target are copies that no pixel store can alias, or the
// compiler would reload them after every store. The line has at least one
// step inside the buffer.
void StoreWalked(const raster::Line line, const Target target)
{
    const raster::LineState start = raster::LineStateAt(line, line.steps.first);
    const Coord a = line.a0 + line.sa * line.steps.first;
    Coord index = line.swapAxes ? target.Index(start.b, a) : target.Index(a, start.b);
    // One step in the buffer along the major axis, and one along both.
    const Coord along = line.swapAxes ? line.sa * target.Width() : line.sa;
    const Coord diagonal = along + (line.swapAxes ? line.sb : line.sb * target.Width());
    const Coord twoA = 2 * line.A;
    const Coord twoB = 2 * line.B;
    Coord err = start.err;
    Coord left = line.steps.last - line.steps.first + 1;
    do {
        const bool moves = raster::LineStep(err, twoA, twoB);
        target.Store(index);
        index += moves ? diagonal : along;
    } while (--left > 0);
}

void StoreOutline(const Surface& surface, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                  std::int32_t y1, CColor colour)
{
    if (surface.Empty())
        return;
    const raster::Outline o = raster::ClipOutline(x0, y0, x1, y1, surface.width, surface.height);
    const Target target(surface, colour);
    // An outline one row high stores that row once, one column wide that
    // column once.
    const Coord columns = o.xLast - o.xFirst + 1;
    if (columns > 0) {
        if (o.top)
            target.StoreRun(target.At(o.xFirst, y0), columns);
        if (o.bottom && (!o.top || y1 != y0))
            target.StoreRun(target.At(o.xFirst, y1), columns);
    }
    const Coord rows = o.yLast - o.yFirst + 1;
    if (rows > 0) {
        if (o.left)
            target.StoreStrided(target.At(x0, o.yFirst), rows, target.Width());
        if (o.right && (!o.left || x1 != x0))
            target.StoreStrided(target.At(x1, o.yFirst), rows, target.Width());
    }
}

void StoreFill(const Surface& surface, std::int32_t x0, std::int32_t y0, std::int32_t x1,
               std::int32_t y1, CColor colour)
{
    if (surface.Empty())
        return;
    const raster::Box box = raster::ClipFill(x0, y0, x1, y1, surface.width, surface.height);
    const Coord columns = box.xLast - box.xFirst + 1;
    const Coord rows = box.yLast - box.yFirst + 1;
    if (columns <= 0 || rows <= 0)
        return;
    const Target target(surface, colour);
    CColor* row = target.At(box.xFirst, box.yFirst);
    if (columns == target.Width()) {
        // Whole rows follow each other in the buffer: one run.
        target.StoreRun(row, columns * rows);
        return;
    }
    if (columns == 1) {
        target.StoreStrided(row, rows, target.Width());
        return;
    }
    for (Coord y = 0; y < rows; ++y, row += target.Width())
        target.StoreRun(row, columns);
}

// Any line, clipped.
void StoreClippedLine(const Surface& surface, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                      std::int32_t y1, CColor colour)
{
    if (surface.Empty())
        return;
    const raster::Line line = raster::ClipLine(x0, y0, x1, y1, surface.width, surface.height);
    const Coord count = line.steps.last - line.steps.first + 1;
    if (count <= 0)
        return;
    const Target target(surface, colour);
    if (line.B == 0) {
        // Horizontal or vertical: one row or column, stored from its left or
        // top end.
        const Coord first = line.sa > 0 ? line.steps.first : line.steps.last;
        const Coord a = line.a0 + line.sa * first;
        if (line.swapAxes)
            target.StoreStrided(target.At(line.b0, a), count, target.Width());
        else
            target.StoreRun(target.At(a, line.b0), count);
    } else if (count < raster::kSlicesFromPixels) {
        // Too short for the slices to pay for their set-up.
        StoreWalked(line, target);
    } else {
        raster::StoreLineSlices(line, target);
    }
}

// A line into the buffer with both ends inside it and short, stored without
// clipping (raster_line_short.h); false for any other line.
inline bool StoreShortLine(CColor* pixels, std::int32_t width, std::int32_t height, std::int32_t x0,
                           std::int32_t y0, std::int32_t x1, std::int32_t y1, CColor colour)
{
    return raster::StoreShortLine(x0, y0, x1, y1, {pixels, width, height}, colour.Packed());
}

// The clipped lines, kept out of DrawLine so that a short line pays neither
// for saving the registers they need nor for a Surface on the stack: lines of
// two to nine pixels 1.05x to 1.5x faster (glowfield_bench_raster), long
// shallow lines a few nanoseconds slower.
[[gnu::noinline]] void StoreClippedLineOnScreen(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                                std::int32_t y1, CColor colour)
{
    StoreClippedLine(draw::ScreenSurface(), x0, y0, x1, y1, colour);
}

[[gnu::noinline]] void StoreClippedLineOnImage(CImage& target, std::int32_t x0, std::int32_t y0,
                                               std::int32_t x1, std::int32_t y1, CColor colour)
{
    StoreClippedLine(draw::ImageSurface(target), x0, y0, x1, y1, colour);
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

// The short lines are looked for first, straight from the screen's or the
// image's own fields.
void DrawLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, CColor colour)
{
    if (g_screen.pixels == nullptr ||
        !StoreShortLine(g_screen.pixels, g_screen.width, g_screen.height, x0, y0, x1, y1, colour))
        StoreClippedLineOnScreen(x0, y0, x1, y1, colour);
}

void DrawLine(CImage& target, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
              CColor colour)
{
    if (target.pixels.empty() ||
        !StoreShortLine(target.pixels.data(), target.width, target.height, x0, y0, x1, y1, colour))
        StoreClippedLineOnImage(target, x0, y0, x1, y1, colour);
}
