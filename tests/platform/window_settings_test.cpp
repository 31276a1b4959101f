// Fullscreen, the letterbox and its mouse mapping, and the window's other
// settings, on SDL2's offscreen driver: a real renderer whose output can be
// read back, with window points and output pixels the same.
#include <glowfield/input.h>
#include <glowfield/screen.h>

#include <glowfield/sdl.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

// Never black: red and green are the pixel's x and y.
CColor PixelColour(int x, int y)
{
    return CColor(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0x80);
}

class WindowSettings : public ::testing::Test {
protected:
    void Open(std::int32_t scale, std::uint32_t options)
    {
        g_screen.Init("settings", kWidth, kHeight, scale, options);
        g_screen.CreateBuffer();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                g_screen.SetPixel(x, y, PixelColour(x, y));
    }
    void TearDown() override { g_screen.Shutdown(); }

    // Presents, then checks every output pixel: over the picture it shows
    // the buffer pixel WindowToBuffer names there, over a bar it is black
    // and WindowToBuffer names a pixel past the buffer's edge on that side.
    // "" when all agree.
    static std::string ShownAgreesWithTheMapping()
    {
        g_screen.Present();
        int w = 0;
        int h = 0;
        if (SDL_GetRendererOutputSize(g_screen.renderer, &w, &h) != 0)
            return SDL_GetError();
        std::vector<std::uint32_t> shown(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        if (SDL_RenderReadPixels(g_screen.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(),
                                 w * 4) != 0)
            return SDL_GetError();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::int32_t bx = x;
                std::int32_t by = y;
                g_screen.WindowToBuffer(bx, by);
                const std::uint32_t pixel = shown[static_cast<std::size_t>(y * w + x)] & 0xFFFFFF;
                const bool inside = bx >= 0 && bx < kWidth && by >= 0 && by < kHeight;
                const std::uint32_t want = inside ? PixelColour(bx, by).Packed() & 0xFFFFFF : 0;
                if (pixel != want)
                    return "window pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                           ") of " + std::to_string(w) + " x " + std::to_string(h) + " maps to (" +
                           std::to_string(bx) + ", " + std::to_string(by) + ") but shows " +
                           std::to_string(pixel);
            }
        }
        return "";
    }
};

// (The offscreen driver's surfaces keep the size they were made with, so
// resized and fullscreen pictures are checked under X, in
// input_window_test.cpp.)
TEST_F(WindowSettings, EveryWindowPixelMapsToThePixelShownThere)
{
    const struct {
        int scale;
        std::uint32_t options;
    } windows[] = {{2, 0}, {3, 0}, {4, 0}, {1, CScreen::kResizable}, {3, CScreen::kResizable}};
    for (const auto& window : windows) {
        SCOPED_TRACE("scale " + std::to_string(window.scale) +
                     (window.options != 0 ? ", resizable" : ""));
        Open(window.scale, window.options);
        EXPECT_EQ(ShownAgreesWithTheMapping(), "");
        EXPECT_TRUE(g_screen.integerScale);
        g_screen.Shutdown();
    }
    Open(1, 0);
}

// Far outside, the mapping stays on its side and within 32 bits.
TEST_F(WindowSettings, PointsFarOutsideStayOnTheirSide)
{
    Open(4, 0);
    g_screen.Present();
    const struct {
        std::int32_t x, y, bx, by;
    } points[] = {
        {-1, 480, -1, 120},
        {639, 0, 159, 0},
        {-4, -5, -1, -2},
        {640, 483, 160, 120},
    };
    for (const auto& p : points) {
        std::int32_t x = p.x;
        std::int32_t y = p.y;
        g_screen.WindowToBuffer(x, y);
        EXPECT_EQ(x, p.bx) << p.x;
        EXPECT_EQ(y, p.by) << p.y;
    }
    for (const std::int32_t far : {INT_MIN, INT_MIN + 1, -100000, 100000, INT_MAX}) {
        std::int32_t x = far;
        std::int32_t y = far;
        g_screen.WindowToBuffer(x, y);
        EXPECT_EQ(x < 0, far < 0) << far;
        EXPECT_TRUE(x < 0 || x >= kWidth) << far;
        EXPECT_TRUE(y < 0 || y >= kHeight) << far;
    }
}

// A plain window maps nothing: window and buffer pixels are the same.
TEST_F(WindowSettings, APlainWindowMapsNothingUntilItIsFullscreen)
{
    Open(1, 0);
    std::int32_t x = -5;
    std::int32_t y = 700;
    g_screen.WindowToBuffer(x, y);
    EXPECT_EQ(x, -5);
    EXPECT_EQ(y, 700);
    EXPECT_EQ(ShownAgreesWithTheMapping(), "");

    // Fullscreen on the driver's display, the frame buffer as it was.
    ASSERT_TRUE(g_screen.SetFullscreen(true)) << SDL_GetError();
    EXPECT_TRUE(g_screen.Fullscreen());
    EXPECT_EQ(SDL_GetWindowFlags(g_screen.window) & SDL_WINDOW_FULLSCREEN_DESKTOP,
              static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
    EXPECT_EQ(g_screen.width, kWidth);
    EXPECT_EQ(g_screen.height, kHeight);
    EXPECT_EQ(g_screen.GetPixel(7, 9).Packed(), PixelColour(7, 9).Packed());
    g_screen.Present();
    // Asked twice, it stays.
    EXPECT_TRUE(g_screen.SetFullscreen(true));

    ASSERT_TRUE(g_screen.SetFullscreen(false));
    EXPECT_FALSE(g_screen.Fullscreen());
    EXPECT_EQ(SDL_GetWindowFlags(g_screen.window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    g_screen.Present();
}

TEST_F(WindowSettings, TitleIconCursorAndVSync)
{
    Open(2, 0);
    g_screen.SetTitle("another title");
    EXPECT_STREQ(SDL_GetWindowTitle(g_screen.window), "another title");
    EXPECT_TRUE(g_screen.SetIcon(CImage(16, 16, CColor(255, 0, 0))));
    EXPECT_FALSE(g_screen.SetIcon(CImage()));
    g_screen.ShowCursor(false);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    g_screen.ShowCursor(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // Whatever the renderer says, the frame goes on as before.
    const bool vsync = g_screen.SetVSync(true);
    EXPECT_EQ(ShownAgreesWithTheMapping(), "") << "vsync " << vsync;
    EXPECT_TRUE(g_screen.SetVSync(false) || !vsync);
}

// Resize events pushed with sizes no window has, and mouse events far
// outside, change nothing but what they report.
TEST_F(WindowSettings, ResizeEventsOfAnySizeAndFarPointers)
{
    Open(2, CScreen::kResizable);
    for (const int side : {0, 100000, -1}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(g_screen.window);
        e.window.event = SDL_WINDOWEVENT_RESIZED;
        e.window.data1 = side;
        e.window.data2 = side;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = INT_MAX;
    motion.motion.y = INT_MIN;
    ASSERT_EQ(SDL_PushEvent(&motion), 1);
    g_input.Update();
    // Where such a pointer maps: past the buffer's edge on its side. (Read
    // from the mapping: under Wine the real pointer's own motion can follow
    // the pushed one in the same Update.)
    std::int32_t x = INT_MAX;
    std::int32_t y = INT_MIN;
    g_screen.WindowToBuffer(x, y);
    EXPECT_GE(x, kWidth);
    EXPECT_LT(y, 0);
    EXPECT_EQ(ShownAgreesWithTheMapping(), "");
}

} // namespace
