// DrawSprite of <glowfield/sprite.h>: an image, or a part of it, sized,
// mirrored, turned about a pivot, tinted and keyed, copied or blended.
//
// Every target pixel in sight is mapped back through the inverse transform
// (the header's rule); on each target row the pixels whose centres land in
// the sprite form one run, found from the linear maps and settled by the
// rule itself at its ends, so a row costs its run. Quarter turns (and no
// turn) take the way beside: the source column of each target column (or
// row) is the same on every row, so it is looked up once; a row that copies
// whole source pixels in order is one memcpy, mirrored a reversed copy, and
// a row repeating the one above (an integer scale) a copy of that row.

#include <glowfield/sprite.h>

#include "draw/surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using draw::Coord;
using draw::Surface;

constexpr double kQuarterTurn = 1.57079632679489661923;

// What is done with each source pixel.
struct Ink {
    bool keyed;
    std::uint32_t key; // red, green, blue
    bool tinted;
    CColor tint;
    bool blend;
    bool Plain() const { return !keyed && !tinted && !blend; }
};

inline std::uint32_t Scaled(std::uint32_t word, unsigned shift, unsigned t)
{
    return (((word >> shift) & 255u) * t + 127u) / 255u << shift;
}

inline void Put(CColor* d, std::uint32_t s, const Ink& ink)
{
    if (ink.keyed && (s & 0xFFFFFFu) == ink.key)
        return;
    if (ink.tinted)
        s = Scaled(s, 0, ink.tint.b) | Scaled(s, 8, ink.tint.g) | Scaled(s, 16, ink.tint.r) |
            Scaled(s, 24, ink.tint.a);
    if (!ink.blend) {
        draw::StoreWord(d, s);
        return;
    }
    // DrawImageAlpha's blend, alpha as if the source's were 255.
    const std::uint32_t a = s >> 24;
    const std::uint32_t w = d->Packed();
    std::uint32_t out = 0;
    for (unsigned shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sv = shift == 24 ? 255u : (s >> shift) & 255u;
        const std::uint32_t dv = (w >> shift) & 255u;
        out |= ((sv * a + dv * (255u - a) + 127u) / 255u) << shift;
    }
    draw::StoreWord(d, out);
}

// A double as a coordinate, kept far inside 64 bits.
Coord ToCoord(double v)
{
    constexpr double kFar = 4.0e18;
    return static_cast<Coord>(std::max(-kFar, std::min(kFar, v)));
}

// The source index of a position q in [0, size) of a sprite drawn `size`
// long from `count` pixels: floor(q * count / size), within the part.
inline Coord Index(double q, Coord count, double size)
{
    const double i = q * static_cast<double>(count) / size;
    if (!(i >= 1))
        return 0; // below 1 (or NaN from an extreme size): the first
    if (i >= static_cast<double>(count - 1))
        return count - 1;
    // The floor of a positive value in range: truncation (std::floor is a
    // library call on the baseline x86-64, and this runs per pixel).
    return static_cast<Coord>(i);
}

// The run of target columns [first, last] in the clip for which `inside`
// holds, an interval since it is linear in the column: from an estimate
// within a column or two of the truth, settled by `inside` itself.
template <typename Inside> void Settle(Coord& first, Coord& last, const Surface& t, Inside&& inside)
{
    first = std::max<Coord>(first - 2, t.left);
    last = std::min<Coord>(last + 2, t.right - 1);
    while (first <= last && !inside(first))
        ++first;
    while (last >= first && !inside(last))
        --last;
}

// Where lo <= a + b * p < hi for a column p, estimated in reals.
void Estimate(double a, double b, double lo, double hi, Coord& first, Coord& last)
{
    if (b == 0) {
        if (!(a >= lo && a < hi))
            last = first - 1;
        return;
    }
    double p0 = (lo - a) / b;
    double p1 = (hi - a) / b;
    if (b < 0)
        std::swap(p0, p1);
    first = std::max(first, ToCoord(std::ceil(p0)));
    last = std::min(last, ToCoord(std::floor(p1)));
}

struct Part {
    const CColor* pixels; // the part's top-left pixel
    Coord stride;
    Coord sw, sh;
    const CColor* At(Coord i, Coord j) const { return pixels + j * stride + i; }
};

struct Placement {
    Coord x, y;    // the sprite's top-left corner before turning
    double w, h;   // its size
    double px, py; // the pivot, from the corner
    double c, s;   // cosine and sine of the angle
    bool flipX, flipY;
};

// q for the centre of target pixel (px, py): q = P + R(-angle) (D - P) - corner,
// taken from the corner, d = D - corner, as q = R(-angle) d + k with the
// pivot's part k = (I - R(-angle)) P - corner found once. So the numbers stay
// the size of the sprite and the target however far off the pivot is, and a
// quarter turn, whose R is 0 and +-1, computes d and R d exactly.
struct Map {
    const Placement& p;
    double kx = (1 - p.c) * p.px - p.s * p.py;
    double ky = p.s * p.px + (1 - p.c) * p.py;
    double Dx(Coord px) const { return static_cast<double>(px - p.x) + 0.5; }
    double Dy(Coord py) const { return static_cast<double>(py - p.y) + 0.5; }
    // The parts of qx and qy that do not change along a row.
    double Ax(Coord py) const { return p.s * Dy(py) + kx; }
    double Ay(Coord py) const { return p.c * Dy(py) + ky; }
    double Qx(Coord px, Coord py) const { return p.c * Dx(px) + Ax(py); }
    double Qy(Coord px, Coord py) const { return -p.s * Dx(px) + Ay(py); }
};

// The rows the turned sprite can touch, within the target.
void Rows(const Surface& t, const Placement& p, Coord& top, Coord& bottom)
{
    double lo = INFINITY;
    double hi = -INFINITY;
    // D - corner = R(angle) q + (I - R(angle)) P, y only.
    const double ty = (1 - p.c) * p.py - p.s * p.px;
    for (double qx : {0.0, p.w})
        for (double qy : {0.0, p.h}) {
            const double y = p.s * qx + p.c * qy + ty;
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
    top = std::max<Coord>(t.top, p.y + ToCoord(std::floor(lo)) - 1);
    bottom = std::min<Coord>(t.bottom - 1, p.y + ToCoord(std::ceil(hi)) + 1);
}

void DrawTurned(const Surface& t, const Part& part, const Placement& p, const Ink& ink)
{
    const Map m{p};
    Coord top = 0, bottom = -1;
    Rows(t, p, top, bottom);
    for (Coord py = top; py <= bottom; ++py) {
        const auto inside = [&](Coord px) {
            const double qx = m.Qx(px, py);
            const double qy = m.Qy(px, py);
            return qx >= 0 && qx < p.w && qy >= 0 && qy < p.h;
        };
        Coord first = t.left, last = t.right - 1;
        // qx = Ax + c (px - x + 0.5), qy = Ay - s (px - x + 0.5).
        Estimate(m.Qx(0, py), p.c, 0, p.w, first, last);
        Estimate(m.Qy(0, py), -p.s, 0, p.h, first, last);
        Settle(first, last, t, inside);
        CColor* row = t.Row(py);
        for (Coord px = first; px <= last; ++px) {
            Coord i = Index(m.Qx(px, py), part.sw, p.w);
            Coord j = Index(m.Qy(px, py), part.sh, p.h);
            if (p.flipX)
                i = part.sw - 1 - i;
            if (p.flipY)
                j = part.sh - 1 - j;
            Put(row + px, part.At(i, j)->Packed(), ink);
        }
    }
}

// How a row of source indices reads its source row: in order (one
// memcpy), in reverse (a mirrored copy), each pixel repeated `repeat` times
// in order (an integer scale), or any other way (one index at a time).
struct Rowing {
    enum Kind { kAscending, kDescending, kRepeated, kAny } kind;
    Coord repeat;
    Coord lead; // repeated: how many times the first index stands (the run may start inside it)
};

Rowing RowingOf(const std::vector<Coord>& index)
{
    const auto n = static_cast<Coord>(index.size());
    if (index.back() - index.front() == n - 1)
        return {Rowing::kAscending, 1, 0};
    if (index.front() - index.back() == n - 1)
        return {Rowing::kDescending, 1, 0};
    // Runs of one length, ascending by one, but for the first and last.
    Coord lead = 1;
    while (lead < n && index[static_cast<std::size_t>(lead)] == index.front())
        ++lead;
    if (lead == n || index[static_cast<std::size_t>(lead)] != index.front() + 1)
        return {Rowing::kAny, 0, 0};
    Coord repeat = 1;
    while (lead + repeat < n &&
           index[static_cast<std::size_t>(lead + repeat)] == index[static_cast<std::size_t>(lead)])
        ++repeat;
    Coord want = index[static_cast<std::size_t>(lead)];
    for (Coord i = lead, run = 0; i < n; ++i) {
        if (index[static_cast<std::size_t>(i)] != want)
            return {Rowing::kAny, 0, 0};
        if (++run == repeat) {
            run = 0;
            ++want;
        }
    }
    if (lead > repeat)
        return {Rowing::kAny, 0, 0};
    return {Rowing::kRepeated, repeat, lead};
}

inline std::uint32_t WordAt(const CColor* p)
{
    std::uint32_t w;
    std::memcpy(&w, static_cast<const void*>(p), sizeof w);
    return w;
}

// A row of plain copies from `src`, the source row, by `index`.
void CopyRow(CColor* row, const CColor* src, const std::vector<Coord>& index, const Rowing& r)
{
    const auto n = static_cast<Coord>(index.size());
    switch (r.kind) {
    case Rowing::kAscending:
        std::memcpy(static_cast<void*>(row), src + index.front(),
                    static_cast<std::size_t>(n) * sizeof(CColor));
        return;
    case Rowing::kDescending: {
        // Four at a time, loaded in order and stored reversed, which the
        // compiler turns into one vector load, a shuffle and one store.
        const CColor* from = src + index.front();
        Coord i = 0;
        for (; i + 4 <= n; i += 4) {
            const CColor* at = from - i - 3;
            const std::uint32_t w0 = WordAt(at), w1 = WordAt(at + 1), w2 = WordAt(at + 2),
                                w3 = WordAt(at + 3);
            draw::StoreWord(row + i, w3);
            draw::StoreWord(row + i + 1, w2);
            draw::StoreWord(row + i + 2, w1);
            draw::StoreWord(row + i + 3, w0);
        }
        for (; i < n; ++i)
            draw::StoreWord(row + i, WordAt(from - i));
        return;
    }
    case Rowing::kRepeated: {
        Coord i = 0;
        const std::uint32_t lead = WordAt(src + index.front());
        for (; i < r.lead; ++i)
            draw::StoreWord(row + i, lead);
        const CColor* from = src + index.front() + 1;
        const Coord whole = (n - r.lead) / r.repeat;
        if (r.repeat == 2) {
            // Four source pixels to eight at a time: the compiler makes the
            // loads one vector load and the doubling two unpacks.
            Coord k = 0;
            for (; k + 4 <= whole; k += 4, i += 8) {
                const std::uint32_t w0 = WordAt(from + k), w1 = WordAt(from + k + 1),
                                    w2 = WordAt(from + k + 2), w3 = WordAt(from + k + 3);
                const std::uint32_t eight[8] = {w0, w0, w1, w1, w2, w2, w3, w3};
                std::memcpy(static_cast<void*>(row + i), eight, sizeof eight);
            }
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

// A quarter turn q (0 to 3) exactly: cosine and sine in {0, 1, -1}, so each
// target column keeps one source index on every row.
void DrawQuarter(const Surface& t, const Part& part, const Placement& p, int quarter,
                 const Ink& ink)
{
    const Map m{p};
    Coord top = 0, bottom = -1;
    Rows(t, p, top, bottom);
    if (top > bottom)
        return;
    // Along a target row the varying coordinate is qx (no turn, half turn)
    // or qy (a quarter or three).
    const bool across = quarter % 2 == 0;
    const auto along = [&](Coord px) { return across ? m.Qx(px, top) : m.Qy(px, top); };
    const double length = across ? p.w : p.h;
    const auto inRun = [&](Coord px) {
        const double q = along(px);
        return q >= 0 && q < length;
    };
    Coord first = t.left, last = t.right - 1;
    Estimate(along(0), across ? p.c : -p.s, 0, length, first, last);
    Settle(first, last, t, inRun);
    if (first > last)
        return;
    // The source index of each target column of the run.
    std::vector<Coord> index(static_cast<std::size_t>(last - first + 1));
    const Coord count = across ? part.sw : part.sh;
    const bool flip = across ? p.flipX : p.flipY;
    for (Coord px = first; px <= last; ++px) {
        const Coord k = Index(along(px), count, length);
        index[static_cast<std::size_t>(px - first)] = flip ? count - 1 - k : k;
    }
    const Coord n = last - first + 1;
    // The source index of each row, or -1 where the row misses the sprite.
    const double other = across ? p.h : p.w;
    const Coord otherCount = across ? part.sh : part.sw;
    const bool otherFlip = across ? p.flipY : p.flipX;
    std::vector<Coord> rowIndex(static_cast<std::size_t>(bottom - top + 1));
    for (Coord py = top; py <= bottom; ++py) {
        const double q = across ? m.Qy(first, py) : m.Qx(first, py);
        Coord k = -1;
        if (q >= 0 && q < other) {
            k = Index(q, otherCount, other);
            k = otherFlip ? otherCount - 1 - k : k;
        }
        rowIndex[static_cast<std::size_t>(py - top)] = k;
    }
    const Rowing rowing = RowingOf(index);
    const auto bytes = static_cast<std::size_t>(n) * sizeof(CColor);
    Coord previous = -1; // the source index of the row before, when it was copied plainly
    for (Coord py = top; py <= bottom; ++py) {
        const Coord k = rowIndex[static_cast<std::size_t>(py - top)];
        CColor* row = t.Row(py) + first;
        if (k < 0) {
            previous = -1;
            continue;
        }
        if (ink.Plain() && k == previous) {
            std::memcpy(static_cast<void*>(row), t.Row(py - 1) + first, bytes);
            continue;
        }
        if (across && ink.Plain())
            CopyRow(row, part.At(0, k), index, rowing);
        else if (across)
            for (Coord i = 0; i < n; ++i)
                Put(row + i, part.At(0, k)[index[static_cast<std::size_t>(i)]].Packed(), ink);
        else
            for (Coord i = 0; i < n; ++i)
                Put(row + i, part.At(k, index[static_cast<std::size_t>(i)])->Packed(), ink);
        previous = ink.Plain() ? k : -1;
    }
}

void Draw(const Surface& t, std::int32_t x, std::int32_t y, const CImage& image,
          const CSpriteStyle& style)
{
    if (t.Empty() || image.Empty())
        return;
    if (t.pixels == image.Pixels()) {
        const CImage copy = image;
        Draw(t, x, y, copy, style);
        return;
    }
    // The part, cut to the image.
    const Coord sx = style.sx;
    const Coord sy = style.sy;
    const Coord sw = style.sw < 0 ? Coord{image.Width()} - sx : Coord{style.sw};
    const Coord sh = style.sh < 0 ? Coord{image.Height()} - sy : Coord{style.sh};
    const Coord x0 = std::max<Coord>(sx, 0);
    const Coord y0 = std::max<Coord>(sy, 0);
    const Coord x1 = std::min<Coord>(sx + sw, image.Width());
    const Coord y1 = std::min<Coord>(sy + sh, image.Height());
    if (x1 <= x0 || y1 <= y0)
        return;
    const Part part{image.Pixels() + y0 * image.Width() + x0, image.Width(), x1 - x0, y1 - y0};
    const double scale = style.scale;
    const double w = style.width >= 0 ? style.width : static_cast<double>(part.sw) * scale;
    const double h = style.height >= 0 ? style.height : static_cast<double>(part.sh) * scale;
    const double angle = style.angle;
    if (!(w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h) && std::isfinite(angle) &&
          std::isfinite(style.pivotX) && std::isfinite(style.pivotY)))
        return;
    Placement p{x, y, w, h, style.pivotX, style.pivotY, 0, 0, style.flipX, style.flipY};
    const double turns = angle / kQuarterTurn;
    const double nearest = std::nearbyint(turns);
    int quarter = -1;
    if (std::fabs(turns - nearest) <= 1e-6) {
        quarter = static_cast<int>(std::fmod(nearest, 4.0));
        quarter = (quarter + 4) % 4;
        const double cosines[] = {1, 0, -1, 0};
        const double sines[] = {0, 1, 0, -1};
        p.c = cosines[quarter];
        p.s = sines[quarter];
    } else {
        p.c = std::cos(angle);
        p.s = std::sin(angle);
    }
    const CColor tint = style.tint;
    const Ink ink{style.keyed, style.key.Packed() & 0xFFFFFFu, tint.Packed() != 0xFFFFFFFFu, tint,
                  style.blend};
    if (quarter >= 0)
        DrawQuarter(t, part, p, quarter, ink);
    else
        DrawTurned(t, part, p, ink);
}

} // namespace

void DrawSprite(std::int32_t x, std::int32_t y, const CImage& image, const CSpriteStyle& style)
{
    Draw(draw::ScreenSurface(), x, y, image, style);
}

void DrawSprite(CImage& target, std::int32_t x, std::int32_t y, const CImage& image,
                const CSpriteStyle& style)
{
    Draw(draw::ImageSurface(target), x, y, image, style);
}
