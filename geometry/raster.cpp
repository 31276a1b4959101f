#include "geometry/raster.h"

#include "platform/screen.h"

#include <cstring>

namespace {

using raster::Coord;

// The buffer as the stores see it. It is copied out of g_screen before the
// first store: a pixel store could alias the global's own width and buffer
// pointer, and would make the compiler reload them after every pixel.
//
// Every store goes through memcpy of the colour's 32-bit word, as SetPixel
// does: one 32-bit store per pixel, which the compiler turns into vector
// stores for a run of pixels.
class Target {
public:
    explicit Target(CColor colour)
        : pixels_(g_screen.pixels), width_(g_screen.width), word_(colour.Packed())
    {
    }

    CColor* At(Coord x, Coord y) const { return pixels_ + Index(x, y); }
    Coord Index(Coord x, Coord y) const { return x + y * width_; }
    Coord Width() const { return width_; }

    void Store(CColor* p) const { std::memcpy(static_cast<void*>(p), &word_, sizeof word_); }
    void Store(Coord index) const { Store(pixels_ + index); }

    // count pixels from p to the right.
    void StoreRun(CColor* p, Coord count) const
    {
        for (Coord i = 0; i < count; ++i)
            Store(p + i);
    }

    // count pixels from p, each `stride` pixels after the one before.
    void StoreStrided(CColor* p, Coord count, Coord stride) const
    {
        for (Coord i = 0; i < count; ++i, p += stride)
            Store(p);
    }

private:
    CColor* pixels_;
    Coord width_;
    std::uint32_t word_;
};

// One line's steps inside the buffer, stored. Straight lines and exact
// diagonals are one run of pixels. A shallow line is stored a slice (the
// pixels of one minor coordinate) at a time. Any other is walked step by step
// from the state the walk has there, in three stretches side by side: their
// error terms do not depend on each other, so the processor overlaps them
// instead of waiting on one chain of compare-and-step (three measured faster
// than two or four here: four run out of registers).
class LineStores {
public:
    LineStores(const raster::Line& line, const Target& target)
        : line_(line), target_(target), twoA_(2 * line.A), twoB_(2 * line.B),
          aStride_(line.swapAxes ? line.sa * target.Width() : line.sa),
          bStride_(line.swapAxes ? line.sb : line.sb * target.Width())
    {
    }

    void Store() const
    {
        const Coord first = line_.steps.first;
        const Coord count = line_.steps.last - first + 1;
        if (line_.B == 0) {
            StoreStraight(first, count);
            return;
        }
        const Cursor start = CursorAt(first);
        if (line_.B == line_.A) {
            StoreAlong(start.index, count, aStride_ + bStride_); // every move diagonal
            return;
        }
        // Slices of eight pixels and more (measured: shorter ones cost more
        // than the walk in stretches below).
        constexpr Coord kShortestSlice = 8;
        if (line_.A >= kShortestSlice * line_.B) {
            StoreSlices(start, count);
            return;
        }
        constexpr Coord kStretches = 3;
        constexpr Coord kShortest = 8; // steps per stretch worth the set-up
        const Coord length = count / kStretches;
        if (length < kShortest) {
            Cursor c = start;
            Walk(c, count);
            return;
        }
        Cursor c[kStretches] = {start};
        for (Coord j = 1; j < kStretches; ++j)
            c[j] = CursorAt(first + j * length);
        for (Coord i = 0; i < length; ++i)
            for (Coord j = 0; j < kStretches; ++j)
                Step(c[j]);
        Walk(c[kStretches - 1], count - kStretches * length); // what is left of the last stretch
    }

private:
    // Where the walk stores next (an index into the buffer, which after the
    // last step may point outside it) and its error term there.
    struct Cursor {
        Coord index;
        Coord err;
    };

    Coord IndexAt(Coord k, Coord b) const
    {
        const Coord a = line_.a0 + line_.sa * k;
        return line_.swapAxes ? target_.Index(b, a) : target_.Index(a, b);
    }

    Cursor CursorAt(Coord k) const
    {
        const raster::LineState s = raster::LineStateAt(line_, k);
        return {IndexAt(k, s.b), s.err};
    }

    void Step(Cursor& c) const
    {
        const bool moves = raster::LineStep(c.err, twoA_, twoB_);
        target_.Store(c.index);
        c.index += aStride_ + (moves ? bStride_ : 0);
    }

    void Walk(Cursor& c, Coord steps) const
    {
        for (Coord i = 0; i < steps; ++i)
            Step(c);
    }

    // `count` pixels from `index` on, each `run` after the one before.
    void StoreAlong(Coord index, Coord count, Coord run) const
    {
        if (run == 1)
            target_.StoreRun(target_.At(0, 0) + index, count);
        else if (run == -1)
            target_.StoreRun(target_.At(0, 0) + index - (count - 1), count);
        else
            target_.StoreStrided(target_.At(0, 0) + index, count, run);
    }

    // A line at most an eighth as steep as a diagonal, walked a slice at a
    // time: a slice is the pixels that share one minor coordinate, a run
    // along the major axis (a row when x is the major axis). At a slice's
    // first step the error term e is negative, and the slice has the
    // ceil(-e / 2B) pixels up to the step at which e + 2B*i reaches 0; with
    // s = e + 2B*(pixels), the next slice starts at s - 2A. So a slice's
    // length follows without walking it, and after the first it is one of
    // two lengths, q or q + 1, where q = floor(2A / 2B).
    void StoreSlices(Cursor c, Coord left) const
    {
        const Coord q = twoA_ / twoB_;
        const Coord r = twoA_ % twoB_;
        Coord n = (-c.err + twoB_ - 1) / twoB_;
        if (n >= left) {
            StoreAlong(c.index, left, aStride_);
            return;
        }
        StoreAlong(c.index, n, aStride_);
        c.index += n * aStride_ + bStride_;
        left -= n;
        Coord s = c.err + twoB_ * n; // in [0, 2B)
        while (left > q) {
            // q pixels, then the last of this slice: pixel q again, or q + 1.
            const bool longer = s < r;
            n = q + longer;
            StoreAlong(c.index, q, aStride_);
            target_.Store(c.index + (n - 1) * aStride_);
            c.index += n * aStride_ + bStride_;
            left -= n;
            s += longer ? twoB_ - r : -r;
        }
        c.err = s - twoA_;
        Walk(c, left);
    }

    // No minor step at all: one run of pixels along the major axis, stored
    // left to right or top to bottom.
    void StoreStraight(Coord first, Coord count) const
    {
        const Coord last = first + count - 1;
        CColor* p = target_.At(0, 0) + IndexAt(line_.sa > 0 ? first : last, line_.b0);
        if (line_.swapAxes)
            target_.StoreStrided(p, count, target_.Width());
        else
            target_.StoreRun(p, count);
    }

    const raster::Line& line_;
    const Target& target_;
    Coord twoA_;
    Coord twoB_;
    Coord aStride_;
    Coord bStride_;
};

} // namespace

void DrawRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, CColor colour)
{
    if (g_screen.pixels == nullptr)
        return;
    const raster::Outline o = raster::ClipOutline(x0, y0, x1, y1, g_screen.width, g_screen.height);
    const Target target(colour);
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

void FillRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, CColor colour)
{
    if (g_screen.pixels == nullptr)
        return;
    const raster::Box box = raster::ClipFill(x0, y0, x1, y1, g_screen.width, g_screen.height);
    const Coord columns = box.xLast - box.xFirst + 1;
    const Coord rows = box.yLast - box.yFirst + 1;
    if (columns <= 0 || rows <= 0)
        return;
    const Target target(colour);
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

void DrawLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, CColor colour)
{
    if (g_screen.pixels == nullptr)
        return;
    const raster::Line line = raster::ClipLine(x0, y0, x1, y1, g_screen.width, g_screen.height);
    if (line.steps.first > line.steps.last)
        return;
    const Target target(colour);
    LineStores(line, target).Store();
}
