#include "app/shade.h"

#include <glowfield/glowfield.h>

namespace {

constexpr const char* kTitle = "Glowfield";
constexpr int kWidth = 600;
constexpr int kHeight = 600;

} // namespace

// SDL2's entry library calls this with UTF-8 arguments; there is nothing to
// read from them.
int main(int /*argc*/, char* /*argv*/[])
{
    g_screen.Init(kTitle, kWidth, kHeight);
    g_screen.CreateBuffer();
    g_screen.Clear(CColor(0, 0, 0, 255));
    const CVector2 centre(300.0f, 300.0f);

    // Unpaced: the next frame starts as soon as the events are drained.
    while (!g_input.QuitRequested()) {
        ShadeDistance(centre);
        g_screen.Present();
        g_input.Update();
    }

    g_screen.Shutdown();
    return 0;
}
