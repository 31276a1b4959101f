// Sloped lines stored a slice at a time instead of a pixel at a time: the
// fast path of DrawLine for lines of kSlicesFromPixels pixels or more.
// Measured gain (glowfield_bench_raster, against one store per pixel the
// walk visits): 3 to 6 times faster on 270- to 290-pixel lines whose slices
// run along rows (44 ns against 135 for the octant's middle slope, 22
// against 134 at 1:8), 2 to 2.5 times on those whose slices run down
// columns or diagonals; 1.6 to 1.9 times at 64 pixels; against DrawLine's
// own walk, none below about 50, where the set-up costs what they save.
// Guarded by tests/draw/raster_spans_test.cpp, which holds it to the walk
// of raster_walks.h pixel for pixel.
//
// A line runs along its major axis a, A steps, while its minor coordinate b
// moves B times (0 < B <= A). The walk adds 2B to its error term at every
// step and moves b once the term reaches 0, taking 2A off it. A slice is a
// run of pixels that all take the same move, ended by one pixel that takes
// the other; every slice after the first has one of two lengths, so the
// error term is needed once a slice instead of once a pixel.
//
// Exact diagonals (B == A) move diagonally at every step: one strided run.
//
// Slopes up to one half (2B <= A) move along a within a slice (the pixels
// of one b) and diagonally from one slice to the next. At a slice's first
// step the error term e is negative, and the slice has n = ceil(-e / 2B)
// pixels, up to the step at which e + 2B * n reaches 0. With
// s = e + 2B * n, in [0, 2B), the next slice starts at e' = s - 2A. Writing
// 2A = 2B * q + r, it has q pixels, or q + 1 where s < r, and its own s' is
// s - r, plus 2B where the slice was the longer one: s steps by -r and wraps
// around [0, 2B).
//
// Slopes over one half (2B > A) move diagonally within a slice and along a
// between slices; C = A - B steps do not move b, never two in a row. With
// u = e + 2B at a slice's first step (not negative: a step that does not
// move is followed by one that does), the slice moves diagonally while
// u - 2C * i stays at 0 or above, floor(u / 2C) + 1 times, and its last
// pixel moves along a. The next slice starts at u' = w + D, where
// w = u mod 2C and D = 4B - 2A. Writing D = 2C * q' + r', it has q' + 2
// pixels, or q' + 3 where w + r' >= 2C. Counting s = 2C - 1 - w instead,
// that is s < r', and s steps by -r' and wraps around [0, 2C) just as the s
// of slopes up to one half does, so one loop stores both.

#include "draw/raster_line_slices.h"

namespace raster {

namespace {

// A line's slices after the first: `length` pixels, one more where s < r,
// each `within` after the one before, and `between` from a slice's last pixel
// to the next one's first; s steps by -r and wraps around [0, period).
struct Slices {
    Coord length;
    Coord r;
    Coord period;
    Coord within;
    Coord between;
};

// `count` pixels from `index` on, each `run` after the one before.
void StoreAlong(const Target& target, Coord index, Coord count, Coord run)
{
    if (run == 1)
        target.StoreRun(target.Pixels() + index, count);
    else if (run == -1)
        target.StoreRun(target.Pixels() + index - (count - 1), count);
    else
        target.StoreStrided(target.Pixels() + index, count, run);
}

// q pixels from p on, `within` apart: unrolled where kLength gives q to the
// compiler (and along a row merged into wider stores), else the loops that
// store a row or a column.
template <int kLength, int kStep>
inline void StoreSlice(CColor* p, Coord q, Coord within, std::uint32_t word)
{
    if constexpr (kLength != 0) {
        for (Coord i = 0; i < kLength; ++i)
            StoreWord(p + i * within, word);
    } else if constexpr (kStep == 1) {
        FillRun(p, q, word);
    } else if constexpr (kStep == -1) {
        FillRun(p - (q - 1), q, word);
    } else {
        FillStrided(p, q, within, word);
    }
}

// The slices after the first, `left` pixels from `index` on. kLength is the
// slices' length and kStep the stride within one, where not 0; 0 takes them
// from `slices`. All of it is copied into locals, which no pixel store can
// alias, and the choice of the longer slice is arithmetic: it follows no
// pattern a branch predictor could learn.
template <int kLength, int kStep>
void StoreSlices(const Target& target, Coord index, Coord s, Coord left, const Slices& slices)
{
    const Coord q = kLength != 0 ? kLength : slices.length;
    const Coord within = kStep != 0 ? kStep : slices.within;
    const Coord shortLast = (q - 1) * within;
    const Coord between = slices.between;
    const Coord r = slices.r;
    const Coord period = slices.period;
    const std::uint32_t word = target.Word();
    CColor* const pixels = target.Pixels();
    if (r == 0) {
        // Slopes such as 1:3 or 2:3, whose slices all have q pixels, need
        // no store to spare for the longer one.
        for (; left > q; left -= q, index += shortLast + between)
            StoreSlice<kLength, kStep>(pixels + index, q, within, word);
    }
    const Coord longLast = q * within;
    while (left > q) {
        // q pixels, then the last of this slice: pixel q - 1 again, or q.
        // Each choice is a select, which keeps the chain from one slice's s
        // to the next at two instructions.
        const Coord t = s - r;
        const bool longer = t < 0;
        s = longer ? t + period : t;
        const Coord last = longer ? longLast : shortLast;
        CColor* const p = pixels + index;
        StoreSlice<kLength, kStep>(p, q, within, word);
        StoreWord(p + last, word);
        index += last + between;
        left -= longer ? q + 1 : q;
    }
    // What is left lies within one slice.
    if (left > 0)
        StoreAlong(target, index, left, within);
}

// Slices of up to eight pixels with their length known to the compiler;
// past eight the loop over a slice is worth its own overhead. Measured gain
// over the general loops alone: 2 to 4 times on 290-pixel lines (67 ns
// against 258 for the octant's middle slope), nothing where the slices run
// down columns at 1:8 or 1:32.
template <int kStep>
void StoreSlicesStepping(const Target& target, Coord index, Coord s, Coord left,
                         const Slices& slices)
{
    switch (slices.length) {
    case 2:
        return StoreSlices<2, kStep>(target, index, s, left, slices);
    case 3:
        return StoreSlices<3, kStep>(target, index, s, left, slices);
    case 4:
        return StoreSlices<4, kStep>(target, index, s, left, slices);
    case 5:
        return StoreSlices<5, kStep>(target, index, s, left, slices);
    case 6:
        return StoreSlices<6, kStep>(target, index, s, left, slices);
    case 7:
        return StoreSlices<7, kStep>(target, index, s, left, slices);
    case 8:
        return StoreSlices<8, kStep>(target, index, s, left, slices);
    default:
        return StoreSlices<0, kStep>(target, index, s, left, slices);
    }
}

// The first slice has n pixels; s is that of the next one.
void StoreFromFirstSlice(const Target& target, Coord index, Coord n, Coord s, Coord left,
                         const Slices& slices)
{
    if (n >= left) {
        StoreAlong(target, index, left, slices.within);
        return;
    }
    StoreAlong(target, index, n, slices.within);
    index += (n - 1) * slices.within + slices.between;
    left -= n;
    if (slices.within == 1)
        StoreSlicesStepping<1>(target, index, s, left, slices);
    else if (slices.within == -1)
        StoreSlicesStepping<-1>(target, index, s, left, slices);
    else
        StoreSlicesStepping<0>(target, index, s, left, slices);
}

} // namespace

void StoreLineSlices(const Line& line, const Target& target)
{
    const Coord first = line.steps.first;
    Coord left = line.steps.last - first + 1;
    const Coord aStride = line.swapAxes ? line.sa * target.Width() : line.sa;
    const Coord bStride = line.swapAxes ? line.sb : line.sb * target.Width();
    const LineState state = LineStateAt(line, first);
    const Coord a = line.a0 + line.sa * first;
    Coord index = line.swapAxes ? target.Index(state.b, a) : target.Index(a, state.b);
    const Coord twoA = 2 * line.A;
    const Coord twoB = 2 * line.B;
    if (line.B == line.A) {
        StoreAlong(target, index, left, aStride + bStride);
    } else if (twoB <= line.A) {
        const Coord n = (-state.err + twoB - 1) / twoB;
        const Slices slices{twoA / twoB, twoA % twoB, twoB, aStride, aStride + bStride};
        StoreFromFirstSlice(target, index, n, state.err + twoB * n, left, slices);
    } else {
        const Coord twoC = twoA - twoB;
        Coord u = state.err + twoB;
        if (u < 0) {
            // A first step that does not move; the next one does.
            target.Store(index);
            if (--left == 0)
                return;
            index += aStride;
            u += twoB;
        }
        const Coord d = 2 * twoB - twoA;
        const Slices slices{d / twoC + 2, d % twoC, twoC, aStride + bStride, aStride};
        StoreFromFirstSlice(target, index, u / twoC + 2, twoC - 1 - u % twoC, left, slices);
    }
}

} // namespace raster
