#include "app/shade.h"

#include "app/shade_fast.h"
#include <glowfield/screen.h>

#include <cstdint>

// The shading a pixel at a time, in buffer order, written the way one says
// it. It is the reference: the fast builds in shade_fast.cpp must give the
// very same bytes (tests/app/shade_paths_test.cpp holds them to it).
void ShadeDistancePlain(const CVector2& centre)
{
    for (std::int32_t y = 0; y < g_screen.height; ++y) {
        for (std::int32_t x = 0; x < g_screen.width; ++x) {
            const CVector2 point(static_cast<float>(x), static_cast<float>(y));
            const CVector2 difference = point - centre;
            const float length = difference.Length();
            const std::uint8_t grey = length > 255.0f ? 255 : static_cast<std::uint8_t>(length);
            g_screen.SetPixel(x, y, CColor(grey, grey, grey, 255));
        }
    }
}

// The program runs the fast build, which does the same work (a length per
// pixel, every pixel) in a fraction of the time.
void ShadeDistance(const CVector2& centre)
{
    ShadeDistanceWith(ShadeDistancePath(), centre);
}
