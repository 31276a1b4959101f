// Sets the screen up without a frame buffer and clears it: the one way to
// reach the draw-colour and clear calls, which the program itself never makes.

#include "platform/color.h"
#include "platform/screen.h"

#include <SDL.h>

int main(int /*argc*/, char* /*argv*/[])
{
    g_screen.Init("Glowfield clear probe", 64, 48);
    g_screen.Clear(CColor(10, 20, 30, 40));
    g_screen.Present();
    g_screen.Shutdown();
    return 0;
}
