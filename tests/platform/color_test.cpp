#include "tests/kit/exact.h"
#include <glowfield/color.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// The word a pixel holds in memory, read the way SDL2 reads the texture data.
using testsupport::MemoryWord;

TEST(Color, FieldsSitInMemoryAsBlueGreenRedAlpha)
{
    const CColor c(0x11, 0x22, 0x33, 0x44);
    unsigned char bytes[4];
    std::memcpy(bytes, &c, 4);
    EXPECT_EQ(bytes[0], 0x33); // blue
    EXPECT_EQ(bytes[1], 0x22); // green
    EXPECT_EQ(bytes[2], 0x11); // red
    EXPECT_EQ(bytes[3], 0x44); // alpha
    EXPECT_EQ(MemoryWord(c), 0x44112233u);
    EXPECT_EQ(c.Packed(), 0x44112233u);
}

TEST(Color, DefaultIsOpaqueBlack)
{
    const CColor c;
    EXPECT_EQ(c.r, 0);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 0);
    EXPECT_EQ(c.a, 255);
    EXPECT_EQ(MemoryWord(c), 0xFF000000u);
}

TEST(Color, ThreeComponentsAreOpaque)
{
    constexpr CColor c(255, 200, 40);
    static_assert(c.a == 255, "opaque");
    EXPECT_EQ(c.Packed(), 0xFFFFC828u);
    EXPECT_EQ(MemoryWord(c), MemoryWord(CColor(255, 200, 40, 255)));
}

TEST(Color, PackedWordIsStoredUnchanged)
{
    const struct {
        std::uint32_t word;
        std::uint8_t r, g, b, a;
    } cases[] = {
        {0x44112233u, 0x11, 0x22, 0x33, 0x44},
        {0x00000000u, 0, 0, 0, 0},
        {0xFFFFFFFFu, 255, 255, 255, 255},
        {0x80FF0001u, 0xFF, 0x00, 0x01, 0x80},
    };
    for (const auto& t : cases) {
        const CColor c(t.word);
        EXPECT_EQ(c.r, t.r) << std::hex << t.word;
        EXPECT_EQ(c.g, t.g) << std::hex << t.word;
        EXPECT_EQ(c.b, t.b) << std::hex << t.word;
        EXPECT_EQ(c.a, t.a) << std::hex << t.word;
        EXPECT_EQ(MemoryWord(c), t.word);
        EXPECT_EQ(c.Packed(), t.word);
        // Round trip through the component constructor.
        EXPECT_EQ(MemoryWord(CColor(t.r, t.g, t.b, t.a)), t.word);
    }
}

} // namespace
