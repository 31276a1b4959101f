#include "geometry/raster.h"

#include "platform/screen.h"

namespace {

// The walks only hand out pixels inside the buffer, so the unchecked store
// of SetPixel is safe here.
struct StoreColour {
    CColor colour;
    void operator()(std::int32_t x, std::int32_t y) const { g_screen.SetPixel(x, y, colour); }
};

} // namespace

void DrawRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, CColor colour)
{
    if (g_screen.pixels == nullptr)
        return;
    raster::WalkRectOutline(x0, y0, x1, y1, g_screen.width, g_screen.height, StoreColour{colour});
}

void FillRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, CColor colour)
{
    if (g_screen.pixels == nullptr)
        return;
    raster::WalkRectFill(x0, y0, x1, y1, g_screen.width, g_screen.height, StoreColour{colour});
}

void DrawLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, CColor colour)
{
    if (g_screen.pixels == nullptr)
        return;
    raster::WalkLine(x0, y0, x1, y1, g_screen.width, g_screen.height, StoreColour{colour});
}
