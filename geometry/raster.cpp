#include <glowfield/raster.h>

#include <glowfield/screen.h>

#include <cstring>

namespace {

using raster::Coord;

// One pixel's store: memcpy of the colour's 32-bit word, as SetPixel does,
// which the compiler turns into vector stores for a run of pixels. The word
// is passed by value: a copy that lives in a register cannot be aliased by
// the pixel stores, so it is not reloaded after each of them.
inline void StoreWord(CColor* p, std::uint32_t word)
{
    std::memcpy(static_cast<void*>(p), &word, sizeof word);
}

// count pixels from p to the right.
inline void FillRun(CColor* p, Coord count, std::uint32_t word)
{
    for (Coord i = 0; i < count; ++i)
        StoreWord(p + i, word);
}

// count pixels from p, each `stride` pixels after the one before. Four to a
// pass: with one store a pass the loop's own branch would set the pace, where
// the stores to pixels in different rows can go at one a cycle.
inline void FillStrided(CColor* p, Coord count, Coord stride, std::uint32_t word)
{
    Coord i = 0;
    for (; i + 4 <= count; i += 4, p += 4 * stride) {
        StoreWord(p, word);
        StoreWord(p + stride, word);
        StoreWord(p + 2 * stride, word);
        StoreWord(p + 3 * stride, word);
    }
    for (; i < count; ++i, p += stride)
        StoreWord(p, word);
}

// The buffer as the stores see it. It is copied out of g_screen before the
// first store: a pixel store could alias the global's own width and buffer
// pointer, and would make the compiler reload them after every pixel.
class Target {
public:
    explicit Target(CColor colour)
        : pixels_(g_screen.pixels), width_(g_screen.width), word_(colour.Packed())
    {
    }

    CColor* Pixels() const { return pixels_; }
    CColor* At(Coord x, Coord y) const { return pixels_ + Index(x, y); }
    Coord Index(Coord x, Coord y) const { return x + y * width_; }
    Coord Width() const { return width_; }
    std::uint32_t Word() const { return word_; }

    void Store(Coord index) const { StoreWord(pixels_ + index, word_); }
    void StoreRun(CColor* p, Coord count) const { FillRun(p, count, word_); }
    void StoreStrided(CColor* p, Coord count, Coord stride) const
    {
        FillStrided(p, count, stride, word_);
    }

private:
    CColor* pixels_;
    Coord width_;
    std::uint32_t word_;
};

// One line's steps inside the buffer, stored. Straight lines and exact
// diagonals are one run of pixels. Any other line is stored a slice at a
// time: a run of pixels that all take the same move, ended by the one pixel
// that takes the other. A line at most half as steep as a diagonal moves
// along its major axis within a slice (the slice is the pixels of one minor
// coordinate) and diagonally between slices; a steeper one the other way
// round. Either way every slice after the first has one of two lengths, so
// the walk's error term is needed once per slice, not once per pixel.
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
        const raster::LineState s = raster::LineStateAt(line_, first);
        const Coord index = IndexAt(first, s.b);
        if (line_.B == line_.A)
            StoreAlong(index, count, aStride_ + bStride_); // every move diagonal
        else if (twoB_ <= line_.A)
            StoreAxialSlices(index, s.err, count);
        else
            StoreDiagonalSlices(index, s.err, count);
    }

private:
    // Slices after the first: `length` pixels, one more where `s < r`, each
    // `within` after the one before, and `between` from a slice's last pixel
    // to the next one's first. Over the slices s steps by -r, wrapping
    // around into [0, period) where the slice is the longer one.
    struct Slices {
        Coord length;
        Coord r;
        Coord period;
        Coord within;
        Coord between;
    };

    Coord IndexAt(Coord k, Coord b) const
    {
        const Coord a = line_.a0 + line_.sa * k;
        return line_.swapAxes ? target_.Index(b, a) : target_.Index(a, b);
    }

    // `count` pixels from `index` on, each `run` after the one before.
    void StoreAlong(Coord index, Coord count, Coord run) const
    {
        if (run == 1)
            target_.StoreRun(target_.Pixels() + index, count);
        else if (run == -1)
            target_.StoreRun(target_.Pixels() + index - (count - 1), count);
        else
            target_.StoreStrided(target_.Pixels() + index, count, run);
    }

    // A line at most half as steep as a diagonal. At a slice's first step
    // the error term e is negative, and the slice has the ceil(-e / 2B)
    // pixels up to the step at which e + 2B*i reaches 0; with
    // s = e + 2B*(pixels), in [0, 2B), the next slice starts at s - 2A. So
    // after the first a slice has q or q + 1 pixels, q = floor(2A / 2B), the
    // longer where s < 2A mod 2B.
    void StoreAxialSlices(Coord index, Coord err, Coord left) const
    {
        const Coord n = (-err + twoB_ - 1) / twoB_;
        const Slices slices{twoA_ / twoB_, twoA_ % twoB_, twoB_, aStride_, aStride_ + bStride_};
        StoreFirstSlice(index, n, err + twoB_ * n, left, slices);
    }

    // A line more than half as steep as a diagonal, where C = A - B steps
    // of the A do not move the minor coordinate, none two in a row. With
    // u = e + 2B at a slice's first step, not negative, the slice moves
    // diagonally while u - 2C*i stays at 0 or above, floor(u / 2C) + 1
    // times, and its last pixel, the one that does not, moves along the
    // major axis. The next slice has u' = w + 2B - 2C, w = u mod 2C; so
    // after the first a slice has q or q + 1 pixels, q = floor(D / 2C) + 2
    // with D = 4B - 2A, the longer where w >= 2C - (D mod 2C). Counting
    // s = 2C - 1 - w, that is s < D mod 2C, and s steps as the shallow
    // slices' does.
    void StoreDiagonalSlices(Coord index, Coord err, Coord left) const
    {
        const Coord twoC = twoA_ - twoB_;
        Coord u = err + twoB_;
        if (u < 0) {
            // The first step does not move; the next one always does.
            target_.Store(index);
            if (--left == 0)
                return;
            index += aStride_;
            u += twoB_;
        }
        const Coord d = 2 * twoB_ - twoA_;
        const Slices slices{d / twoC + 2, d % twoC, twoC, aStride_ + bStride_, aStride_};
        StoreFirstSlice(index, u / twoC + 2, twoC - 1 - u % twoC, left, slices);
    }

    // The first slice has n pixels; then s for the next one, and so on.
    void StoreFirstSlice(Coord index, Coord n, Coord s, Coord left, const Slices& slices) const
    {
        if (n >= left) {
            StoreAlong(index, left, slices.within);
            return;
        }
        StoreAlong(index, n, slices.within);
        index += (n - 1) * slices.within + slices.between;
        left -= n;
        if (slices.within == 1)
            StoreSlicesStepping<1>(index, s, left, slices);
        else if (slices.within == -1)
            StoreSlicesStepping<-1>(index, s, left, slices);
        else
            StoreSlicesStepping<0>(index, s, left, slices);
    }

    // Short slices with their length known to the compiler, so that the
    // loop over a slice's pixels is unrolled (and along a row merged into
    // wider stores); past eight the loop is worth its own overhead.
    template <int kStep>
    void StoreSlicesStepping(Coord index, Coord s, Coord left, const Slices& slices) const
    {
        switch (slices.length) {
        case 2:
            return StoreSlices<2, kStep>(index, s, left, slices);
        case 3:
            return StoreSlices<3, kStep>(index, s, left, slices);
        case 4:
            return StoreSlices<4, kStep>(index, s, left, slices);
        case 5:
            return StoreSlices<5, kStep>(index, s, left, slices);
        case 6:
            return StoreSlices<6, kStep>(index, s, left, slices);
        case 7:
            return StoreSlices<7, kStep>(index, s, left, slices);
        case 8:
            return StoreSlices<8, kStep>(index, s, left, slices);
        default:
            return StoreSlices<0, kStep>(index, s, left, slices);
        }
    }

    // The slices after the first. kLength is the slices' length and kStep
    // the stride within one, where not 0; 0 takes them from `slices`. All
    // of it is copied into locals, which no pixel store can alias, and the
    // choice of the longer slice is arithmetic: it follows no pattern a
    // branch predictor could learn.
    template <int kLength, int kStep>
    void StoreSlices(Coord index, Coord s, Coord left, const Slices& slices) const
    {
        const Coord q = kLength != 0 ? kLength : slices.length;
        const Coord within = kStep != 0 ? kStep : slices.within;
        const Coord shortLast = (q - 1) * within;
        const Coord between = slices.between;
        const Coord r = slices.r;
        const Coord period = slices.period;
        const std::uint32_t word = target_.Word();
        CColor* const pixels = target_.Pixels();
        // q pixels from p on: unrolled where q is known, else the loops
        // that store a row or a column.
        auto storeSlice = [q, within, word](CColor* p) {
            if (kLength != 0)
                for (Coord i = 0; i < q; ++i)
                    StoreWord(p + i * within, word);
            else if (kStep == 1)
                FillRun(p, q, word);
            else if (kStep == -1)
                FillRun(p - (q - 1), q, word);
            else
                FillStrided(p, q, within, word);
        };
        if (r == 0) {
            // Slopes such as 1:3 or 2:3, whose slices all have q pixels,
            // need no store to spare for the longer one.
            for (; left > q; left -= q, index += shortLast + between)
                storeSlice(pixels + index);
        }
        const Coord longLast = q * within;
        while (left > q) {
            // q pixels, then the last of this slice: pixel q - 1 again, or q.
            // Each choice is a select, which keeps the chain from one
            // slice's s to the next at two instructions.
            const Coord t = s - r;
            const bool longer = t < 0;
            s = longer ? t + period : t;
            const Coord last = longer ? longLast : shortLast;
            CColor* const p = pixels + index;
            storeSlice(p);
            StoreWord(p + last, word);
            index += last + between;
            left -= longer ? q + 1 : q;
        }
        // What is left lies within one slice.
        if (left > 0)
            StoreAlong(index, left, within);
    }

    // No minor step at all: one run of pixels along the major axis, stored
    // left to right or top to bottom.
    void StoreStraight(Coord first, Coord count) const
    {
        const Coord last = first + count - 1;
        CColor* p = target_.Pixels() + IndexAt(line_.sa > 0 ? first : last, line_.b0);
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
