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

// The products of the set-up reach 2^66: 128 bits keep them exact. A
// triangle whose corners are all within kSmall of the origin, as nearly
// every one is, keeps them below 2^63 and is worked out in 64 bits, at a
// fraction of the cost.
__extension__ typedef __int128 Wide;
constexpr Coord kSmall = Coord{1} << 30;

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
// whole part and a remainder and only the set-up divides. T holds M.
template <class T> class Edge {
public:
    Edge(Point a, Point b, Coord y) : s_(2 * (b.y - a.y))
    {
        const Coord dx = b.x - a.x;
        const Coord dy = b.y - a.y;
        stepX_ = FloorDiv(2 * dx, s_);
        stepR_ = 2 * dx - stepX_ * s_;
        if (y == a.y) {
            StartAtTop(a.x, dy);
            return;
        }
        // ceil(M / S) = floor((M + S - 1) / S)
        const T n = T{dx} * (2 * (y - a.y) + 1) - dy + s_ - 1;
        const T q = FloorDiv(n, T{s_});
        x_ = a.x + static_cast<Coord>(q);
        r_ = static_cast<Coord>(n - q * s_);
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
    // On the edge's own top row M + S - 1 = dx + dy - 1, and the step's
    // division has already given dx = stepX * dy + rem, 0 <= rem < dy: with
    // stepX = 2m, dx + dy - 1 = m * S + (rem + dy - 1); with stepX = 2m + 1,
    // (m + 1) * S + (rem - 1), or m * S + (S - 1) when rem is 0. So an edge
    // that starts there, as every edge of a triangle wholly inside does,
    // needs no second division.
    void StartAtTop(Coord ax, Coord dy)
    {
        const Coord rem = stepR_ / 2;
        const Coord m = (stepX_ - (stepX_ & 1)) / 2;
        if ((stepX_ & 1) == 0) {
            x_ = ax + m;
            r_ = rem + dy - 1;
        } else if (rem > 0) {
            x_ = ax + m + 1;
            r_ = rem - 1;
        } else {
            x_ = ax + m;
            r_ = s_ - 1;
        }
    }

    // n / d rounded down, for d > 0.
    template <class U> static U FloorDiv(U n, U d)
    {
        const U q = n / d;
        return q - (n % d < 0 ? 1 : 0);
    }

    Coord s_;
    Coord x_ = 0;
    Coord r_ = 0;
    Coord stepX_ = 0;
    Coord stepR_ = 0;
};

// Rows [first, last] between edges `left` and `right`, both at row `first`
// and running over at least those rows, which are inside the surface; each
// edge ends at the row after them. Pixels from the left edge's column up to,
// not including, the right edge's: a centre on the left edge is in, one on
// the right edge is out. The loop walks copies of the edges and the
// surface, which no pixel store can alias, so they stay in registers.
template <class T>
void FillRows(const Surface s, Edge<T>& leftEdge, Edge<T>& rightEdge, Coord first, Coord last,
              std::uint32_t word)
{
    Edge<T> left = leftEdge;
    Edge<T> right = rightEdge;
    for (Coord y = first; y <= last; ++y) {
        draw::StoreSpan(s, y, left.X(), right.X() - 1, word);
        left.NextRow();
        right.NextRow();
    }
    leftEdge = left;
    rightEdge = right;
}

// Corners sorted top to bottom: the rows down to b's between the long edge
// a-c and a-b, then the rest between a-c and b-c. The long edge is set up
// once and walks on from the one part into the other.
template <class T> void FillSorted(const Surface& s, Point a, Point b, Point c, std::uint32_t word)
{
    // Which side of the long edge a-c the middle corner b lies on.
    const T cross = T{b.x - a.x} * (c.y - a.y) - T{b.y - a.y} * (c.x - a.x);
    if (cross == 0)
        return;
    const Coord top = draw::ClipLow(a.y, s.top);
    const Coord middle = draw::ClipLow(b.y, s.top);
    const Coord end = draw::ClipHigh(c.y - 1, s.bottom);
    if (top > end)
        return;
    Edge<T> along(a, c, top);
    const bool longOnLeft = cross > 0; // b to the right
    if (middle > top) {
        Edge<T> upper(a, b, top);
        const Coord last = std::min(middle - 1, end);
        if (longOnLeft)
            FillRows(s, along, upper, top, last, word);
        else
            FillRows(s, upper, along, top, last, word);
    }
    if (middle > end)
        return;
    Edge<T> lower(b, c, middle);
    if (longOnLeft)
        FillRows(s, along, lower, middle, end, word);
    else
        FillRows(s, lower, along, middle, end, word);
}

bool Small(Point p)
{
    return p.x > -kSmall && p.x < kSmall && p.y > -kSmall && p.y < kSmall;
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
    const std::uint32_t word = colour.Packed();
    if (Small(a) && Small(b) && Small(c))
        FillSorted<Coord>(s, a, b, c, word);
    else
        FillSorted<Wide>(s, a, b, c, word);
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
