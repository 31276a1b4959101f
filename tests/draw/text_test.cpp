#include <glowfield/text.h>

#include "draw/font.h"
#include "tests/draw/draw_support.h"
#include <glowfield/image.h>
#include <glowfield/screen.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace drawtest;

const Art kHi = {
    "...................", //
    ".#...#...#.....#...", //
    ".#...#.........#...", //
    ".#...#..##.....#...", //
    ".#####...#.....#...", //
    ".#...#...#.....#...", //
    ".#...#...#.........", //
    ".#...#..###....#...", //
    "...................", //
    "...................", //
};

TEST(Text, KnownStringAgainstLiteralArt)
{
    Canvas canvas(19, 10);
    DrawText(1, 1, "Hi!", kInk);
    EXPECT_EQ(Show(kHi), Show(canvas.Picture()));
}

// Tails on the bottom row, a new line, and a byte the font lacks as a box.
TEST(Text, TailsLinesAndUnknownBytes)
{
    const Art want = {
        ".............", ".............", ".####.#...#..", "#...#.#...#..", "#...#.#...#..",
        ".####..####..", "....#.....#..", ".###...###...", "#####........", "#...#........",
        "#...#........", "#...#........", "#...#........", "#...#........", "#####........",
        ".............", ".............",
    };
    Canvas canvas(13, 17);
    DrawText(0, 0, "gy\n\x01", kInk);
    EXPECT_EQ(Show(want), Show(canvas.Picture()));

    // A tab and a carriage return: code points the font lacks, a box each.
    Canvas boxes(13, 17);
    DrawText(0, 8, "\t\r", kInk);
    Canvas two(13, 17);
    DrawText(0, 8, "\x01\x02", kInk);
    EXPECT_EQ(Show(two.Picture()), Show(boxes.Picture()));
}

TEST(Text, OnlyInkIsStored)
{
    testsupport::GuardedBuffer buffer(19, 10, 0xFFEEDDCCu);
    buffer.AttachToScreen();
    DrawText(1, 1, "Hi!", kInk);
    EXPECT_EQ("", buffer.Differences([](std::int32_t x, std::int32_t y) {
        return kHi[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#' ? kInk.Packed()
                                                                                    : 0xFFEEDDCCu;
    }));
}

TEST(Text, NullOrEmptyDrawsNothing)
{
    Canvas canvas(8, 8);
    DrawText(0, 0, nullptr, kInk);
    DrawText(0, 0, "", kInk);
    DrawText(0, 0, " \n ", kInk);
    EXPECT_EQ(Show(Art(8, "........")), Show(canvas.Picture()));
}

// Every character of the font has a glyph of its own, unlike the box and
// every other, within the 5 columns; only the spaces are blank. The few
// that share a glyph do so by design: the no-break space and the space, the
// soft hyphen and the hyphen, D with stroke and Eth, and O with a mark above
// and o with the same mark (a small capital O is an o).
TEST(Text, EveryGlyphIsDistinct)
{
    using Rows = std::array<std::uint8_t, font::kGlyphHeight>;
    const auto rowsOf = [](char32_t c) {
        Rows rows{};
        const std::uint8_t* g = font::GlyphRowsOf(c);
        for (int r = 0; r < font::kGlyphHeight; ++r)
            rows[static_cast<std::size_t>(r)] = g[r];
        return rows;
    };
    const std::set<std::pair<char32_t, char32_t>> shared = {
        {0x20, 0xA0}, {0x2D, 0xAD}, {0xD0, 0x110},  {0xD2, 0xF2},   {0xD3, 0xF3},   {0xD4, 0xF4},
        {0xD5, 0xF5}, {0xD6, 0xF6}, {0x14C, 0x14D}, {0x14E, 0x14F}, {0x150, 0x151},
    };
    std::map<Rows, char32_t> seen;
    const Rows box = rowsOf(0x7F);
    std::vector<char32_t> all;
    for (char32_t c = 0x20; c < 0x7F; ++c)
        all.push_back(c);
    for (char32_t c = 0xA0; c < 0x180; ++c)
        all.push_back(c);
    for (char32_t c : all) {
        const Rows rows = rowsOf(c);
        const auto [it, fresh] = seen.emplace(rows, c);
        if (!fresh) {
            EXPECT_EQ(1u, shared.count({it->second, c}))
                << std::hex << "U+" << unsigned{c} << " looks like U+" << unsigned{it->second};
        }
        EXPECT_NE(box, rows) << std::hex << "U+" << unsigned{c} << " looks like the box";
        bool blank = true;
        for (std::uint8_t row : rows) {
            blank = blank && row == 0;
            EXPECT_EQ(0, row >> font::kGlyphWidth) << std::hex << "U+" << unsigned{c};
        }
        EXPECT_EQ(c == 0x20 || c == 0xA0, blank) << std::hex << "U+" << unsigned{c};
    }
    EXPECT_EQ(all.size(), seen.size() + shared.size());
    for (char32_t c : {0x01u, 0x0Bu, 0x1Fu, 0x7Fu, 0x80u, 0x9Fu, 0x180u, 0x3B1u, 0xFFFDu, 0x10FFFFu,
                       0xFFFFFFFFu})
        EXPECT_EQ(box, rowsOf(c)) << std::hex << "U+" << c;
}

// Text that runs off any side keeps exactly the part inside.
TEST(Text, ClippedIsTheUnclippedPart)
{
    const char* text = "Glowfield 0123\n{tails: gjpqy}\n~|@#";
    Canvas big(140, 40);
    DrawText(20, 10, text, kInk);
    const Art whole = big.Picture();
    struct Case {
        std::int32_t x, y;
    };
    for (const Case& c : {Case{-3, -2}, Case{-20, 5}, Case{5, -13}, Case{-50, -9}, Case{2, 3}}) {
        Canvas window(24, 14);
        DrawText(c.x, c.y, text, kInk);
        EXPECT_EQ("", window.Buffer().Differences([&](std::int32_t x, std::int32_t y) {
            const std::int32_t bx = x - c.x + 20;
            const std::int32_t by = y - c.y + 10;
            const bool inked =
                bx >= 0 && by >= 0 && bx < 140 && by < 40 &&
                whole[static_cast<std::size_t>(by)][static_cast<std::size_t>(bx)] == '#';
            return inked ? kInk.Packed() : drawtest::kBackground;
        })) << c.x
            << ", " << c.y;
    }
}

TEST(Text, ExtremePositionsStoreOnlyWhatIsInside)
{
    // Far off every side: nothing, and no overflow on the way.
    for (std::int32_t x : {kMin, kMax - 2, kMax})
        for (std::int32_t y : {kMin, kMax - 3, kMax}) {
            Canvas canvas(8, 8);
            DrawText(x, y, "WWW\nWWW\nWWW", kInk);
            EXPECT_EQ(Show(Art(8, "........")), Show(canvas.Picture())) << x << ", " << y;
        }
    // A long line starting far to the left reaches the buffer as the same
    // glyphs at the same places.
    std::string longLine(2000, 'x');
    longLine += "Hi!";
    Canvas canvas(19, 10);
    DrawText(1 - 2000 * kTextAdvance, 1, longLine.c_str(), kInk);
    EXPECT_EQ(Show(kHi), Show(canvas.Picture()));
}

TEST(Text, WidthAndHeight)
{
    struct Case {
        const char* text;
        std::int32_t width, height;
    };
    const Case cases[] = {
        {nullptr, 0, 0}, {"", 0, 0},         {"A", 6, 8},
        {"Hi!", 18, 8},  {"ab\nc", 12, 16},  {"a\nbcd\n", 18, 24},
        {"\n", 0, 16},   {"\xC3\xA9", 6, 8}, {"  \n\n x", 12, 24},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.width, TextWidth(c.text)) << (c.text ? c.text : "null");
        EXPECT_EQ(c.height, TextHeight(c.text)) << (c.text ? c.text : "null");
    }
    EXPECT_EQ(6, kTextAdvance);
    EXPECT_EQ(8, kTextLineHeight);
}

TEST(Text, IntoAnImageAsOntoTheScreen)
{
    Canvas canvas(30, 12);
    CImage image(30, 12, CColor(drawtest::kBackground));
    DrawText(-2, 3, "Sprite!", kInk);
    DrawText(image, -2, 3, "Sprite!", kInk);
    EXPECT_EQ(Show(canvas.Picture()), Show(drawtest::ImageArt(image)));
}

} // namespace
