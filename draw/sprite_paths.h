#pragma once

#include "draw/surface.h"

#include <glowfield/sprite.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

// The two ways DrawSprite (<glowfield/sprite.h>) draws. The plain one maps
// every target pixel in sight back through the inverse transform, the
// header's rule as it reads; the fast one draws quarter turns (no turn
// among them) from each column's and each row's source index, found once.
// Both draw the same pixels, and the tests hold one against the other.
namespace sprite {

using draw::Coord;
using draw::Surface;

// The part of the image drawn, cut to it.
struct Part {
    const CColor* pixels; // its top-left pixel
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

// What is done with each source pixel.
struct Ink {
    bool keyed;
    std::uint32_t key; // red, green, blue
    bool tinted;
    CColor tint;
    bool blend;
    bool Plain() const { return !keyed && !tinted && !blend; }
};

// A DrawSprite call made ready: `quarter` is 0 to 3 for a quarter turn
// taken exactly, -1 for any other angle.
struct Sprite {
    Part part;
    Placement place;
    Ink ink;
    int quarter;
};

// DrawSprite's arguments as a Sprite; false when it draws nothing.
bool Prepare(std::int32_t x, std::int32_t y, const CImage& image, const CSpriteStyle& style,
             Sprite& out);

// The rule, pixel by pixel, at any angle.
void DrawPlain(const Surface& t, const Sprite& sprite);

// The instructions of the fast way's row copies: the four-pixel vectors of
// every build, or AVX2's eight where the build has them and the CPU too.
enum class Copies { kBaseline, kAvx2 };
bool CopiesSupported(Copies copies);
Copies BestCopies(); // the widest supported

// The speed trick for quarter turns: source indices once a call, rows copied whole.
void DrawQuarter(const Surface& t, const Sprite& sprite, Copies copies);

// q for the centre of target pixel (px, py): q = P + R(-angle) (D - P) - corner,
// taken from the corner, d = D - corner, as q = R(-angle) d + k with the
// pivot's part k = (I - R(-angle)) (P - corner) found once. So the numbers stay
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

// A double as a coordinate, kept far inside 64 bits.
inline Coord ToCoord(double v)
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

// Where lo <= a + b * u < hi for a coordinate u, estimated in reals and
// cut to [first, last].
inline void Estimate(double a, double b, double lo, double hi, Coord& first, Coord& last)
{
    if (b == 0) {
        if (!(a >= lo && a < hi))
            last = first - 1;
        return;
    }
    double u0 = (lo - a) / b;
    double u1 = (hi - a) / b;
    if (b < 0)
        std::swap(u0, u1);
    first = std::max(first, ToCoord(std::ceil(u0)));
    last = std::min(last, ToCoord(std::floor(u1)));
}

// The run of coordinates [first, last] within [low, high) for which
// `inside` holds, an interval since it is linear in the coordinate: from an
// estimate within a coordinate or two of the truth, settled by `inside`
// itself.
template <typename Inside>
void Settle(Coord& first, Coord& last, Coord low, Coord high, Inside&& inside)
{
    first = std::max<Coord>(first - 2, low);
    last = std::min<Coord>(last + 2, high - 1);
    while (first <= last && !inside(first))
        ++first;
    while (last >= first && !inside(last))
        --last;
}

inline std::uint32_t Scaled(std::uint32_t word, unsigned shift, unsigned t)
{
    return (((word >> shift) & 255u) * t + 127u) / 255u << shift;
}

// One source pixel's word s into the target pixel d, keyed, tinted and
// blended as the ink says.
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

} // namespace sprite
