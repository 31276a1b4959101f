// The eighth-circle walk, for circles wholly inside the target: no square
// root, no clipping, and a store for each mirror image at every step (its
// gain over the rows is in docs/performance.md).

#include "draw/circle_paths.h"

namespace circle {

namespace {

// Row y from cx - w to cx + w, all inside.
inline void Row(const Surface& s, Coord cx, Coord y, Coord w, std::uint32_t word)
{
    draw::StoreRun(s.Row(y) + cx - w, 2 * w + 1, word);
}

} // namespace

// e = r*r + r - x*x - y*y says whether (x, y) is in the disc (e >= 0); a
// step in x takes 2x + 1 off it, a step down in y gives 2y - 1 back.
//
// Row t of the disc has half-width y(t) for t <= y(t), the rows the walk
// passes at x = t; each row further out, t = y, ends at the last x before y
// steps down from it.
void FillOctants(const Surface& s, Coord cx, Coord cy, Coord r, std::uint32_t word)
{
    Coord y = r;
    Coord e = r;
    for (Coord x = 0; x <= y; ++x) {
        Row(s, cx, cy - x, y, word);
        if (x != 0)
            Row(s, cx, cy + x, y, word);
        e -= 2 * x + 1;
        while (e < 0 && y > x) {
            Row(s, cx, cy - y, x, word);
            Row(s, cx, cy + y, x, word);
            e += 2 * y - 1;
            --y;
        }
    }
}

void DrawOctants(const Surface& s, Coord cx, Coord cy, Coord r, std::uint32_t word)
{
    // Pointers kept here, not looked up through s: a store may alias s, and
    // every lookup after one would load it again.
    const Coord pitch = s.width;
    CColor* const centre = s.Row(cy) + cx;
    const auto put = [word](CColor* p) { draw::StoreWord(p, word); };
    if (r == 0) {
        put(centre);
        return;
    }
    // x = 0: the four points on the axes. e = r - 1 stays >= 0, so y does
    // not step there.
    CColor* top = centre - r * pitch;    // row cy - y
    CColor* bottom = centre + r * pitch; // row cy + y
    put(top);
    put(bottom);
    put(centre - r);
    put(centre + r);
    CColor* above = centre - pitch; // row cy - x
    CColor* below = centre + pitch; // row cy + x
    Coord y = r;
    Coord e = r - 1;
    Coord x = 1;
    for (; x < y; ++x, above -= pitch, below += pitch) {
        put(top - x);
        put(top + x);
        put(bottom - x);
        put(bottom + x);
        put(above - y);
        put(above + y);
        put(below - y);
        put(below + y);
        e -= 2 * x + 1;
        if (e < 0) {
            e += 2 * y - 1;
            --y;
            top += pitch;
            bottom -= pitch;
        }
    }
    if (x == y) {
        put(top - x);
        put(top + x);
        put(bottom - x);
        put(bottom + x);
    }
}

} // namespace circle
