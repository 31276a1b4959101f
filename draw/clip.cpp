// The clip rectangles of <glowfield/clip.h>: the screen's in draw/surface.h,
// each image's in the image.

#include <glowfield/clip.h>

#include "draw/surface.h"

#include <glowfield/screen.h>

using draw::g_screenClip;
using draw::g_screenClipped;

void SetClip(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    // Kept as given, neither ordered nor cut to the screen, and GetClip hands back the same four
    // numbers.
    g_screenClip = {x0, y0, x1, y1};
    g_screenClipped = true;
}

void SetClip(CImage& target, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    target.SetClip({x0, y0, x1, y1});
}

void ResetClip()
{
    // The old rectangle stays in g_screenClip, but GetClip reads it only while the flag is set.
    g_screenClipped = false;
}

void ResetClip(CImage& target)
{
    target.ResetClip();
}

CClip GetClip()
{
    if (g_screenClipped)
        return g_screenClip;
    // With no clip set, the bounds are the whole screen, or an empty rectangle when there are no
    // pixels.
    return {0, 0, g_screen.pixels != nullptr ? g_screen.width : 0,
            g_screen.pixels != nullptr ? g_screen.height : 0};
}

CClip GetClip(const CImage& target)
{
    return target.Clipped() ? target.Clip() : CClip{0, 0, target.Width(), target.Height()};
}
