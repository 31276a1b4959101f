// The program's frame loop with the shading left out: the same set-up, the
// same present of the same 600 x 600 buffer and the same event handling. Its
// frame rate is what the upload and present alone allow, the ceiling for the
// real program (scripts/fps.sh runs both).

#include <glowfield/input.h>
#include <glowfield/screen.h>

#include <SDL.h>

int main(int /*argc*/, char* /*argv*/[])
{
    g_screen.Init("Glowfield", 600, 600);
    g_screen.CreateBuffer();
    g_screen.Clear(CColor(0, 0, 0, 255));

    while (!g_input.QuitRequested()) {
        g_screen.Present();
        g_input.Update();
    }

    g_screen.Shutdown();
    return 0;
}
