// DrawSprite of <glowfield/sprite.h>: an image, or a part of it, sized,
// mirrored, turned about a pivot, tinted and keyed, copied or blended.
//
// The plain way is here: every target pixel in sight is mapped back through
// the inverse transform (the header's rule); on each target row the pixels
// whose centres land in the sprite form one run, found from the linear maps
// and settled by the rule itself at its ends, so a row costs its run.
// Quarter turns (and no turn) take the fast way of sprite_fast.cpp.

#include <glowfield/sprite.h>

#include "draw/sprite_paths.h"
#include "draw/surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sprite {

namespace {

constexpr double kQuarterTurn = 1.57079632679489661923;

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

} // namespace

void DrawPlain(const Surface& t, const Sprite& sprite)
{
    const Part& part = sprite.part;
    const Placement& p = sprite.place;
    const Ink& ink = sprite.ink;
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
        Settle(first, last, t.left, t.right, inside);
        CColor* row = t.Row(py);
        // Map's Qx and Qy, with what holds along the row in locals: a pixel
        // store could alias the placement, and would have it reloaded.
        const double c = p.c, s = p.s, w = p.w, h = p.h;
        const double ax = m.Ax(py), ay = m.Ay(py);
        const Coord x = p.x, sw = part.sw, sh = part.sh;
        const bool flipX = p.flipX, flipY = p.flipY;
        for (Coord px = first; px <= last; ++px) {
            const double d = static_cast<double>(px - x) + 0.5;
            Coord i = Index(c * d + ax, sw, w);
            Coord j = Index(-s * d + ay, sh, h);
            if (flipX)
                i = sw - 1 - i;
            if (flipY)
                j = sh - 1 - j;
            Put(row + px, part.At(i, j)->Packed(), ink);
        }
    }
}

bool Prepare(std::int32_t x, std::int32_t y, const CImage& image, const CSpriteStyle& style,
             Sprite& out)
{
    if (image.Empty())
        return false;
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
        return false;
    const Part part{image.Pixels() + y0 * image.Width() + x0, image.Width(), x1 - x0, y1 - y0};
    const double scale = style.scale;
    const double w = style.width >= 0 ? style.width : static_cast<double>(part.sw) * scale;
    const double h = style.height >= 0 ? style.height : static_cast<double>(part.sh) * scale;
    const double angle = style.angle;
    if (!(w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h) && std::isfinite(angle) &&
          std::isfinite(style.pivotX) && std::isfinite(style.pivotY)))
        return false;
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
    out = Sprite{part, p, ink, quarter};
    return true;
}

} // namespace sprite

namespace {

void Draw(const draw::Surface& t, std::int32_t x, std::int32_t y, const CImage& image,
          const CSpriteStyle& style)
{
    if (t.Empty() || image.Empty())
        return;
    if (t.pixels == image.Pixels()) {
        const CImage copy = image;
        Draw(t, x, y, copy, style);
        return;
    }
    sprite::Sprite s;
    if (!sprite::Prepare(x, y, image, style, s))
        return;
    if (s.quarter >= 0)
        sprite::DrawQuarter(t, s, sprite::BestCopies());
    else
        sprite::DrawPlain(t, s);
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
