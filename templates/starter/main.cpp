// A first program on Glowfield: a window with a few shapes drawn by the
// raster primitives, and a square that follows the mouse (filled while the
// left button is held). Frames are paced to 60 a second. Close the window,
// or press Escape, to end it.
#include <glowfield/glowfield.h>

int main(int /*argc*/, char* /*argv*/[])
{
    const int width = 640;
    const int height = 480;

    g_screen.Init("Glowfield starter", width, height);
    g_screen.CreateBuffer();

    while (!g_input.QuitRequested() && !g_input.KeyPressed(CInput::kKeyEscape)) {
        g_screen.Clear(CColor(24, 28, 40, 255));
        DrawRect(0, 0, width - 1, height - 1, CColor(200, 200, 210, 255));
        FillRect(40, 40, 240, 160, CColor(220, 80, 60, 255));
        DrawLine(40, 440, 240, 240, CColor(80, 200, 120, 255));
        DrawLine(300, 400, 600, 400, CColor(250, 200, 50, 255));

        // The mouse: a 9 x 9 square around the pointer.
        const int x = g_input.mouseX;
        const int y = g_input.mouseY;
        if (g_input.buttons & CInput::kLeftButton)
            FillRect(x - 4, y - 4, x + 5, y + 5, CColor(255, 255, 255, 255));
        else
            DrawRect(x - 4, y - 4, x + 4, y + 4, CColor(255, 255, 255, 255));

        // Show the frame, hold to 60 frames a second, then take the events
        // that came meanwhile: the next frame draws what they changed.
        g_screen.Present();
        g_input.WaitForNextFrame(60);
        g_input.Update();
    }

    g_screen.Shutdown();
    return 0;
}
