// Sloped lines stored a slice at a time instead of a pixel at a time: the
// fast path of DrawLine for lines of kSlicesFromPixels pixels or more.
// Guarded by tests/draw/raster_spans_test.cpp, which holds it to the walk
// pixel for pixel.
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

using draw::StoreRun;
using draw::StoreStrided;
using draw::StoreWord;
using draw::Surface;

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
void StoreAlong(const Surface& s, Coord index, Coord count, Coord run, std::uint32_t word)
{
    if (run == 1)
        StoreRun(s.pixels + index, count, word);
    else if (run == -1)
        StoreRun(s.pixels + index - (count - 1), count, word);
    else
        StoreStrided(s.pixels + index, count, run, word);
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
        StoreRun(p, q, word);
    } else if constexpr (kStep == -1) {
        StoreRun(p - (q - 1), q, word);
    } else {
        StoreStrided(p, q, within, word);
    }
}

// The slices after the first, `left` pixels from `index` on. kLength is the
// slices' length and kStep the stride within one, where not 0; 0 takes them
// from `slices`. All of it is copied into locals, which no pixel store can
// alias, and the choice of the longer slice is arithmetic: it follows no
// pattern a branch predictor could learn.
template <int kLength, int kStep>
void StoreSlices(const Surface& surface, std::uint32_t word, Coord index, Coord s, Coord left,
                 const Slices& slices)
{
    const Coord q = kLength != 0 ? kLength : slices.length;
    const Coord within = kStep != 0 ? kStep : slices.within;
    const Coord shortLast = (q - 1) * within;
    const Coord between = slices.between;
    const Coord r = slices.r;
    const Coord period = slices.period;
    CColor* const pixels = surface.pixels;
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
        StoreAlong(surface, index, left, within, word);
}

// Slices of up to eight pixels with their length known to the compiler, so
// their stores unroll; past eight the loop over a slice is worth its own
// overhead.
template <int kStep>
void StoreSlicesStepping(const Surface& surface, std::uint32_t word, Coord index, Coord s,
                         Coord left, const Slices& slices)
{
    using Store = void (*)(const Surface&, std::uint32_t, Coord, Coord, Coord, const Slices&);
    // Lengths 2 to 8: no slice after the first is shorter than 2.
    static constexpr Store kByLength[] = {
        StoreSlices<2, kStep>, StoreSlices<3, kStep>, StoreSlices<4, kStep>, StoreSlices<5, kStep>,
        StoreSlices<6, kStep>, StoreSlices<7, kStep>, StoreSlices<8, kStep>,
    };
    const Coord unrolled = slices.length - 2;
    const Store store = unrolled < 7 ? kByLength[unrolled] : StoreSlices<0, kStep>;
    store(surface, word, index, s, left, slices);
}

// The first slice has n pixels; s is that of the next one.
void StoreFromFirstSlice(const Surface& surface, std::uint32_t word, Coord index, Coord n, Coord s,
                         Coord left, const Slices& slices)
{
    if (n >= left) {
        StoreAlong(surface, index, left, slices.within, word);
        return;
    }
    StoreAlong(surface, index, n, slices.within, word);
    index += (n - 1) * slices.within + slices.between;
    left -= n;
    if (slices.within == 1)
        StoreSlicesStepping<1>(surface, word, index, s, left, slices);
    else if (slices.within == -1)
        StoreSlicesStepping<-1>(surface, word, index, s, left, slices);
    else
        StoreSlicesStepping<0>(surface, word, index, s, left, slices);
}

} // namespace

void StoreLineSlices(const Line& line, const Surface& surface, std::uint32_t word)
{
    const Coord first = line.steps.first;
    Coord left = line.steps.last - first + 1;
    const Coord aStride = line.swapAxes ? line.sa * surface.width : line.sa;
    const Coord bStride = line.swapAxes ? line.sb : line.sb * surface.width;
    const LineState state = LineStateAt(line, first);
    const Coord a = line.a0 + line.sa * first;
    Coord index = line.swapAxes ? surface.Index(state.b, a) : surface.Index(a, state.b);
    const Coord twoA = 2 * line.A;
    const Coord twoB = 2 * line.B;
    if (line.B == line.A) {
        StoreAlong(surface, index, left, aStride + bStride, word);
    } else if (twoB <= line.A) {
        const Coord n = (-state.err + twoB - 1) / twoB;
        const Slices slices{twoA / twoB, twoA % twoB, twoB, aStride, aStride + bStride};
        StoreFromFirstSlice(surface, word, index, n, state.err + twoB * n, left, slices);
    } else {
        const Coord twoC = twoA - twoB;
        Coord u = state.err + twoB;
        if (u < 0) {
            // A first step that does not move; the next one does.
            StoreWord(surface.pixels + index, word);
            if (--left == 0)
                return;
            index += aStride;
            u += twoB;
        }
        const Coord d = 2 * twoB - twoA;
        const Slices slices{d / twoC + 2, d % twoC, twoC, aStride + bStride, aStride};
        StoreFromFirstSlice(surface, word, index, u / twoC + 2, twoC - 1 - u % twoC, left, slices);
    }
}

} // namespace raster
