// Lines drawn with the mouse: press the left button where a line starts, drag
// to where it ends and let go. The right button wipes the picture. Frames are
// paced to about 60 a second with the input object's stopwatch.
#include <glowfield/glowfield.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr float kFrameMs = 1000.0f / 60.0f;

const CColor kBackground(16, 24, 48, 255);
const CColor kBorder(90, 110, 160, 255);
const CColor kInk(255, 210, 60, 255);
const CColor kRubberBand(150, 150, 150, 255);

struct Line {
    int x0, y0, x1, y1;
};

} // namespace

int main(int /*argc*/, char* /*argv*/[])
{
    g_screen.Init("Glowfield lines", kWidth, kHeight);
    g_screen.CreateBuffer();

    std::vector<Line> lines;
    bool dragging = false;
    int startX = 0;
    int startY = 0;

    while (!g_input.QuitRequested()) {
        g_input.StartTimer();

        // The frame's presses and releases in order, each where it happened:
        // a line ends where the button went up, whatever came after.
        for (const CInput::Event& e : g_input.Events()) {
            if (e.type == CInput::Event::kButtonDown && e.button == CInput::kLeftButton) {
                dragging = true;
                startX = e.x;
                startY = e.y;
            }
            if (e.type == CInput::Event::kButtonUp && e.button == CInput::kLeftButton && dragging) {
                lines.push_back({startX, startY, e.x, e.y});
                dragging = false;
            }
            if (e.type == CInput::Event::kButtonDown && e.button == CInput::kRightButton)
                lines.clear();
        }
        // Let go of while the window lost the focus: no line.
        dragging = dragging && g_input.ButtonHeld(CInput::kLeftButton);

        g_screen.Clear(kBackground);
        DrawRect(0, 0, kWidth - 1, kHeight - 1, kBorder);
        for (const Line& l : lines)
            DrawLine(l.x0, l.y0, l.x1, l.y1, kInk);
        if (dragging) {
            // A small square marks where the line will start.
            DrawRect(startX - 2, startY - 2, startX + 2, startY + 2, kRubberBand);
            DrawLine(startX, startY, g_input.mouseX, g_input.mouseY, kRubberBand);
        }
        g_screen.Present();

        const float spent = g_input.ElapsedMs();
        if (spent < kFrameMs)
            g_input.Delay(static_cast<std::uint32_t>(kFrameMs - spent));
        g_input.Update();
    }

    g_screen.Shutdown();
    return 0;
}
