#include <glowfield/screen.h>

#include <glowfield/sdl.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Each case runs in a process of its own, so every fixture starts from the
// statically initialised global screen.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(g_screen.pixels, nullptr);
        g_screen.Init("screen test", 64, 48);
    }

    // The render target, as ARGB words, row after row.
    static std::vector<std::uint32_t> ReadTarget()
    {
        std::vector<std::uint32_t> out(static_cast<size_t>(g_screen.width * g_screen.height));
        EXPECT_EQ(SDL_RenderReadPixels(g_screen.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                       out.data(), g_screen.width * 4),
                  0)
            << SDL_GetError();
        return out;
    }

    // The renderer's draw colour is r, g, b, opaque, and every word of the
    // render target is that colour.
    static void ExpectRendererClearedTo(Uint8 r, Uint8 g, Uint8 b)
    {
        Uint8 got[4] = {0, 0, 0, 0};
        ASSERT_EQ(SDL_GetRenderDrawColor(g_screen.renderer, &got[0], &got[1], &got[2], &got[3]), 0);
        EXPECT_EQ(got[0], r);
        EXPECT_EQ(got[1], g);
        EXPECT_EQ(got[2], b);
        EXPECT_EQ(got[3], 255);
        const std::uint32_t want = 0xFF000000u | std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
        for (const std::uint32_t word : ReadTarget())
            ASSERT_EQ(word, want);
    }
};

TEST_F(ScreenTest, InitCreatesWindowAndAcceleratedRenderer)
{
    EXPECT_EQ(g_screen.width, 64);
    EXPECT_EQ(g_screen.height, 48);
    ASSERT_NE(g_screen.window, nullptr);
    ASSERT_NE(g_screen.renderer, nullptr);
    EXPECT_EQ(g_screen.texture, nullptr);
    EXPECT_EQ(g_screen.pixels, nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_TIMER), SDL_INIT_VIDEO | SDL_INIT_TIMER);

    int w = 0, h = 0;
    SDL_GetWindowSize(g_screen.window, &w, &h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    EXPECT_STREQ(SDL_GetWindowTitle(g_screen.window), "screen test");

    SDL_RendererInfo info;
    ASSERT_EQ(SDL_GetRendererInfo(g_screen.renderer, &info), 0);
    EXPECT_TRUE(info.flags & SDL_RENDERER_ACCELERATED);
    EXPECT_FALSE(info.flags & SDL_RENDERER_PRESENTVSYNC);
    g_screen.Shutdown();
}

TEST_F(ScreenTest, FreshBufferHoldsTheWordZeroAndAStaticArgbTexture)
{
    g_screen.CreateBuffer();
    ASSERT_NE(g_screen.pixels, nullptr);
    ASSERT_NE(g_screen.texture, nullptr);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(g_screen.GetPixel(x, y).Packed(), 0u) << x << ", " << y;

    Uint32 format = 0;
    int access = -1, w = 0, h = 0;
    ASSERT_EQ(SDL_QueryTexture(g_screen.texture, &format, &access, &w, &h), 0);
    EXPECT_EQ(format, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
    EXPECT_EQ(access, SDL_TEXTUREACCESS_STATIC);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    g_screen.Shutdown();
}

TEST_F(ScreenTest, PixelAccessUsesRowMajorIndex)
{
    g_screen.CreateBuffer();
    EXPECT_EQ(g_screen.PixelIndex(0, 0), 0);
    EXPECT_EQ(g_screen.PixelIndex(5, 0), 5);
    EXPECT_EQ(g_screen.PixelIndex(0, 1), 64);
    EXPECT_EQ(g_screen.PixelIndex(63, 47), 63 + 47 * 64);

    g_screen.SetPixel(5, 7, CColor(1, 2, 3, 4));
    EXPECT_EQ(g_screen.pixels[5 + 7 * 64].Packed(), 0x04010203u);
    EXPECT_EQ(g_screen.GetPixel(5, 7).Packed(), 0x04010203u);
    EXPECT_EQ(g_screen.GetPixel(6, 7).Packed(), 0u);
    EXPECT_EQ(g_screen.GetPixel(5, 6).Packed(), 0u);
    g_screen.Shutdown();
}

TEST_F(ScreenTest, ClearWithoutBufferClearsTheRenderTarget)
{
    g_screen.Clear(CColor(10, 20, 30, 255));
    ExpectRendererClearedTo(10, 20, 30);
    g_screen.Shutdown();
}

TEST_F(ScreenTest, ClearWithBufferFillsItAndLeavesTheRendererAlone)
{
    ASSERT_EQ(SDL_SetRenderDrawColor(g_screen.renderer, 1, 2, 3, 255), 0);
    ASSERT_EQ(SDL_RenderClear(g_screen.renderer), 0);
    g_screen.CreateBuffer();

    g_screen.Clear(CColor(0x80, 0x40, 0x20, 0x10));
    for (int i = 0; i < 64 * 48; ++i)
        ASSERT_EQ(g_screen.pixels[i].Packed(), 0x10804020u) << i;
    ExpectRendererClearedTo(1, 2, 3);
    g_screen.Shutdown();
}

TEST_F(ScreenTest, ClearOfAnEmptyAreaStoresNothing)
{
    g_screen.CreateBuffer();
    CColor* const real = g_screen.pixels;
    CColor sentinel(0xCAFEF00Du);
    g_screen.pixels = &sentinel;
    for (const auto& size : {std::pair<int, int>{0, 48}, {64, 0}, {-3, 5}}) {
        g_screen.width = size.first;
        g_screen.height = size.second;
        g_screen.Clear(CColor(1, 1, 1, 1));
        EXPECT_EQ(sentinel.Packed(), 0xCAFEF00Du) << size.first << " x " << size.second;
    }
    g_screen.pixels = real;
    g_screen.width = 64;
    g_screen.height = 48;
    g_screen.Shutdown();
}

TEST_F(ScreenTest, PresentPutsTheBufferOnTheTargetUnconverted)
{
    g_screen.CreateBuffer();
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            g_screen.SetPixel(x, y,
                              CColor(static_cast<std::uint8_t>(x * 4),
                                     static_cast<std::uint8_t>(y * 5), 0x33, 255));
    g_screen.Present();
    const std::vector<std::uint32_t> target = ReadTarget();
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(target[static_cast<std::size_t>(x + y * 64)],
                      g_screen.GetPixel(x, y).Packed())
                << x << ", " << y;
    g_screen.Shutdown();
}

// Shutdown leaves no handle to what it destroyed: every one is null again,
// as a fresh screen has them.
void ExpectNoHandles()
{
    EXPECT_EQ(g_screen.pixels, nullptr);
    EXPECT_EQ(g_screen.texture, nullptr);
    EXPECT_EQ(g_screen.renderer, nullptr);
    EXPECT_EQ(g_screen.window, nullptr);
}

// integerScale says whether the picture is at a whole scale, through
// windows at one scale and another in turn.
TEST_F(ScreenTest, IntegerScaleSaysWhatTheWindowShows)
{
    const auto expectAgreement = [](bool want) { EXPECT_EQ(want, g_screen.integerScale); };
    expectAgreement(false);
    g_screen.Shutdown();
    g_screen.Init("screen test", 64, 48, 2, 0);
    expectAgreement(true);
    g_screen.Shutdown();
    g_screen.Init("screen test", 64, 48);
    expectAgreement(false);
    g_screen.Shutdown();
}

TEST_F(ScreenTest, ShutdownReleasesEverythingAndQuitsSdl)
{
    g_screen.CreateBuffer();
    g_screen.Shutdown();
    ExpectNoHandles();
    EXPECT_EQ(SDL_WasInit(0), 0u);
}

TEST_F(ScreenTest, ShutdownWithoutBufferQuitsSdl)
{
    g_screen.Shutdown();
    ExpectNoHandles();
    EXPECT_EQ(SDL_WasInit(0), 0u);
}

// A screen of its own starts as the global one does, whatever its memory held
// before: zero sizes, null handles, no frame buffer, a fixed window at
// scale 1.
TEST(FreshScreen, StartsWithNothingWhateverItsMemoryHeld)
{
    alignas(CScreen) unsigned char memory[sizeof(CScreen)];
    std::memset(memory, 0xA5, sizeof memory);
    const CScreen* screen = ::new (static_cast<void*>(memory)) CScreen();
    EXPECT_EQ(screen->width, 0);
    EXPECT_EQ(screen->height, 0);
    EXPECT_EQ(screen->window, nullptr);
    EXPECT_EQ(screen->renderer, nullptr);
    EXPECT_EQ(screen->texture, nullptr);
    EXPECT_EQ(screen->pixels, nullptr);
    EXPECT_EQ(screen->scale, 1);
    EXPECT_FALSE(screen->resizable);
    EXPECT_FALSE(screen->integerScale);
}

} // namespace
