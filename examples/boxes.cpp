// Boxes drawn with the mouse: drag with the left button for a filled box,
// with the right button for an outline, in any direction. Each box takes the
// next colour of a small palette. Frames are paced to about 60 a second.
#include <glowfield/glowfield.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr float kFrameMs = 1000.0f / 60.0f;

const CColor kBackground(240, 236, 226, 255);
const CColor kBorder(60, 60, 60, 255);
const CColor kRubberBand(120, 120, 120, 255);
const CColor kPalette[] = {CColor(220, 60, 50, 255), CColor(40, 140, 220, 255),
                           CColor(250, 190, 30, 255), CColor(60, 170, 90, 255),
                           CColor(150, 80, 190, 255)};
constexpr int kPaletteSize = sizeof kPalette / sizeof kPalette[0];

struct Box {
    int left, top, right, bottom; // both corners inside the box
    bool filled;
    CColor colour;
};

// The box spanned by two corners given in any order.
Box Span(int x0, int y0, int x1, int y1, bool filled, CColor colour)
{
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1), filled, colour};
}

void Draw(const Box& b)
{
    if (b.filled)
        FillRect(b.left, b.top, b.right + 1, b.bottom + 1, b.colour); // far corner is exclusive
    else
        DrawRect(b.left, b.top, b.right, b.bottom, b.colour);
}

} // namespace

int main(int /*argc*/, char* /*argv*/[])
{
    g_screen.Init("Glowfield boxes", kWidth, kHeight);
    g_screen.CreateBuffer();

    std::vector<Box> boxes;
    std::uint8_t dragButton = 0; // the button that started the drag, 0 if none
    int startX = 0;
    int startY = 0;

    while (!g_input.QuitRequested()) {
        g_input.StartTimer();

        if (dragButton == 0 && g_input.pressed != 0) {
            dragButton = (g_input.pressed & CInput::kLeftButton) ? CInput::kLeftButton
                                                                 : CInput::kRightButton;
            startX = g_input.mouseX;
            startY = g_input.mouseY;
        }
        if (dragButton != 0 && (g_input.released & dragButton)) {
            const bool filled = dragButton == CInput::kLeftButton;
            const CColor colour = kPalette[boxes.size() % kPaletteSize];
            boxes.push_back(Span(startX, startY, g_input.mouseX, g_input.mouseY, filled, colour));
            dragButton = 0;
        }

        g_screen.Clear(kBackground);
        DrawRect(0, 0, kWidth - 1, kHeight - 1, kBorder);
        for (const Box& b : boxes)
            Draw(b);
        if (dragButton != 0)
            Draw(Span(startX, startY, g_input.mouseX, g_input.mouseY, false, kRubberBand));
        g_screen.Present();

        const float spent = g_input.ElapsedMs();
        if (spent < kFrameMs)
            g_input.Delay(static_cast<std::uint32_t>(kFrameMs - spent));
        g_input.Update();
    }

    g_screen.Shutdown();
    return 0;
}
