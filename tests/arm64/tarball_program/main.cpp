// Three frames of a fixed picture in a 64 x 48 window: a blue-grey ground,
// an orange box from (8, 8) up to (24, 20), and on row 40 a ramp whose red
// is 4x at column x. The last frame is saved to shot.png before it is
// shown; then the program ends with status 0 (1, with the reason, when the
// file cannot be written).
#include <glowfield/glowfield.h>

#include <cstdint>
#include <cstdio>
#include <string>

int main(int /*argc*/, char* /*argv*/[])
{
    g_screen.Init("arm64 tarball program", 64, 48);
    g_screen.CreateBuffer();

    for (int frame = 0; frame < 3 && !g_input.QuitRequested(); ++frame) {
        g_input.Update();
        g_screen.Clear(CColor(30, 60, 90, 255));
        FillRect(8, 8, 24, 20, CColor(250, 120, 0, 255));
        for (int x = 0; x < 64; ++x)
            g_screen.SetPixel(x, 40, CColor(static_cast<std::uint8_t>(4 * x), 255, 0, 255));
        if (frame == 2) {
            std::string error;
            if (!SaveScreenshot("shot.png", &error)) {
                std::printf("%s\n", error.c_str());
                g_screen.Shutdown();
                return 1;
            }
        }
        g_screen.Present();
    }

    g_screen.Shutdown();
    return 0;
}
