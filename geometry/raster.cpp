#include "geometry/raster.h"

#include "platform/screen.h"

namespace {

// The walks only hand out pixels inside the buffer, so the unchecked store
// of SetPixel is safe here. It stores through a private copy of the screen,
// which names the same buffer: a pixel store could alias the global's own
// width and buffer pointer, and would make the compiler reload them after
// every pixel.
class StoreColour {
public:
    explicit StoreColour(CColor colour) : screen_(g_screen), colour_(colour) {}
    void operator()(std::int32_t x, std::int32_t y) { screen_.SetPixel(x, y, colour_); }

private:
    CScreen screen_;
    CColor colour_;
};

} // namespace

void DrawRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, CColor colour)
{
    if (g_screen.pixels == nullptr)
        return;
    raster::WalkRectOutline(x0, y0, x1, y1, g_screen.width, g_screen.height, StoreColour(colour));
}

void FillRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, CColor colour)
{
    if (g_screen.pixels == nullptr)
        return;
    raster::WalkRectFill(x0, y0, x1, y1, g_screen.width, g_screen.height, StoreColour(colour));
}

void DrawLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, CColor colour)
{
    if (g_screen.pixels == nullptr)
        return;
    raster::WalkLine(x0, y0, x1, y1, g_screen.width, g_screen.height, StoreColour(colour));
}
