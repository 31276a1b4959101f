#include "app/shade.h"

#include "platform/screen.h"

void ShadeDistance(const CVector2& centre)
{
    const std::int32_t width = g_screen.width;
    const std::int32_t height = g_screen.height;
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const CVector2 point(static_cast<float>(x), static_cast<float>(y));
            const CVector2 difference = point - centre;
            const std::uint8_t grey = DistanceGrey(difference.Length());
            g_screen.SetPixel(x, y, CColor(grey, grey, grey, 255));
        }
    }
}
