// Text as UTF-8 (a table of strings, valid and not, against the glyphs
// drawn and the widths) and text at integer scales (against the pixels of
// scale 1 repeated).

#include <glowfield/text.h>

#include "draw/font.h"
#include "draw/utf8.h"
#include "tests/draw/draw_support.h"
#include "tests/kit/ends.h"
#include <glowfield/image.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using drawtest::Art;
using drawtest::Canvas;
using drawtest::kInk;
using drawtest::Show;

using testsupport::kMax;
using testsupport::kMin;
constexpr char32_t kBad = 0xFFFD;

// The glyphs of `shown` side by side from (0, 0), straight from the font.
Art GlyphsArt(const std::u32string& shown, std::int32_t w, std::int32_t h)
{
    Art art(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '.'));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const std::uint8_t* rows = font::GlyphRowsOf(shown[i]);
        for (int r = 0; r < font::kGlyphHeight; ++r)
            for (int c = 0; c < font::kGlyphWidth; ++c)
                if ((rows[r] >> c & 1) != 0)
                    art[static_cast<std::size_t>(r)]
                       [i * kTextAdvance + static_cast<std::size_t>(c)] = '#';
    }
    return art;
}

struct Utf8Case {
    const char* name;
    const char* text;
    std::u32string shown; // the code point each cell shows; kBad a box for a bad byte
};

const Utf8Case kUtf8Cases[] = {
    {"ascii", "Zoe", U"Zoe"},
    {"two-byte", "Zo\xC3\xA9", U"Zo\u00E9"},
    {"Latin-1 and Extended-A", "\xC3\x9F\xC3\xB1\xC5\x82\xC5\x91\xC4\xB3",
     U"\u00DF\u00F1\u0142\u0151\u0133"},
    {"first and last of the font", "\xC2\xA0\xC5\xBF", U"\u00A0\u017F"},
    {"C1 control, a code point the font lacks", "\xC2\x80", U"\u0080"},
    {"three-byte, lacked", "\xE2\x82\xAC", U"\u20AC"},
    {"four-byte, lacked", "\xF0\x9F\x98\x80", U"\U0001F600"},
    {"last code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
    {"overlong 2", "\xC0\xAF", {kBad, kBad}},
    {"overlong C1", "\xC1\xBF", {kBad, kBad}},
    {"overlong 3", "\xE0\x80\xAF", {kBad, kBad, kBad}},
    {"overlong 3, top", "\xE0\x9F\xBF", {kBad, kBad, kBad}},
    {"overlong 4", "\xF0\x8F\xBF\xBF", {kBad, kBad, kBad, kBad}},
    {"surrogate high", "\xED\xA0\x80", {kBad, kBad, kBad}},
    {"surrogate low", "\xED\xBF\xBF", {kBad, kBad, kBad}},
    {"below the surrogates", "\xED\x9F\xBF", U"\uD7FF"},
    {"above U+10FFFF", "\xF4\x90\x80\x80", {kBad, kBad, kBad, kBad}},
    {"F5 and FF", "\xF5\x80\xFF", {kBad, kBad, kBad}},
    {"stray continuation",
     "a\x80"
     "b",
     {U'a', kBad, U'b'}},
    {"truncated 2 at the end", "a\xC3", {U'a', kBad}},
    {"truncated 3 at the end", "\xE2\x82", {kBad, kBad}},
    {"truncated 4 at the end", "\xF0\x9F\x98", {kBad, kBad, kBad}},
    {"truncated by ASCII",
     "\xE2\x82"
     "x\xC3"
     "y",
     {kBad, kBad, U'x', kBad, U'y'}},
    {"truncated by a lead byte", "\xC3\xC3\xA9", {kBad, U'\u00E9'}},
};

TEST(TextUtf8, TableOfStringsAgainstGlyphsAndWidths)
{
    for (const Utf8Case& c : kUtf8Cases) {
        const auto cells = static_cast<std::int32_t>(c.shown.size());
        const std::int32_t w = cells * kTextAdvance + 2;
        Canvas canvas(w, 9);
        DrawText(0, 0, c.text, kInk);
        EXPECT_EQ(Show(GlyphsArt(c.shown, w, 9)), Show(canvas.Picture())) << c.name;
        EXPECT_EQ(cells * kTextAdvance, TextWidth(c.text)) << c.name;
        EXPECT_EQ(kTextLineHeight, TextHeight(c.text)) << c.name;

        // The decoder itself, character by character.
        std::u32string read;
        for (const char* p = c.text; *p != '\0';) {
            const utf8::Char ch = utf8::Next(p);
            read += ch.code;
            p += ch.length;
        }
        EXPECT_EQ(c.shown, read) << c.name;
    }
}

// A bad byte never swallows the newline after it, and lines count code
// points, not bytes.
TEST(TextUtf8, NewlinesAndWidthsCountCharacters)
{
    EXPECT_EQ(2 * kTextAdvance, TextWidth("\xC3\n\xC3\xA9\xC3\xA9"));
    EXPECT_EQ(2 * kTextLineHeight, TextHeight("\xE2\x82\nx"));
    Canvas a(20, 17);
    DrawText(0, 0, "\xE2\x82\n\xC3\xA9", kInk);
    const Art first = a.Picture();
    Canvas b(20, 17);
    DrawText(0, 0, "\xEF\xBF\xBD\xEF\xBF\xBD", kInk); // two U+FFFD: two boxes
    DrawText(0, 8, "\xC3\xA9", kInk);
    EXPECT_EQ(Show(b.Picture()), Show(first));
}

// "Zoé" at 3 times the size is each pixel of scale 1 as a 3 x 3 square,
// wherever it lies, clipped or not.
TEST(TextScale, IntegerScaleRepeatsEachPixel)
{
    const char* text = "Zo\xC3\xA9\ngy";
    for (std::int32_t scale : {1, 2, 3, 5})
        for (const auto& at : {std::pair<int, int>{0, 0}, {3, 2}, {-7, -5}, {20, 30}}) {
            const std::int32_t w = 40;
            const std::int32_t h = 50;
            CImage one(30, 20, CColor(drawtest::kBackground));
            DrawText(one, 0, 0, text, kInk);
            Canvas canvas(w, h);
            DrawText(at.first, at.second, text, scale, kInk);
            Art want(h, std::string(w, '.'));
            for (std::int32_t y = 0; y < h; ++y)
                for (std::int32_t x = 0; x < w; ++x) {
                    const std::int64_t ox = x - at.first;
                    const std::int64_t oy = y - at.second;
                    if (ox >= 0 && oy >= 0 && ox / scale < one.Width() &&
                        oy / scale < one.Height() &&
                        one.GetPixel(static_cast<std::int32_t>(ox / scale),
                                     static_cast<std::int32_t>(oy / scale))
                                .Packed() == kInk.Packed())
                        want[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
                }
            EXPECT_EQ(Show(want), Show(canvas.Picture())) << "scale " << scale;
        }
}

// The sizes reach INT32_MAX exactly where the true product passes it, and
// stay there: at the largest scale that fits, and one past it.
TEST(TextScale, SizesSaturateAtTheLimitAndOnePast)
{
    constexpr std::int32_t kWidest = kMax / kTextAdvance;     // 6 * it fits
    constexpr std::int32_t kTallest = kMax / kTextLineHeight; // 8 * it fits
    EXPECT_EQ(kTextAdvance * kWidest, TextWidth("W", kWidest));
    EXPECT_EQ(kMax, TextWidth("W", kWidest + 1));
    EXPECT_EQ(kMax, TextWidth("WW", kWidest));
    EXPECT_EQ(kMax, TextWidth("W", kMax));
    EXPECT_EQ(kTextLineHeight * kTallest, TextHeight("W", kTallest));
    EXPECT_EQ(kMax, TextHeight("W", kTallest + 1));
    EXPECT_EQ(kMax, TextHeight("W\nW", kTallest));
    EXPECT_EQ(kMax, TextHeight("W", kMax));
}

TEST(TextScale, BadScalesAndExtremesDrawOnlyWhatTheyShould)
{
    for (std::int32_t scale : {0, -1, -3, kMin}) {
        Canvas canvas(8, 8);
        DrawText(0, 0, "W", scale, kInk);
        EXPECT_EQ(Show(Art(8, "........")), Show(canvas.Picture())) << scale;
        EXPECT_EQ(0, TextWidth("W", scale));
        EXPECT_EQ(0, TextHeight("W", scale));
    }
    // W's top-left pixel is set: at the largest scale it covers the canvas,
    // and the rest of the text lies beyond it.
    Canvas full(8, 8);
    DrawText(0, 0, "WWWW\nWWWW", kMax, kInk);
    EXPECT_EQ(Show(Art(8, "########")), Show(full.Picture()));
    // '#' has its top-left pixel clear: nothing.
    Canvas none(8, 8);
    DrawText(0, 0, "#", kMax, kInk);
    EXPECT_EQ(Show(Art(8, "........")), Show(none.Picture()));
    // Far off, at a large scale: nothing, and no overflow.
    for (std::int32_t x : {kMin, kMax})
        for (std::int32_t y : {kMin, kMax}) {
            Canvas canvas(8, 8);
            DrawText(x, y, "W\nW", 1 << 20, kInk);
            EXPECT_EQ(Show(Art(8, "........")), Show(canvas.Picture())) << x << ", " << y;
        }
    EXPECT_EQ(3 * 3 * kTextAdvance, TextWidth("a\xC3\xA9z", 3));
    EXPECT_EQ(2 * 3 * kTextLineHeight, TextHeight("a\nb", 3));
    EXPECT_EQ(kMax, TextWidth("abc", kMax));
    EXPECT_EQ(kMax, TextHeight("a\nb", kMax));
}

} // namespace
