// DrawQuarter of sprite_paths.h: a quarter turn, no turn among them, draws
// the pixels of the rule (sprite.cpp) a faster way. Cosine and sine are 0
// and +-1, so the source column of a target column (or its source row, a
// quarter turned) is the same on every row, and the source index of a
// target row the same all along it: each is found once a call. A row that
// copies whole source pixels in order is then one memcpy, mirrored a
// reversed copy, scaled a copy repeating each pixel, and a row repeating
// the one above a copy of that row.
//
// The indices come from the rule's doubles, one division each, unless the
// pixel centres fall on the half-pixel grid of the sprite and its size is
// whole (the usual pivots and sizes), where those doubles are exact: then
// they are walked in integers, one coordinate to the next without dividing,
// and the kind of a row is told from its two ends or its whole scale.

#include "draw/sprite_paths.h"
#include "draw/vector_words.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

// The build says where the row copies are built for AVX2 too (GCC or Clang
// on x86-64).
#ifndef GLOWFIELD_SPRITE_AVX2
#define GLOWFIELD_SPRITE_AVX2 0
#endif

namespace sprite {

namespace {

// One axis of the target: along a row (the columns) or down a column (the
// rows). Under a quarter turn the sprite position of coordinate u on it is
// q(u) = sign (u - corner + 0.5) + a, just as Map computes it (the other
// axis's term is 0), `size` long, read from `count` source pixels.
struct Line {
    double sign; // +1 or -1
    double a;
    Coord corner;
    double size;
    Coord count;
    bool flip;

    double Q(Coord u) const { return sign * (static_cast<double>(u - corner) + 0.5) + a; }
    bool Inside(Coord u) const
    {
        const double q = Q(u);
        return q >= 0 && q < size;
    }
    // The rule's source index of u, inside.
    Coord RuleIndex(Coord u) const
    {
        const Coord k = Index(Q(u), count, size);
        return flip ? count - 1 - k : k;
    }
    // The coordinates inside, within [low, high): [first, last]. On an
    // exact line 0 <= 2q(u) < 2 size solved in integers, else settled by the
    // rule.
    void Run(Coord low, Coord high, Coord& first, Coord& last) const
    {
        if (Exact()) {
            const auto k2 = static_cast<Coord>(2 * a);
            const auto size2 = static_cast<Coord>(2 * size);
            // 2q(u) = sign (2 (u - corner) + 1) + k2.
            if (sign > 0) {
                first = corner + CeilHalf(-1 - k2);
                last = corner + FloorHalf(size2 - 2 - k2);
            } else {
                first = corner + CeilHalf(k2 - size2);
                last = corner + FloorHalf(k2 - 1);
            }
            first = std::max(first, low);
            last = std::min(last, high - 1);
            return;
        }
        first = low;
        last = high - 1;
        Estimate(Q(0), sign, 0, size, first, last);
        Settle(first, last, low, high, [this](Coord u) { return Inside(u); });
    }
    static Coord FloorHalf(Coord v) { return v >= 0 ? v / 2 : -((1 - v) / 2); }
    static Coord CeilHalf(Coord v) { return -FloorHalf(-v); }
    // Whether q(u) and the rule's q * count / size are exact for every u of a
    // target: a on the half-pixel grid within 2^40, so 2 q(u) is an integer
    // below 2^42, and a whole size with count * size below 2^52, so that the
    // quotient, rounded once, never reaches the next integer (it is at least
    // 1 / (2 size) below it, more than count / 2^53).
    bool Exact() const
    {
        constexpr double kGrid = 0x1p40;
        constexpr double kProduct = 0x1p52;
        // (count is 1 or more, so the product's bound holds the size below 2^52.)
        if (!(std::fabs(a) <= kGrid && static_cast<double>(count) * size < kProduct))
            return false;
        return static_cast<double>(static_cast<Coord>(2 * a)) == 2 * a &&
               static_cast<double>(static_cast<Coord>(size)) == size;
    }
    bool Forward() const { return (sign > 0) != flip; } // indices ascend along u
};

// The source index of each coordinate of a line from u on, one after the
// other. Where the line is exact they are walked as a line's steps are:
// 2q count = quotient * 2 size + rest, the quotient the index, each step
// adding the same to both (see below for a line along which 2q falls);
// elsewhere each is the rule's own.
class Indices {
public:
    Indices(const Line& line, Coord u) : line_(line), u_(u), exact_(line.Exact())
    {
        if (!exact_)
            return;
        Walk& w = walk_;
        w.size2 = 2 * static_cast<Coord>(line.size);
        // u is inside: 0 <= 2q < 2 size, and the product below 2^53.
        const Coord n = static_cast<Coord>(2 * line.Q(u)) * line.count;
        // Where 2q falls along u, walked from the far end instead, so every
        // step is upward: floor(n / 2 size) = count - 1 - floor(m / 2 size)
        // for m = 2 size count - 1 - n.
        const Coord grows = line.sign > 0 ? n : w.size2 * line.count - 1 - n;
        w.quotient = grows / w.size2;
        w.rest = grows % w.size2;
        w.stepQuotient = 2 * line.count / w.size2;
        w.stepRest = 2 * line.count % w.size2;
    }
    Coord Get() const
    {
        if (!exact_)
            return line_.RuleIndex(u_);
        return line_.Forward() ? walk_.quotient : line_.count - 1 - walk_.quotient;
    }
    void Next()
    {
        ++u_;
        if (exact_)
            walk_.Step();
    }

private:
    struct Walk {
        Coord size2, quotient, rest, stepQuotient, stepRest;
        void Step()
        {
            quotient += stepQuotient;
            rest += stepRest;
            if (rest >= size2) {
                rest -= size2;
                ++quotient;
            }
        }
    };
    const Line& line_;
    Coord u_;
    bool exact_;
    Walk walk_{};
};

// How a row of source indices reads its source row: in order (one
// memcpy), in reverse (a mirrored copy), each pixel repeated `repeat` times
// in order (an integer scale), or any other way (one index at a time, from
// the table of them).
struct Rowing {
    enum Kind { kAscending, kDescending, kRepeated, kAny } kind;
    Coord start;    // the first index
    Coord repeat{}; // repeated: how many times each index stands
    Coord lead{};   // repeated: how many times the first one does (the run may start inside it)
};

void FillTable(const Line& line, Coord first, std::vector<Coord>& table)
{
    Indices at(line, first);
    for (Coord& k : table) {
        k = at.Get();
        at.Next();
    }
}

// The kind of the row of indices of columns [first, last]. The indices are
// monotonic in the column, so two ends n - 1 apart are every index between
// in order; on an exact line whose size is a whole multiple r of its count,
// each index stands for exactly r columns (r coordinates of 2q's parity in
// [2 r i, 2 r (i + 1))). Any other row reads the table of its indices.
Rowing ColumnsOf(const Line& line, Coord first, Coord last, std::vector<Coord>& table)
{
    const Coord n = last - first + 1;
    const Coord start = line.RuleIndex(first);
    const Coord end = line.RuleIndex(last);
    if (end - start == n - 1)
        return {Rowing::kAscending, start};
    if (start - end == n - 1)
        return {Rowing::kDescending, start};
    const auto size = static_cast<Coord>(line.size);
    if (line.Exact() && line.Forward() && size % line.count == 0) {
        Coord lead = 0;
        for (Indices at(line, first); lead < n && at.Get() == start; at.Next())
            ++lead;
        return {Rowing::kRepeated, start, size / line.count, lead};
    }
    table.resize(static_cast<std::size_t>(n));
    FillTable(line, first, table);
    return {Rowing::kAny, start};
}

inline std::uint32_t WordAt(const CColor* p)
{
    std::uint32_t w;
    std::memcpy(&w, static_cast<const void*>(p), sizeof w);
    return w;
}

#if GLOWFIELD_VECTOR_WORDS
namespace vec = draw::vec;

// Four pixels in reverse order.
inline vec::Words Reversed(vec::Words v)
{
    return __builtin_shufflevector(v, v, 3, 2, 1, 0);
}
#endif

// n pixels from `from` leftwards, from the i-th on: four at a time in
// vectors, loaded in order and stored reversed (one load, one shuffle and
// one store each, four to a pass so that the loop's own count and branch do
// not set the pace), then one by one.
inline void Reverse(CColor* row, const CColor* from, Coord n, Coord i)
{
#if GLOWFIELD_VECTOR_WORDS
    for (; i + 16 <= n; i += 16)
        for (Coord k = 0; k < 16; k += 4)
            vec::Store(row + i + k, Reversed(vec::Load(from - i - k - 3)));
    for (; i + 4 <= n; i += 4)
        vec::Store(row + i, Reversed(vec::Load(from - i - 3)));
#endif
    for (; i < n; ++i)
        draw::StoreWord(row + i, WordAt(from - i));
}

#if GLOWFIELD_SPRITE_AVX2
// The same copies eight pixels a vector, for CPUs that have AVX2.
typedef std::uint32_t Eight __attribute__((vector_size(32)));

// The first whole eights of `whole` pixels from `from`, each twice, two
// vectors from one; says how many it did.
__attribute__((target("avx2"))) Coord DoubleEights(CColor* row, const CColor* from, Coord whole)
{
    Coord k = 0;
    for (; k + 8 <= whole; k += 8) {
        Eight v;
        std::memcpy(&v, static_cast<const void*>(from + k), sizeof v);
        const Eight low = __builtin_shufflevector(v, v, 0, 0, 1, 1, 2, 2, 3, 3);
        const Eight high = __builtin_shufflevector(v, v, 4, 4, 5, 5, 6, 6, 7, 7);
        std::memcpy(static_cast<void*>(row + 2 * k), &low, sizeof low);
        std::memcpy(static_cast<void*>(row + 2 * k + 8), &high, sizeof high);
    }
    return k;
}

// The pixels left after the eights, out of line: inlined, the compiler at
// -O3 unrolled them into the row loop and made that loop slower.
__attribute__((noinline)) void ReverseTail(CColor* row, const CColor* from, Coord n, Coord i)
{
    Reverse(row, from, n, i);
}

// ReverseRows below, one load, one permute and one store an eight.
__attribute__((target("avx2"))) void ReverseRowsEights(CColor* out, Coord pitch, const CColor* from,
                                                       Coord step, Coord rows, Coord n)
{
    for (Coord r = 0; r < rows; ++r, out += pitch, from += step) {
        Coord i = 0;
        // Two eights a pass, so that the loop's own count and branch do not
        // set the pace.
        for (; i + 16 <= n; i += 16) {
            Eight a, b;
            std::memcpy(&a, static_cast<const void*>(from - i - 7), sizeof a);
            std::memcpy(&b, static_cast<const void*>(from - i - 15), sizeof b);
            a = __builtin_shufflevector(a, a, 7, 6, 5, 4, 3, 2, 1, 0);
            b = __builtin_shufflevector(b, b, 7, 6, 5, 4, 3, 2, 1, 0);
            std::memcpy(static_cast<void*>(out + i), &a, sizeof a);
            std::memcpy(static_cast<void*>(out + i + 8), &b, sizeof b);
        }
        if (i != n)
            ReverseTail(out, from, n, i);
    }
}

bool CpuHasAvx2()
{
    // Also checks that the OS saves the wide registers.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
#endif

// `rows` mirrored rows: target row r, `pitch` pixels below row 0 at `out`,
// is n pixels read leftwards from from + r * step. One call for them all,
// so that a row costs its copy and no more.
void ReverseRows(CColor* out, Coord pitch, const CColor* from, Coord step, Coord rows, Coord n,
                 Copies copies)
{
#if GLOWFIELD_SPRITE_AVX2
    if (copies == Copies::kAvx2) {
        ReverseRowsEights(out, pitch, from, step, rows, n);
        return;
    }
#endif
    (void)copies;
    for (Coord r = 0; r < rows; ++r, out += pitch, from += step)
        Reverse(out, from, n, 0);
}

// A row of n plain copies from `src`, the source row, as `r` says (`index`
// holds the indices of a row of any other kind).
void CopyRow(CColor* row, const CColor* src, Coord n, const Rowing& r,
             const std::vector<Coord>& index, Copies copies)
{
    switch (r.kind) {
    case Rowing::kAscending:
        std::memcpy(static_cast<void*>(row), src + r.start,
                    static_cast<std::size_t>(n) * sizeof(CColor));
        return;
    case Rowing::kDescending:
        ReverseRows(row, 0, src + r.start, 0, 1, n, copies);
        return;
    case Rowing::kRepeated: {
        Coord i = 0;
        const std::uint32_t lead = WordAt(src + r.start);
        for (; i < r.lead; ++i)
            draw::StoreWord(row + i, lead);
        const CColor* from = src + r.start + 1;
        const Coord whole = (n - i) / r.repeat;
        if (r.repeat == 2) {
            Coord k = 0;
#if GLOWFIELD_SPRITE_AVX2
            if (copies == Copies::kAvx2) {
                k = DoubleEights(row + i, from, whole);
                i += 2 * k;
            }
#endif
#if GLOWFIELD_VECTOR_WORDS
            // Four source pixels to eight at a time: one vector load and
            // two shuffles.
            for (; k + 4 <= whole; k += 4, i += 8) {
                const vec::Words v = vec::Load(from + k);
                vec::Store(row + i, __builtin_shufflevector(v, v, 0, 0, 1, 1));
                vec::Store(row + i + 4, __builtin_shufflevector(v, v, 2, 2, 3, 3));
            }
#endif
            for (; k < whole; ++k, i += 2) {
                const std::uint32_t w = WordAt(from + k);
                draw::StoreWord(row + i, w);
                draw::StoreWord(row + i + 1, w);
            }
        } else {
            for (Coord k = 0; k < whole; ++k)
                for (Coord m = 0; m < r.repeat; ++m, ++i)
                    draw::StoreWord(row + i, WordAt(from + k));
        }
        if (i < n) {
            const std::uint32_t last = WordAt(from + whole);
            for (; i < n; ++i)
                draw::StoreWord(row + i, last);
        }
        return;
    }
    case Rowing::kAny:
        for (Coord i = 0; i < n; ++i)
            draw::StoreWord(row + i, WordAt(src + index[static_cast<std::size_t>(i)]));
        return;
    }
}

} // namespace

bool CopiesSupported(Copies copies)
{
    if (copies == Copies::kBaseline)
        return true;
#if GLOWFIELD_SPRITE_AVX2
    static const bool has = CpuHasAvx2();
    return has;
#else
    return false;
#endif
}

Copies BestCopies()
{
    return CopiesSupported(Copies::kAvx2) ? Copies::kAvx2 : Copies::kBaseline;
}

void DrawQuarter(const Surface& t, const Sprite& sprite, Copies copies)
{
    const Part& part = sprite.part;
    const Placement& p = sprite.place;
    const Ink& ink = sprite.ink;
    const Map m{p};
    // Along a target row the varying position is qx (no turn, half turn) or
    // qy (a quarter or three); down a column, the other.
    const bool across = sprite.quarter % 2 == 0;
    const Line columns = across ? Line{p.c, m.kx, p.x, p.w, part.sw, p.flipX}
                                : Line{-p.s, m.ky, p.x, p.h, part.sh, p.flipY};
    const Line rows = across ? Line{p.c, m.ky, p.y, p.h, part.sh, p.flipY}
                             : Line{p.s, m.kx, p.y, p.w, part.sw, p.flipX};
    Coord first = 0, last = -1, top = 0, bottom = -1;
    columns.Run(t.left, t.right, first, last);
    rows.Run(t.top, t.bottom, top, bottom);
    if (first > last || top > bottom)
        return;
    const Coord n = last - first + 1;
    const auto bytes = static_cast<std::size_t>(n) * sizeof(CColor);
    std::vector<Coord> table;
    if (across && ink.Plain()) {
        const Rowing rowing = ColumnsOf(columns, first, last, table);
        // Unscaled rows are each the source row below (or above) the last:
        // mirrored or not, they are copied in one pass.
        const Coord kTop = rows.RuleIndex(top);
        const Coord kBottom = rows.RuleIndex(bottom);
        const bool unscaled = kBottom - kTop == bottom - top || kTop - kBottom == bottom - top;
        if (unscaled && rowing.kind != Rowing::kRepeated && rowing.kind != Rowing::kAny) {
            const Coord step = kBottom >= kTop ? part.stride : -part.stride;
            CColor* out = t.Row(top) + first;
            const CColor* from = part.At(rowing.start, kTop);
            const Coord count = bottom - top + 1;
            if (rowing.kind == Rowing::kAscending) {
                for (Coord r = 0; r < count; ++r, out += t.width, from += step)
                    std::memcpy(static_cast<void*>(out), from, bytes);
                return;
            }
            ReverseRows(out, t.width, from, step, count, n, copies);
            return;
        }
        Coord previous = -1; // the source row of the target row above
        Indices row(rows, top);
        for (Coord py = top; py <= bottom; ++py, row.Next()) {
            const Coord k = row.Get();
            CColor* out = t.Row(py) + first;
            if (k == previous)
                std::memcpy(static_cast<void*>(out), out - t.width, bytes);
            else
                CopyRow(out, part.At(0, k), n, rowing, table, copies);
            previous = k;
        }
        return;
    }
    table.resize(static_cast<std::size_t>(n));
    FillTable(columns, first, table);
    Coord previous = -1; // as above, when it was copied plainly
    Indices row(rows, top);
    for (Coord py = top; py <= bottom; ++py, row.Next()) {
        const Coord k = row.Get();
        CColor* out = t.Row(py) + first;
        if (ink.Plain() && k == previous) {
            std::memcpy(static_cast<void*>(out), out - t.width, bytes);
            continue;
        }
        if (across)
            for (Coord i = 0; i < n; ++i)
                Put(out + i, part.At(0, k)[table[static_cast<std::size_t>(i)]].Packed(), ink);
        else
            for (Coord i = 0; i < n; ++i)
                Put(out + i, part.At(k, table[static_cast<std::size_t>(i)])->Packed(), ink);
        previous = ink.Plain() ? k : -1;
    }
}

} // namespace sprite
