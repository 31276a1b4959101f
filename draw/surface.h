#pragma once

#include <glowfield/color.h>
#include <glowfield/image.h>
#include <glowfield/screen.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

// What the new primitives draw into: the screen's frame buffer or an image,
// as a pointer and a size. Copied out before the first store, so that the
// stores cannot alias the screen's own fields and force them to be reloaded.
namespace draw {

using Coord = std::int64_t;

struct Surface {
    CColor* pixels;
    Coord width;
    Coord height;

    CColor* Row(Coord y) const { return pixels + y * width; }
    bool Empty() const { return pixels == nullptr || width <= 0 || height <= 0; }
};

// g_screen's buffer; empty while it has none.
inline Surface ScreenSurface()
{
    if (g_screen.pixels == nullptr)
        return {nullptr, 0, 0};
    return {g_screen.pixels, g_screen.width, g_screen.height};
}

inline Surface ImageSurface(CImage& image)
{
    if (image.pixels.empty())
        return {nullptr, 0, 0};
    return {image.pixels.data(), image.width, image.height};
}

// One pixel as one 32-bit store, as SetPixel does it: runs of these become
// vector stores.
inline void StoreWord(CColor* p, std::uint32_t word)
{
    std::memcpy(static_cast<void*>(p), &word, sizeof word);
}

// Columns [first, last] of row y, clipped to the surface; y must be inside.
inline void StoreSpan(const Surface& s, Coord y, Coord first, Coord last, std::uint32_t word)
{
    first = std::max<Coord>(first, 0);
    last = std::min<Coord>(last, s.width - 1);
    CColor* row = s.Row(y);
    for (Coord x = first; x <= last; ++x)
        StoreWord(row + x, word);
}

// The rows [first, last] of a surface `height` high: empty when first > last.
inline Coord FirstRow(Coord first)
{
    return std::max<Coord>(first, 0);
}
inline Coord LastRow(Coord last, Coord height)
{
    return std::min<Coord>(last, height - 1);
}

} // namespace draw
