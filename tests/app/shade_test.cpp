// The shading's contract, on both the plain loop and the fast one the program
// runs, against the picture worked out by integer arithmetic.

#include "app/shade.h"
#include "app/shade_fast.h"

#include "tests/kit/exact.h"
#include "tests/kit/reference.h"
#include <glowfield/screen.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testsupport::ReferenceGrey;

struct Shading {
    const char* name;
    void (*shade)(const CVector2& centre);
};

void PrintTo(const Shading& shading, std::ostream* out)
{
    *out << shading.name;
}

const Shading kShadings[] = {
    {"ShadeDistance", ShadeDistance},
    {"ShadeDistancePlain", ShadeDistancePlain},
};

// A frame buffer without a window: the shading touches nothing but pixels.
class ShadeTest : public ::testing::TestWithParam<Shading> {
protected:
    void SetUp() override
    {
        buffer.assign(600 * 600, CColor(0x12345678u));
        g_screen.width = 600;
        g_screen.height = 600;
        g_screen.pixels = buffer.data();
    }
    void TearDown() override { g_screen.pixels = nullptr; }

    void Shade(const CVector2& centre) { GetParam().shade(centre); }

    std::vector<CColor> buffer;
};

TEST_P(ShadeTest, EdgePixels)
{
    Shade(CVector2(300.0f, 300.0f));
    for (const testsupport::EdgePixel& p : testsupport::kEdgePixels) {
        const std::uint32_t grey = static_cast<std::uint32_t>(p.grey);
        EXPECT_EQ(testsupport::MemoryWord(g_screen.GetPixel(p.x, p.y)),
                  0xFF000000u | grey << 16 | grey << 8 | grey)
            << "(" << p.x << ", " << p.y << "): " << p.why;
    }
}

TEST_P(ShadeTest, EveryPixelMatchesTheReferenceInEveryFrame)
{
    for (int frame = 0; frame < 3; ++frame) {
        Shade(CVector2(300.0f, 300.0f));
        int wrong = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 600; ++x) {
                const std::uint8_t g = ReferenceGrey(x, y);
                if (g_screen.GetPixel(x, y).Packed() != CColor(g, g, g, 255).Packed() &&
                    wrong++ < 5)
                    ADD_FAILURE() << "frame " << frame << " pixel (" << x << ", " << y << ")";
            }
        EXPECT_EQ(wrong, 0);
        // Scribble over the buffer so the next frame must redraw every pixel.
        std::fill(buffer.begin(), buffer.end(), CColor(0xDEADBEEFu));
    }
}

TEST_P(ShadeTest, FollowsTheScreenSizeAndCentre)
{
    std::vector<CColor> wide(7 * 3, CColor(0x12345678u));
    g_screen.width = 7;
    g_screen.height = 3;
    g_screen.pixels = wide.data();
    Shade(CVector2(2.0f, 1.0f));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) {
            const std::uint8_t g = ReferenceGrey(x, y, 2, 1);
            EXPECT_EQ(g_screen.GetPixel(x, y).Packed(), CColor(g, g, g, 255).Packed())
                << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Shadings, ShadeTest, ::testing::ValuesIn(kShadings),
                         [](const ::testing::TestParamInfo<Shading>& shading) {
                             return std::string(shading.param.name);
                         });

} // namespace
