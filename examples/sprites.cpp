// Sprites: hundreds of see-through sprites from one sprite sheet, bouncing
// about the window, with the time a frame takes printed at the top. Every
// second sprite is drawn mirrored, and every third turns as it goes, each
// in one DrawSprite call from the same cell of the sheet.
//
//   Up, Down   one sprite more or fewer, one a frame for as long as held
//   Space      pauses and restarts the motion
//   Escape     ends the program, as closing the window does
//
// The sheet is a row of 32 x 32 sprites with alpha. Without arguments the
// program draws it itself with circles and triangles; it can also save that
// sheet as a PNG, and run with a sheet from a PNG (yours, or the saved one):
//
//   glowfield-sprites                          the sheet it draws itself
//   glowfield-sprites --save-sheet sheet.png   saves that sheet and ends
//   glowfield-sprites sheet.png                the sheet from the file
//
// The motion is the same on every run: the sprites come from a generator
// with a fixed seed, and each moves a fixed step a frame, so where it is
// follows from the number of frames alone.
#include <glowfield/glowfield.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kWidth = 640;
constexpr std::int32_t kHeight = 480;
constexpr std::int32_t kBarHeight = 12;
constexpr std::int32_t kCell = 32;      // a sprite's width and height in the sheet
constexpr std::int32_t kSheetCells = 8; // of the sheet drawn here
constexpr int kStartCount = 200;
constexpr int kMaxCount = 10000;
constexpr std::int64_t kSubpixels = 16; // positions are kept in 1/16 pixels

const CColor kBackground(14, 18, 34, 255);
const CColor kBar(0, 0, 0, 255);
const CColor kBarText(255, 255, 255, 255);
const CColor kClear(0, 0, 0, 0);

struct Sprite {
    std::int64_t x, y;   // at frame 0, in subpixels from the field's corner
    std::int64_t dx, dy; // subpixels a frame
    std::int32_t cell;   // which sprite of the sheet
};

// Where something that starts at `start` and moves `step` a frame is after
// `frame` frames, bouncing between 0 and `span`.
std::int64_t Bounce(std::int64_t start, std::int64_t step, std::int64_t frame, std::int64_t span)
{
    const std::int64_t period = 2 * span;
    std::int64_t p = (start + step * frame) % period;
    if (p < 0)
        p += period;
    return p <= span ? p : period - p;
}

// The sheet: kSheetCells sprites side by side, each a shape in a colour of
// its own on transparent pixels.
CImage DrawSheet()
{
    const CColor colours[kSheetCells] = {
        CColor(255, 80, 60, 255),  CColor(70, 150, 255, 255),  CColor(255, 210, 50, 255),
        CColor(80, 220, 120, 255), CColor(60, 230, 230, 255),  CColor(240, 90, 220, 255),
        CColor(255, 150, 40, 255), CColor(235, 235, 255, 255),
    };
    CImage sheet(kCell * kSheetCells, kCell, kClear);
    for (std::int32_t i = 0; i < kSheetCells; ++i) {
        const std::int32_t cx = i * kCell + kCell / 2;
        const std::int32_t cy = kCell / 2;
        CColor c = colours[i];
        switch (i % 4) {
        case 0: // a glowing ball: opaque at the centre, fading outwards
            for (std::int32_t r = 15; r >= 0; --r) {
                c.a = static_cast<std::uint8_t>(255 - r * 15);
                FillCircle(sheet, cx, cy, r, c);
            }
            FillCircle(sheet, cx - 4, cy - 4, 3, CColor(255, 255, 255, 200));
            break;
        case 1: // a ring
            c.a = 220;
            FillCircle(sheet, cx, cy, 14, c);
            FillCircle(sheet, cx, cy, 9, kClear);
            break;
        case 2: // a star of two triangles, half see-through
            c.a = 170;
            FillTriangle(sheet, cx, cy - 15, cx + 13, cy + 8, cx - 13, cy + 8, c);
            c.a = 230;
            FillTriangle(sheet, cx, cy + 15, cx - 13, cy - 8, cx + 13, cy - 8, c);
            break;
        default: // a diamond with a bright core
            c.a = 200;
            FillTriangle(sheet, cx, cy - 15, cx + 11, cy, cx - 11, cy, c);
            FillTriangle(sheet, cx, cy + 15, cx - 11, cy, cx + 11, cy, c);
            FillCircle(sheet, cx, cy, 4, CColor(255, 255, 255, 255));
            break;
        }
    }
    return sheet;
}

} // namespace

int main(int argc, char* argv[])
{
    CImage sheet;
    if (argc == 3 && std::strcmp(argv[1], "--save-sheet") == 0) {
        std::string error;
        if (!DrawSheet().SavePng(argv[2], &error)) {
            std::fprintf(stderr, "glowfield-sprites: %s\n", error.c_str());
            return 1;
        }
        return 0;
    } else if (argc == 2) {
        std::string error;
        if (!sheet.LoadPng(argv[1], &error)) {
            std::fprintf(stderr, "glowfield-sprites: %s\n", error.c_str());
            return 1;
        }
        if (sheet.Width() < kCell || sheet.Height() < kCell) {
            std::fprintf(stderr,
                         "glowfield-sprites: '%s' is %d x %d pixels, too small for one %d x %d "
                         "sprite\n",
                         argv[1], static_cast<int>(sheet.Width()), static_cast<int>(sheet.Height()),
                         static_cast<int>(kCell), static_cast<int>(kCell));
            return 1;
        }
    } else if (argc == 1) {
        sheet = DrawSheet();
    } else {
        std::fprintf(stderr, "usage: glowfield-sprites [sheet.png | --save-sheet sheet.png]\n");
        return 1;
    }
    const std::int32_t cells = sheet.Width() / kCell;

    // Every sprite there can be, made once: the first `count` are shown, so
    // the one that comes back after Down and Up is the one that went.
    const std::int64_t spanX = std::int64_t{kWidth - kCell} * kSubpixels;
    const std::int64_t spanY = std::int64_t{kHeight - kBarHeight - kCell} * kSubpixels;
    // A fixed seed, so that every run, on every platform, has the same
    // sprites.
    g_random.Seed(20261224u);
    std::vector<Sprite> sprites(kMaxCount);
    for (int i = 0; i < kMaxCount; ++i) {
        Sprite& s = sprites[static_cast<std::size_t>(i)];
        s.x = g_random.Between(0, spanX);
        s.y = g_random.Between(0, spanY);
        // 1 to 4 pixels a frame, either way.
        s.dx = g_random.Between(kSubpixels, 4 * kSubpixels) * (g_random.Next() % 2 != 0 ? 1 : -1);
        s.dy = g_random.Between(kSubpixels, 4 * kSubpixels) * (g_random.Next() % 2 != 0 ? 1 : -1);
        s.cell = i % cells;
    }

    g_screen.Init("Glowfield sprites", kWidth, kHeight);
    g_screen.CreateBuffer();

    int count = kStartCount;
    std::int64_t frame = 0;
    bool paused = false;
    while (!g_input.QuitRequested() && !g_input.KeyPressed(CInput::kKeyEscape)) {
        // A press counts even when the key is up again by this frame.
        if (g_input.KeyPressed(CInput::kKeyUp) || g_input.KeyHeld(CInput::kKeyUp))
            count = std::min(count + 1, kMaxCount);
        if (g_input.KeyPressed(CInput::kKeyDown) || g_input.KeyHeld(CInput::kKeyDown))
            count = std::max(count - 1, 0);
        if (g_input.KeyPressed(CInput::kKeySpace))
            paused = !paused;

        g_input.StartTimer();
        g_screen.Clear(kBackground);
        for (int i = 0; i < count; ++i) {
            const Sprite& s = sprites[static_cast<std::size_t>(i)];
            const auto x = static_cast<std::int32_t>(Bounce(s.x, s.dx, frame, spanX) / kSubpixels);
            const auto y = static_cast<std::int32_t>(Bounce(s.y, s.dy, frame, spanY) / kSubpixels);
            CSpriteStyle style;
            style.sx = s.cell * kCell;
            style.sw = style.sh = kCell;
            style.blend = true;
            style.flipX = i % 2 == 1;
            if (i % 3 == 2) {
                // A turn every 3 seconds at 60 frames a second, about its centre.
                style.angle = static_cast<float>(frame % 180) * (6.2831853f / 180.0f);
                style.pivotX = style.pivotY = kCell / 2.0f;
            }
            DrawSprite(x, kBarHeight + y, sheet, style);
        }
        const float drawingMs = g_input.ElapsedMs();

        FillRect(0, 0, kWidth, kBarHeight, kBar);
        char text[64];
        std::snprintf(text, sizeof text, "sprites: %d", count);
        DrawText(4, 2, text, kBarText);
        DrawText(200, 2, paused ? "paused: Space goes on" : "Up/Down: more/fewer  Space: pause",
                 kBarText);
        std::snprintf(text, sizeof text, "%5.1f ms a frame, %4.1f drawing",
                      static_cast<double>(g_input.LastFrameMs()), static_cast<double>(drawingMs));
        DrawText(kWidth - 4 - TextWidth(text), 2, text, kBarText);

        g_screen.Present();
        g_input.WaitForNextFrame(60);
        if (!paused)
            ++frame;
        g_input.Update();
    }

    g_screen.Shutdown();
    return 0;
}
