// DrawImage and DrawImageAlpha of <glowfield/image.h>: an image, or a part of
// it, copied or blended onto the screen's frame buffer or another image.

#include <glowfield/image.h>

#include "draw/blit_rows.h"
#include "draw/surface.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using draw::Coord;
using draw::Surface;

// Where a part of an image lands: source pixel (sx + i, sy + j) goes to
// target pixel (x + i, y + j) for 0 <= i < w, 0 <= j < h, everything inside
// both the image and the target.
struct Blit {
    Coord x, y, sx, sy, w, h;
    bool Empty() const { return w <= 0 || h <= 0; }
};

// Cuts [start, start + size) at the low end of one axis to `low`, moving
// the other end's start along with it.
void CutLow(Coord& start, Coord& other, Coord& size, Coord low)
{
    if (start < low) {
        other += low - start;
        size -= low - start;
        start = low;
    }
}

Blit ClipBlit(const Surface& target, Coord x, Coord y, const CImage& image, Coord sx, Coord sy,
              Coord sw, Coord sh)
{
    Blit b{x, y, sx, sy, sw, sh};
    if (target.Empty() || image.Empty())
        return {0, 0, 0, 0, 0, 0};
    CutLow(b.sx, b.x, b.w, 0);
    CutLow(b.sy, b.y, b.h, 0);
    CutLow(b.x, b.sx, b.w, target.left);
    CutLow(b.y, b.sy, b.h, target.top);
    b.w = std::min({b.w, Coord{image.Width()} - b.sx, target.right - b.x});
    b.h = std::min({b.h, Coord{image.Height()} - b.sy, target.bottom - b.y});
    return b;
}

const CColor* SourceRow(const CImage& image, const Blit& b, Coord j)
{
    return image.Pixels() + (b.sy + j) * image.Width() + b.sx;
}

void Copy(const Surface target, Coord x, Coord y, const CImage& image, Coord sx, Coord sy, Coord sw,
          Coord sh)
{
    const Blit b = ClipBlit(target, x, y, image, sx, sy, sw, sh);
    if (b.Empty())
        return;
    const auto bytes = static_cast<std::size_t>(b.w) * sizeof(CColor);
    // The C library's copy of each row, from the top down. An image drawn
    // into itself goes from the bottom up where that reads each row before
    // it is overwritten, and memmove takes care of each row. (memcpy, for
    // two buffers, measured no faster.) The rows' starts are worked out
    // before the first copy: a copy could change the image's own fields for
    // all the compiler knows, and they would be loaded again for every row.
    const bool upward = target.pixels == image.Pixels() && b.y > b.sy;
    const Coord first = upward ? b.h - 1 : 0;
    const Coord targetStep = upward ? -target.width : target.width;
    const Coord sourceStep = upward ? -Coord{image.Width()} : Coord{image.Width()};
    CColor* to = target.At(b.x, b.y + first);
    const CColor* from = SourceRow(image, b, first);
    for (Coord n = 0; n < b.h; ++n, to += targetStep, from += sourceStep)
        std::memmove(static_cast<void*>(to), from, bytes);
}

inline std::uint32_t Word(const CColor* p)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
    return p->Packed();
#else
    // The same word as one 32-bit load, which the fields one by one are not.
    std::uint32_t word;
    std::memcpy(&word, static_cast<const void*>(p), sizeof word);
    return word;
#endif
}

inline void SetWord(CColor* p, std::uint32_t word)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
    *p = CColor(word);
#else
    std::memcpy(static_cast<void*>(p), &word, sizeof word);
#endif
}

} // namespace

// One row of the blend of the header, the alpha blending as if the source's
// were 255. Pixel by pixel on whole words, the channel sums in 16 bits
// (they stay below 65536). Blend stores the same bytes by BlendRowFast.
void draw::BlendRowPlain(CColor* dst, const CColor* src, Coord count)
{
    for (Coord i = 0; i < count; ++i) {
        const std::uint32_t s = Word(src + i);
        const std::uint32_t d = Word(dst + i);
        const std::uint32_t a = s >> 24;
        std::uint32_t out = 0;
        for (unsigned shift = 0; shift < 32; shift += 8) {
            const std::uint32_t sv = shift == 24 ? 255u : (s >> shift) & 255u;
            const std::uint32_t dv = (d >> shift) & 255u;
            const auto sum = static_cast<std::uint16_t>(sv * a + dv * (255u - a) + 127u);
            out |= static_cast<std::uint32_t>(sum / 255u) << shift;
        }
        SetWord(dst + i, out);
    }
}

namespace {

void Blend(const Surface target, Coord x, Coord y, const CImage& image, Coord sx, Coord sy,
           Coord sw, Coord sh)
{
    if (target.pixels != nullptr && target.pixels == image.Pixels()) {
        // Into itself: blend from a copy, so no source pixel is read after
        // it has been blended.
        const CImage copy = image;
        Blend(target, x, y, copy, sx, sy, sw, sh);
        return;
    }
    const Blit b = ClipBlit(target, x, y, image, sx, sy, sw, sh);
    if (b.Empty())
        return;
    CColor* to = target.At(b.x, b.y);
    const CColor* from = SourceRow(image, b, 0);
    const Coord sourceWidth = image.Width();
    for (Coord j = 0; j < b.h; ++j, to += target.width, from += sourceWidth)
        draw::BlendRowFast(to, from, b.w);
}

} // namespace

// The part forms on the screen and on an image, the blend beside the copy;
// the whole image is the part of it that starts at its top-left pixel and
// is as large as it is.
void DrawImage(std::int32_t x, std::int32_t y, const CImage& image, std::int32_t sx,
               std::int32_t sy, std::int32_t sw, std::int32_t sh)
{
    Copy(draw::ScreenSurface(), x, y, image, sx, sy, sw, sh);
}

void DrawImageAlpha(std::int32_t x, std::int32_t y, const CImage& image, std::int32_t sx,
                    std::int32_t sy, std::int32_t sw, std::int32_t sh)
{
    Blend(draw::ScreenSurface(), x, y, image, sx, sy, sw, sh);
}

void DrawImage(CImage& target, std::int32_t x, std::int32_t y, const CImage& image, std::int32_t sx,
               std::int32_t sy, std::int32_t sw, std::int32_t sh)
{
    Copy(draw::ImageSurface(target), x, y, image, sx, sy, sw, sh);
}

void DrawImageAlpha(CImage& target, std::int32_t x, std::int32_t y, const CImage& image,
                    std::int32_t sx, std::int32_t sy, std::int32_t sw, std::int32_t sh)
{
    Blend(draw::ImageSurface(target), x, y, image, sx, sy, sw, sh);
}

void DrawImage(std::int32_t x, std::int32_t y, const CImage& image)
{
    DrawImage(x, y, image, 0, 0, image.Width(), image.Height());
}

void DrawImageAlpha(std::int32_t x, std::int32_t y, const CImage& image)
{
    DrawImageAlpha(x, y, image, 0, 0, image.Width(), image.Height());
}

void DrawImage(CImage& target, std::int32_t x, std::int32_t y, const CImage& image)
{
    DrawImage(target, x, y, image, 0, 0, image.Width(), image.Height());
}

void DrawImageAlpha(CImage& target, std::int32_t x, std::int32_t y, const CImage& image)
{
    DrawImageAlpha(target, x, y, image, 0, 0, image.Width(), image.Height());
}
