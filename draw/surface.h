#pragma once

#include <glowfield/color.h>
#include <glowfield/image.h>
#include <glowfield/screen.h>

#include "draw/store_fast.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// What every primitive draws into, the screen's frame buffer or an image, as
// a pointer and a size, and the stores and clipping the primitives are made
// of. Each primitive has one body that takes a Surface; its screen and image
// forms only make one. A Surface is copied out before the first store, so
// that the stores cannot alias the screen's or the image's own fields and
// force them to be reloaded.
namespace draw {

// Coordinates inside the library: 64 bits, so that sums and products of two
// int32_t never overflow.
using Coord = std::int64_t;

// The pixels, `width` a row (the row pitch), `height` rows, and the clip:
// only [left, right) x [top, bottom) may be stored, a part of the buffer
// (the whole of it without a clip rectangle, <glowfield/clip.h>), with
// left <= right and top <= bottom.
struct Surface {
    CColor* pixels;
    Coord width;
    Coord height;
    Coord left, top, right, bottom;

    CColor* Row(Coord y) const { return pixels + y * width; }
    CColor* At(Coord x, Coord y) const { return pixels + Index(x, y); }
    Coord Index(Coord x, Coord y) const { return x + y * width; }
    bool Empty() const { return pixels == nullptr || left >= right || top >= bottom; }
};

// A surface of the whole buffer; empty for no pixels or no size.
inline Surface Whole(CColor* pixels, Coord width, Coord height)
{
    if (pixels == nullptr || width <= 0 || height <= 0)
        return {nullptr, 0, 0, 0, 0, 0, 0};
    return {pixels, width, height, 0, 0, width, height};
}

// The same cut to a clip rectangle; an empty or inverted one stores nothing.
// The bounds come out in order (right >= left, bottom >= top), so that the
// clip's width and height are never negative.
inline Surface Clipped(Surface s, const CClip& c)
{
    s.left = std::max<Coord>(s.left, c.x0);
    s.top = std::max<Coord>(s.top, c.y0);
    s.right = std::max(s.left, std::min<Coord>(s.right, c.x1));
    s.bottom = std::max(s.top, std::min<Coord>(s.bottom, c.y1));
    return s;
}

// The screen's clip rectangle, set by draw/clip.cpp (the screen's own
// fields are its frame buffer's): here, so that making the screen's surface
// costs no call.
inline bool g_screenClipped = false;
inline CClip g_screenClip{0, 0, 0, 0};

// g_screen's buffer, cut to its clip; empty while it has none.
inline Surface ScreenSurface()
{
    Surface s = Whole(g_screen.pixels, g_screen.width, g_screen.height);
    if (g_screenClipped)
        s = Clipped(s, g_screenClip);
    return s;
}

inline Surface ImageSurface(CImage& image)
{
    Surface s = Whole(image.Pixels(), image.Width(), image.Height());
    if (image.Clipped())
        s = Clipped(s, image.Clip());
    return s;
}

// Pixels [first, last] of one axis that fall inside [low, high): empty when
// first > last.
inline Coord ClipLow(Coord first, Coord low)
{
    return std::max<Coord>(first, low);
}
inline Coord ClipHigh(Coord last, Coord high)
{
    return std::min<Coord>(last, high - 1);
}
inline bool Inside(Coord v, Coord low, Coord high)
{
    return v >= low && v < high;
}

// One pixel's store: memcpy of the colour's 32-bit word, as SetPixel does,
// which is one 32-bit store. The word is passed by value: a copy that lives in a register cannot be
// aliased by the pixel stores, so it is not reloaded after each of them.
inline void StoreWord(CColor* p, std::uint32_t word)
{
    std::memcpy(static_cast<void*>(p), &word, sizeof word);
}

// count pixels from p to the right, each given the word as StoreWord gives
// it; nothing when count <= 0. StoreRunPlain is the plain loop; StoreRun
// stores the same by the vector stores and the long fill of store_fast.h.
inline void StoreRunPlain(CColor* p, Coord count, std::uint32_t word)
{
    for (Coord i = 0; i < count; ++i)
        StoreWord(p + i, word);
}

inline void StoreRun(CColor* p, Coord count, std::uint32_t word)
{
    StoreRunFast(p, count, word);
}

// count pixels from p, each `stride` pixels after the one before (a column,
// a diagonal). Four to a pass, so the loop's own branch does not set the pace.
inline void StoreStrided(CColor* p, Coord count, Coord stride, std::uint32_t word)
{
    Coord i = 0;
    for (; i + 4 <= count; i += 4, p += 4 * stride) {
        StoreWord(p, word);
        StoreWord(p + stride, word);
        StoreWord(p + 2 * stride, word);
        StoreWord(p + 3 * stride, word);
    }
    for (; i < count; ++i, p += stride)
        StoreWord(p, word);
}

// Two columns `gap` pixels apart, count rows of them from p, in one pass
// down the rows: each row's two stores fall close together.
inline void StoreColumnPair(CColor* p, Coord gap, Coord count, Coord stride, std::uint32_t word)
{
    Coord i = 0;
    for (; i + 2 <= count; i += 2, p += 2 * stride) {
        StoreWord(p, word);
        StoreWord(p + gap, word);
        StoreWord(p + stride, word);
        StoreWord(p + stride + gap, word);
    }
    if (i < count) {
        StoreWord(p, word);
        StoreWord(p + gap, word);
    }
}

// Columns [first, last] of row y, clipped to the surface; y must be inside.
inline void StoreSpan(const Surface& s, Coord y, Coord first, Coord last, std::uint32_t word)
{
    first = ClipLow(first, s.left);
    last = ClipHigh(last, s.right);
    if (first <= last)
        StoreRun(s.Row(y) + first, last - first + 1, word);
}

} // namespace draw
