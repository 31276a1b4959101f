#include "bench/line_before_spans.h"

#include "draw/raster_walks.h"
#include <glowfield/screen.h>

// The code below is DrawLine's walk as it stood before the stores went to
// spans, unchanged but for its namespace: a template on which axis is the
// major one, as it was, so that the compiler builds the same two loops.
namespace {

// The types it used have not changed since; they are taken from
// raster_walks.h.
using raster::Coord;
using raster::StepRange;

// The walk along the major axis a, with the minor axis b, for A >= B >= 0 and
// A > 0: the pixel at step k has a = a0 + sa * k and b = b0 + sb * m(k), where
// m(k) = floor((2Bk + A) / 2A) is how often the error term has stepped b so
// far. Knowing m in closed form lets the walk start at the first step inside
// the buffer and stop at the last, so the part outside costs nothing.
template <bool kSwapAxes, class Visit>
void WalkMajor(Coord a0, Coord b0, Coord A, Coord B, int sa, int sb, std::int32_t aSize,
               std::int32_t bSize, Visit&& visit)
{
    // The steps inside the buffer: the same arithmetic as then, now in
    // raster_walks.h.
    const StepRange k = raster::InsideSteps(a0, b0, A, B, sa, sb, aSize, bSize);
    if (k.first > k.last)
        return;

    // State at the start of step k.first, as the walk from step 0 leaves it:
    // with B*k = q*A + r, m = q + (2r >= A) and err = 2r - A - 2A*(2r >= A).
    const std::uint64_t product =
        static_cast<std::uint64_t>(B) * static_cast<std::uint64_t>(k.first);
    const auto q = static_cast<Coord>(product / static_cast<std::uint64_t>(A));
    const auto r = static_cast<Coord>(product % static_cast<std::uint64_t>(A));
    const Coord carry = 2 * r >= A ? 1 : 0;
    Coord b = b0 + sb * (q + carry);
    Coord err = 2 * r - A - 2 * A * carry;

    for (Coord step = k.first, a = a0 + sa * k.first; step <= k.last; ++step, a += sa) {
        err += 2 * B;
        if (kSwapAxes)
            visit(static_cast<std::int32_t>(b), static_cast<std::int32_t>(a));
        else
            visit(static_cast<std::int32_t>(a), static_cast<std::int32_t>(b));
        if (err >= 0) {
            b += sb;
            err -= 2 * A;
        }
    }
}

class StoreColour {
public:
    explicit StoreColour(CColor colour) : screen_(g_screen), colour_(colour) {}
    void operator()(std::int32_t x, std::int32_t y) { screen_.SetPixel(x, y, colour_); }

private:
    CScreen screen_;
    CColor colour_;
};

} // namespace

void DrawLineBeforeSpans(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                         CColor colour)
{
    if (g_screen.pixels == nullptr)
        return;
    const Coord dx = Coord{x1} - x0;
    const Coord dy = Coord{y1} - y0;
    if (dx == 0 && dy == 0)
        return;
    const int sx = (dx > 0) - (dx < 0);
    const int sy = (dy > 0) - (dy < 0);
    const Coord ax = dx < 0 ? -dx : dx;
    const Coord ay = dy < 0 ? -dy : dy;
    if (ax >= ay)
        WalkMajor<false>(x0, y0, ax, ay, sx, sy, g_screen.width, g_screen.height,
                         StoreColour(colour));
    else
        WalkMajor<true>(y0, x0, ay, ax, sy, sx, g_screen.height, g_screen.width,
                        StoreColour(colour));
}
