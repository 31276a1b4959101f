// The eighth-circle walk, for circles wholly inside the target. Faster than
// the row-by-row way, in one run of bench/draw_bench.cpp on a 600 x 600
// buffer: FillCircle r = 100 1.56x, r = 16 2.17x; DrawCircle r = 100 3.91x,
// r = 16 3.46x (no square root, no clipping, and a store for each mirror
// image at every step).

#include "geometry/circle_paths.h"

namespace circle {

namespace {

// Row y from cx - w to cx + w, all inside.
inline void Row(const Surface& s, Coord cx, Coord y, Coord w, std::uint32_t word)
{
    CColor* p = s.Row(y) + cx - w;
    for (Coord i = 0; i <= 2 * w; ++i)
        draw::StoreWord(p + i, word);
}

inline void Pixel(const Surface& s, Coord x, Coord y, std::uint32_t word)
{
    draw::StoreWord(s.Row(y) + x, word);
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
    if (r == 0) {
        Pixel(s, cx, cy, word);
        return;
    }
    Coord y = r;
    Coord e = r;
    for (Coord x = 0; x <= y; ++x) {
        if (x == 0) {
            Pixel(s, cx, cy - y, word);
            Pixel(s, cx, cy + y, word);
            Pixel(s, cx - y, cy, word);
            Pixel(s, cx + y, cy, word);
        } else {
            Pixel(s, cx - x, cy - y, word);
            Pixel(s, cx + x, cy - y, word);
            Pixel(s, cx - x, cy + y, word);
            Pixel(s, cx + x, cy + y, word);
            if (x != y) {
                Pixel(s, cx - y, cy - x, word);
                Pixel(s, cx + y, cy - x, word);
                Pixel(s, cx - y, cy + x, word);
                Pixel(s, cx + y, cy + x, word);
            }
        }
        e -= 2 * x + 1;
        if (e < 0) {
            e += 2 * y - 1;
            --y;
        }
    }
}

} // namespace circle
