// Its own platform/screen.h and geometry/raster.h beside Glowfield's headers:
// both sets are used, and neither hides the other.
#include "geometry/raster.h"
#include "platform/screen.h"

#include <glowfield/glowfield.h>

#include <cstdio>

int main(int /*argc*/, char* /*argv*/[])
{
    const game::Screen own{64, 48};
    g_screen.Init("Consumer", own.width, own.height);
    g_screen.CreateBuffer();
    g_screen.Clear(CColor(0, 0, 0, 255));
    FillRect(8, 8, 24, 16, CColor(255, 0, 0, 255));
    DrawLine(0, 47, 63, 47, CColor(0, 255, 0, 255));
    g_screen.Present();

    // Corners of the rectangle (far corner excluded) and the end of the line.
    const bool drawn = g_screen.GetPixel(8, 8).Packed() == 0xFFFF0000u &&
                       g_screen.GetPixel(23, 15).Packed() == 0xFFFF0000u &&
                       g_screen.GetPixel(24, 16).Packed() == 0xFF000000u &&
                       g_screen.GetPixel(63, 47).Packed() == 0xFF00FF00u;
    const bool sized = game::PixelCount(own) == g_screen.width * g_screen.height;
    std::printf("%s: %s, %s\n", game::kScreenName, drawn ? "drawn" : "NOT drawn",
                sized ? "sized" : "NOT sized");
    g_screen.Shutdown();
    return drawn && sized ? 0 : 1;
}
