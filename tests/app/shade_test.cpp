#include "app/shade.h"

#include "tests/kit/exact.h"
#include "tests/kit/reference.h"
#include <glowfield/screen.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using testsupport::ReferenceGrey;

// A frame buffer without a window: the shading touches nothing but pixels.
class ShadeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        buffer.assign(600 * 600, CColor(0x12345678u));
        g_screen.width = 600;
        g_screen.height = 600;
        g_screen.pixels = buffer.data();
    }
    void TearDown() override { g_screen.pixels = nullptr; }

    std::vector<CColor> buffer;
};

TEST(DistanceGrey, ClampsAndTruncates)
{
    const struct {
        float distance;
        int grey;
    } cases[] = {
        {0.0f, 0},     {0.999f, 0},     {1.0f, 1},     {1.4142135f, 1},   {254.99998f, 254},
        {255.0f, 255}, {255.001f, 255}, {256.0f, 255}, {424.26407f, 255},
    };
    for (const auto& t : cases)
        EXPECT_EQ(DistanceGrey(t.distance), t.grey) << t.distance;
}

TEST_F(ShadeTest, EdgePixels)
{
    ShadeDistance(CVector2(300.0f, 300.0f));
    for (const testsupport::EdgePixel& p : testsupport::kEdgePixels) {
        const std::uint32_t grey = static_cast<std::uint32_t>(p.grey);
        EXPECT_EQ(testsupport::MemoryWord(g_screen.GetPixel(p.x, p.y)),
                  0xFF000000u | grey << 16 | grey << 8 | grey)
            << "(" << p.x << ", " << p.y << "): " << p.why;
    }
}

TEST_F(ShadeTest, EveryPixelMatchesTheReferenceInEveryFrame)
{
    for (int frame = 0; frame < 3; ++frame) {
        ShadeDistance(CVector2(300.0f, 300.0f));
        int wrong = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 600; ++x) {
                const std::uint8_t g = ReferenceGrey(x, y);
                if (buffer[static_cast<std::size_t>(x + y * 600)].Packed() !=
                        CColor(g, g, g, 255).Packed() &&
                    wrong++ < 5)
                    ADD_FAILURE() << "frame " << frame << " pixel (" << x << ", " << y << ")";
            }
        EXPECT_EQ(wrong, 0);
        // Scribble over the buffer so the next frame must redraw every pixel.
        std::fill(buffer.begin(), buffer.end(), CColor(0xDEADBEEFu));
    }
}

TEST_F(ShadeTest, FollowsTheScreenSizeAndCentre)
{
    std::vector<CColor> wide(7 * 3, CColor(0x12345678u));
    g_screen.width = 7;
    g_screen.height = 3;
    g_screen.pixels = wide.data();
    ShadeDistance(CVector2(2.0f, 1.0f));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) {
            const std::uint8_t g = ReferenceGrey(x, y, 2, 1);
            EXPECT_EQ(wide[static_cast<std::size_t>(x + y * 7)].Packed(),
                      CColor(g, g, g, 255).Packed())
                << x << "," << y;
        }
}

} // namespace
