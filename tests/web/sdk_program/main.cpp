// Draws assets/tile.png three times on a dark ground; each Space press
// turns the ground from dark blue to red and back. Escape ends it with
// status 0; a tile that cannot be loaded prints its error and ends with 1.
#include <glowfield/glowfield.h>

#include <cstdio>
#include <string>

int main(int /*argc*/, char* /*argv*/[])
{
    g_screen.Init("Tiles", 200, 150);
    g_screen.CreateBuffer();

    CImage tile;
    std::string error;
    if (!tile.LoadPng("tile.png", &error)) {
        std::printf("%s\n", error.c_str());
        g_screen.Shutdown();
        return 1;
    }

    bool red = false;
    while (!g_input.QuitRequested() && !g_input.KeyPressed(CInput::kKeyEscape)) {
        g_input.Update();
        if (g_input.KeyPressed(CInput::kKeySpace))
            red = !red;

        g_screen.Clear(red ? CColor(200, 30, 30, 255) : CColor(10, 20, 60, 255));
        for (int i = 0; i < 3; ++i)
            DrawImage(20 + 40 * i, 30 + 20 * i, tile);
        g_screen.Present();
        g_input.WaitForNextFrame(60);
    }

    g_screen.Shutdown();
    return 0;
}
