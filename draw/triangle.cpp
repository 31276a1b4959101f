#include <glowfield/triangle.h>

#include "draw/surface.h"
#include <glowfield/raster.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#if !defined(__SIZEOF_INT128__)
#error "FillTriangle needs a 128-bit integer type for the exact edge set-up"
#endif

namespace {

using draw::Coord;
using draw::Surface;

// The products of the set-up reach 2^66: 128 bits keep them exact.
__extension__ typedef __int128 Wide;

struct Point {
    Coord x;
    Coord y;
};

// An edge from its upper corner a to its lower corner b (a.y < b.y), as the
// first column of each row whose centre is at or right of it. On row y the
// edge crosses the row's centre line at xc = a.x + dx * (y + 1/2 - a.y) / dy,
// and the pixels whose centre is at or right of xc start at
// ceil(xc - 1/2) = a.x + ceil(M / S) with M = dx * (2 * (y - a.y) + 1) - dy
// and S = 2 * dy. Row by row M grows by 2 * dx, so ceil(M / S) is kept as a
// whole part and a remainder and only the set-up divides.
class Edge {
public:
    Edge(Point a, Point b, Coord y) : s_(2 * (b.y - a.y))
    {
        const Coord dx = b.x - a.x;
        const Coord dy = b.y - a.y;
        // ceil(M / S) = floor((M + S - 1) / S)
        const Wide n = Wide{dx} * (2 * (y - a.y) + 1) - dy + s_ - 1;
        // A triangle of the usual size divides in 64 bits, which takes a
        // fraction of the time of 128.
        const Coord small = static_cast<Coord>(n);
        const Wide q = small == n ? Wide{FloorDiv(small, s_)} : FloorDiv(n, Wide{s_});
        x_ = a.x + static_cast<Coord>(q);
        r_ = static_cast<Coord>(n - q * s_);
        stepX_ = FloorDiv(2 * dx, s_);
        stepR_ = 2 * dx - stepX_ * s_;
    }

    // The first column at or right of the edge on the current row.
    Coord X() const { return x_; }

    void NextRow()
    {
        x_ += stepX_;
        r_ += stepR_;
        if (r_ >= s_) {
            r_ -= s_;
            ++x_;
        }
    }

private:
    // n / d rounded down, for d > 0.
    template <class T> static T FloorDiv(T n, T d)
    {
        const T q = n / d;
        return q - (n % d < 0 ? 1 : 0);
    }

    Coord s_;
    Coord x_ = 0;
    Coord r_ = 0;
    Coord stepX_ = 0;
    Coord stepR_ = 0;
};

// Rows [yTop, yBottom) between edges `left` and `right`, each edge running
// over at least those rows. Pixels from the left edge's column up to, not
// including, the right edge's: a centre on the left edge is in, one on the
// right edge is out.
void FillPart(const Surface& s, Point l0, Point l1, Point r0, Point r1, Coord yTop, Coord yBottom,
              std::uint32_t word)
{
    const Coord first = draw::ClipLow(yTop);
    const Coord last = draw::ClipHigh(yBottom - 1, s.height);
    if (first > last)
        return;
    Edge left(l0, l1, first);
    Edge right(r0, r1, first);
    for (Coord y = first; y <= last; ++y) {
        draw::StoreSpan(s, y, left.X(), right.X() - 1, word);
        left.NextRow();
        right.NextRow();
    }
}

void Fill(const Surface& s, Point a, Point b, Point c, CColor colour)
{
    if (s.Empty())
        return;
    // Top to bottom; which of two corners on one row comes first does not
    // matter, as no centre lies on a corner's row.
    if (b.y < a.y)
        std::swap(a, b);
    if (c.y < b.y)
        std::swap(b, c);
    if (b.y < a.y)
        std::swap(a, b);
    if (a.y == c.y)
        return;
    // Which side of the long edge a-c the middle corner b lies on.
    const Wide cross = Wide{b.x - a.x} * (c.y - a.y) - Wide{b.y - a.y} * (c.x - a.x);
    if (cross == 0)
        return;
    const std::uint32_t word = colour.Packed();
    if (cross > 0) { // b to the right: the long edge is the left one
        FillPart(s, a, c, a, b, a.y, b.y, word);
        FillPart(s, a, c, b, c, b.y, c.y, word);
    } else {
        FillPart(s, a, b, a, c, a.y, b.y, word);
        FillPart(s, b, c, a, c, b.y, c.y, word);
    }
}

} // namespace

void FillTriangle(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                  std::int32_t x2, std::int32_t y2, CColor colour)
{
    Fill(draw::ScreenSurface(), {x0, y0}, {x1, y1}, {x2, y2}, colour);
}

void FillTriangle(CImage& target, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                  std::int32_t y1, std::int32_t x2, std::int32_t y2, CColor colour)
{
    Fill(draw::ImageSurface(target), {x0, y0}, {x1, y1}, {x2, y2}, colour);
}

void DrawTriangle(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                  std::int32_t x2, std::int32_t y2, CColor colour)
{
    DrawLine(x0, y0, x1, y1, colour);
    DrawLine(x1, y1, x2, y2, colour);
    DrawLine(x2, y2, x0, y0, colour);
}

void DrawTriangle(CImage& target, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                  std::int32_t y1, std::int32_t x2, std::int32_t y2, CColor colour)
{
    DrawLine(target, x0, y0, x1, y1, colour);
    DrawLine(target, x1, y1, x2, y2, colour);
    DrawLine(target, x2, y2, x0, y0, colour);
}
