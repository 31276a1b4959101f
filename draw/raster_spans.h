#pragma once

// The stores the raster primitives are made of: runs of pixels along a row,
// and pixels a fixed stride apart (a column, a diagonal), written into the
// frame buffer of g_screen or into an image. Shared by raster.cpp and
// raster_line_slices.cpp.

#include "draw/raster_walks.h"
#include "draw/surface.h"
#include <glowfield/color.h>

#include <cstdint>
#include <cstring>

namespace raster {

// One pixel's store: memcpy of the colour's 32-bit word, as SetPixel does,
// which the compiler turns into vector stores for a run of pixels. The word
// is passed by value: a copy that lives in a register cannot be aliased by
// the pixel stores, so it is not reloaded after each of them.
inline void StoreWord(CColor* p, std::uint32_t word)
{
    std::memcpy(static_cast<void*>(p), &word, sizeof word);
}

// count pixels from p to the right.
inline void FillRun(CColor* p, Coord count, std::uint32_t word)
{
    for (Coord i = 0; i < count; ++i)
        StoreWord(p + i, word);
}

// count pixels from p, each `stride` pixels after the one before. Four to a
// pass: with one store a pass the loop's own branch would set the pace, where
// the stores to pixels in different rows can go at one a cycle.
inline void FillStrided(CColor* p, Coord count, Coord stride, std::uint32_t word)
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

// The buffer as the stores see it, the screen's frame buffer or an image's
// pixels (a Surface, which the callers clip to), with the colour's word.
// Copied out before the first store: a pixel store could alias g_screen's
// own width and buffer pointer, or the image's, and would make the compiler
// reload them after every pixel.
class Target {
public:
    Target(const draw::Surface& surface, CColor colour)
        : pixels_(surface.pixels), width_(surface.width), word_(colour.Packed())
    {
    }
    // g_screen's buffer.
    explicit Target(CColor colour) : Target(draw::ScreenSurface(), colour) {}

    CColor* Pixels() const { return pixels_; }
    CColor* At(Coord x, Coord y) const { return pixels_ + Index(x, y); }
    Coord Index(Coord x, Coord y) const { return x + y * width_; }
    Coord Width() const { return width_; }
    std::uint32_t Word() const { return word_; }

    void Store(Coord index) const { StoreWord(pixels_ + index, word_); }
    void StoreRun(CColor* p, Coord count) const { FillRun(p, count, word_); }
    void StoreStrided(CColor* p, Coord count, Coord stride) const
    {
        FillStrided(p, count, stride, word_);
    }

private:
    CColor* pixels_;
    Coord width_;
    std::uint32_t word_;
};

} // namespace raster
