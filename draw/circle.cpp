#include <glowfield/circle.h>

#include "draw/circle_paths.h"
#include "draw/surface.h"

#include <cmath>
#include <cstdint>

namespace {

using draw::Coord;
using draw::Surface;

// floor(sqrt(n)) exactly: the double root is within one of it.
Coord ISqrt(Coord n)
{
    auto s = static_cast<Coord>(std::sqrt(static_cast<double>(n)));
    while (s * s > n)
        --s;
    while ((s + 1) * (s + 1) <= n)
        ++s;
    return s;
}

// The half-width of the disc's row t pixels from the centre: the largest w
// with w*w + t*t <= r2 (r2 = r*r + r), or -1 when the row is outside. `near`
// is the half-width of a neighbouring row: from one row to the next it
// changes by a few pixels except near the top and bottom, so stepping from
// there is exact and saves the square root on most rows.
Coord HalfWidth(Coord r2, Coord t, Coord near)
{
    const Coord rest = r2 - t * t;
    if (rest < 0)
        return -1;
    Coord w = near < 0 ? 0 : near;
    for (int step = 0; step < 4; ++step) {
        if (w * w > rest)
            --w;
        else if ((w + 1) * (w + 1) <= rest)
            ++w;
        else
            return w;
    }
    return ISqrt(rest);
}

// The rows of the circle inside the surface.
struct Rows {
    Coord first;
    Coord last;
};

Rows VisibleRows(const Surface& s, Coord cy, Coord r)
{
    return {draw::ClipLow(cy - r, s.top), draw::ClipHigh(cy + r, s.bottom)};
}

void StorePixel(const Surface& s, Coord y, Coord x, std::uint32_t word)
{
    if (draw::Inside(x, s.left, s.right))
        draw::StoreWord(s.Row(y) + x, word);
}

} // namespace

void circle::FillRows(const Surface& s, Coord cx, Coord cy, Coord r, std::uint32_t word)
{
    const Coord r2 = r * r + r;
    const Rows rows = VisibleRows(s, cy, r);
    Coord w = -1;
    for (Coord y = rows.first; y <= rows.last; ++y) {
        w = HalfWidth(r2, y < cy ? cy - y : y - cy, w);
        draw::StoreSpan(s, y, cx - w, cx + w, word);
    }
}

// Row t of the outline holds the offsets |dx| in [lo, hi], the pixels that
// end their columns there (those with |dx| <= t and no disc pixel below,
// that is |dx| > the half-width of row t + 1), and the end of the row, w,
// when w >= t.
void circle::DrawRows(const Surface& s, Coord cx, Coord cy, Coord r, std::uint32_t word)
{
    const Coord r2 = r * r + r;
    const Rows rows = VisibleRows(s, cy, r);
    Coord w = -1;
    Coord below = -1;
    for (Coord y = rows.first; y <= rows.last; ++y) {
        const Coord t = y < cy ? cy - y : y - cy;
        w = HalfWidth(r2, t, w);
        below = HalfWidth(r2, t + 1, below);
        const Coord lo = below + 1;
        const Coord hi = w < t ? w : t;
        if (lo <= hi) {
            draw::StoreSpan(s, y, cx + lo, cx + hi, word);
            draw::StoreSpan(s, y, cx - hi, cx - (lo == 0 ? 1 : lo), word);
        }
        if (w >= t && !(lo <= w && w <= hi)) {
            StorePixel(s, y, cx + w, word);
            if (w > 0)
                StorePixel(s, y, cx - w, word);
        }
    }
}

namespace {

using Path = void (*)(const Surface& s, Coord cx, Coord cy, Coord r, std::uint32_t word);

// The one place a circle picks its path: the eighth-circle walk when it
// lies wholly inside, the rows when it must be clipped.
template <Path kOctants, Path kRows>
void StoreCircle(const Surface& s, Coord cx, Coord cy, Coord r, CColor colour)
{
    if (r < 0 || s.Empty())
        return;
    if (circle::WhollyInside(s, cx, cy, r))
        kOctants(s, cx, cy, r, colour.Packed());
    else
        kRows(s, cx, cy, r, colour.Packed());
}

void Fill(const Surface& s, Coord cx, Coord cy, Coord r, CColor colour)
{
    StoreCircle<circle::FillOctants, circle::FillRows>(s, cx, cy, r, colour);
}

void Draw(const Surface& s, Coord cx, Coord cy, Coord r, CColor colour)
{
    StoreCircle<circle::DrawOctants, circle::DrawRows>(s, cx, cy, r, colour);
}

} // namespace

void DrawCircle(std::int32_t cx, std::int32_t cy, std::int32_t r, CColor colour)
{
    Draw(draw::ScreenSurface(), cx, cy, r, colour);
}

void FillCircle(std::int32_t cx, std::int32_t cy, std::int32_t r, CColor colour)
{
    Fill(draw::ScreenSurface(), cx, cy, r, colour);
}

void DrawCircle(CImage& target, std::int32_t cx, std::int32_t cy, std::int32_t r, CColor colour)
{
    Draw(draw::ImageSurface(target), cx, cy, r, colour);
}

void FillCircle(CImage& target, std::int32_t cx, std::int32_t cy, std::int32_t r, CColor colour)
{
    Fill(draw::ImageSurface(target), cx, cy, r, colour);
}
