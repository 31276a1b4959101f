#include <glowfield/triangle.h>

#include "draw/surface.h"
#include "draw/triangle_paths.h"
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
using triangle::Point;

// The products of the set-up reach 2^66: 128 bits keep them exact. A
// triangle whose corners are all within kSmall of the origin, as nearly
// every one is, keeps them below 2^63 and is worked out in 64 bits, at a
// fraction of the cost.
__extension__ typedef __int128 Wide;
constexpr Coord kSmall = Coord{1} << 30;

// n / d rounded down, for d > 0.
template <class U> U FloorDiv(U n, U d)
{
    const U q = n / d;
    return q - (n % d < 0 ? 1 : 0);
}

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

    // The edge from a corner at column ax, dy rows above its lower one,
    // starting on the corner's row, from the step's division already done:
    // stepX = floor(2dx / 2dy), stepR = 2dx - stepX 2dy.
    static Edge FromTop(Coord ax, Coord dy, Coord stepX, Coord stepR)
    {
        Edge e(2 * dy, stepX, stepR);
        e.StartAtTop(ax, dy);
        return e;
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
    Edge(Coord s, Coord stepX, Coord stepR) : s_(s), stepX_(stepX), stepR_(stepR) {}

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

// Speed trick beside FillPlain: a triangle wholly inside the clip, unclipped, in one loop.
//
// Edge's set-up for an edge from a down to b, starting on a's row, where
// both differences fit in 32 bits, as between corners inside a surface:
// floor(2dx / 2dy) = floor(dx / dy) and the remainder doubles, so the
// step's division is one of 32 bits, which costs less than one of 64.
inline Edge<Coord> EdgeFromTop(Point a, Point b)
{
    const auto dx = static_cast<std::int32_t>(b.x - a.x);
    const auto dy = static_cast<std::int32_t>(b.y - a.y);
    const std::int32_t q = FloorDiv(dx, dy);
    return Edge<Coord>::FromTop(a.x, dy, q, 2 * (Coord{dx} - Coord{q} * dy));
}

} // namespace

namespace triangle {

void FillPlain(const Surface& s, Point a, Point b, Point c, std::uint32_t word)
{
    if (Small(a) && Small(b) && Small(c))
        FillSorted<Coord>(s, a, b, c, word);
    else
        FillSorted<Wide>(s, a, b, c, word);
}

void FillInside(const Surface& s, Point a, Point b, Point c, std::uint32_t word)
{
    const Coord cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (cross == 0)
        return;
    const bool longOnLeft = cross > 0; // b to the right
    // Every edge worked out before the first row: no call inside the loop.
    const Edge<Coord> along = EdgeFromTop(a, c);
    const Edge<Coord> upper = b.y > a.y ? EdgeFromTop(a, b) : along;
    const Edge<Coord> lower = c.y > b.y ? EdgeFromTop(b, c) : along;
    Edge<Coord> left = longOnLeft ? along : upper;
    Edge<Coord> right = longOnLeft ? upper : along;
    CColor* row = s.Row(a.y);
    const Coord width = s.width;
    // The rows down to b's between the long edge and a-b, then the rest
    // between the long edge and b-c.
    for (Coord rows : {b.y - a.y, c.y - b.y}) {
        for (; rows > 0; --rows, row += width) {
            draw::StoreRun(row + left.X(), right.X() - left.X(), word);
            left.NextRow();
            right.NextRow();
        }
        (longOnLeft ? right : left) = lower;
    }
}

} // namespace triangle

namespace {

// The corners come as plain integers, in registers: points passed by value
// would go through the stack, in pieces that the loads would not match.
void Fill(const Surface& s, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
          std::int32_t x2, std::int32_t y2, std::uint32_t word)
{
    if (s.Empty())
        return;
    // Top to bottom; which of two corners on one row comes first does not
    // matter, as no centre lies on a corner's row.
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    if (y2 < y1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    if (y0 == y2)
        return;
    const Point a{x0, y0};
    const Point b{x1, y1};
    const Point c{x2, y2};
    if (triangle::WhollyInside(s, a, b, c))
        triangle::FillInside(s, a, b, c, word);
    else
        triangle::FillPlain(s, a, b, c, word);
}

} // namespace

void FillTriangle(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                  std::int32_t x2, std::int32_t y2, CColor colour)
{
    Fill(draw::ScreenSurface(), x0, y0, x1, y1, x2, y2, colour.Packed());
}

void FillTriangle(CImage& target, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                  std::int32_t y1, std::int32_t x2, std::int32_t y2, CColor colour)
{
    Fill(draw::ImageSurface(target), x0, y0, x1, y1, x2, y2, colour.Packed());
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
