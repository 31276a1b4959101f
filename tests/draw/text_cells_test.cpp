// The glyphs stored from their pixel lists (text_fast.cpp) against the plain
// pixel-by-pixel way, through DrawText into the screen's buffer and into
// images, and straight into surfaces of every awkward size: every byte,
// lines, cells across each edge, far off, at the ends of the 32-bit range.

#include "draw/font.h"
#include "draw/text_cells.h"
#include "tests/kit/ends.h"
#include "tests/kit/exact.h"
#include "tests/kit/guarded.h"
#include <glowfield/image.h>
#include <glowfield/screen.h>
#include <glowfield/text.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

constexpr std::uint32_t kFill = 0x0F1E2D3Cu;
const CColor kInk(0xC8, 0x64, 0x32, 0x96);

struct Size {
    std::int32_t width, height;
};

struct Place {
    std::int32_t x, y;
};

// Places of the first cell in a target w x h: inside, across each edge by a
// column or row and by most of the glyph, just off each side, and at the
// ends of the 32-bit range.
std::vector<Place> PlacesIn(Size t)
{
    const std::int32_t w = t.width;
    const std::int32_t h = t.height;
    std::vector<Place> places = {
        {1, 1},         {0, 0},    {w - 5, h - 8}, {-1, 2},      {-4, 1},      {w - 4, 1},
        {w - 1, 2},     {2, -1},   {1, -7},        {1, h - 7},   {2, h - 1},   {-3, -5},
        {w - 2, h - 3}, {-6, 1},   {w, 1},         {1, -8},      {1, h},       {kMin, 1},
        {kMax, 1},      {1, kMin}, {1, kMax},      {kMin, kMin}, {kMax, kMax}, {kMax - 4, kMax - 7},
        {kMin + 6, -3},
    };
    return places;
}

std::vector<std::string> Texts()
{
    std::vector<std::string> texts;
    std::string printable;
    for (int c = 0x20; c < 0x7F; ++c)
        printable += static_cast<char>(c);
    texts.push_back(printable);
    // Bytes the font lacks: control bytes, DEL, the high half (UTF-8).
    texts.push_back("\x01\x02\t\r\x1B\x7F\x80\xC3\xA9\xFF");
    // UTF-8 beyond ASCII, and bytes that are not UTF-8 among it.
    texts.push_back("Zo\xC3\xA9 \xC5\x82\xC5\x91\xC3\x9F\n\xC0\x80\xED\xA0\x80\xE2\x82"
                    "\xF0\x9F\x98\x80\xC4");
    texts.push_back("ab\ncd\n\n ef\n");
    texts.push_back("\n\nWy\ng|\n");
    texts.push_back("Glowfield 0123\n{tails: gjpqy}\n~|@#");
    return texts;
}

std::string Describe(const std::string& text, Size t, Place p)
{
    std::string shown;
    for (char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        shown += c >= 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c))
                                       : "<" + std::to_string(unsigned{c}) + ">";
    }
    return "\"" + shown + "\" in " + std::to_string(t.width) + " x " + std::to_string(t.height) +
           " at " + std::to_string(p.x) + ", " + std::to_string(p.y);
}

draw::Surface SurfaceOf(GuardedBuffer& buffer, Size t)
{
    return draw::Whole(buffer.Frame(), t.width, t.height);
}

// "" when the fast way stores into a surface exactly what the plain way does
// (and nothing past either end); otherwise the differences.
std::string FastAgainstPlain(const std::string& text, Size t, Place p)
{
    GuardedBuffer plain(t.width, t.height, kFill);
    GuardedBuffer fast(t.width, t.height, kFill);
    glyphs::DrawPlain(SurfaceOf(plain, t), p.x, p.y, text.c_str(), kInk.Packed());
    glyphs::DrawFast(SurfaceOf(fast, t), p.x, p.y, text.c_str(), kInk.Packed());
    return fast.Differences([&plain](std::int32_t x, std::int32_t y) { return plain.At(x, y); });
}

// The UTF-8 of code point c (below U+0800, all the font needs).
std::string Utf8(char32_t c)
{
    if (c < 0x80)
        return std::string(1, static_cast<char>(c));
    return {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
}

TEST(TextCells, EveryByteAloneAndEveryGlyphAsThePlainWay)
{
    const Size t{17, 19};
    std::vector<std::string> texts;
    for (int c = 1; c < 256; ++c)
        if (c != '\n')
            texts.emplace_back(1, static_cast<char>(c));
    for (char32_t c = 0x80; c < 0x180; ++c)
        texts.push_back(Utf8(c));
    for (const std::string& text : texts) {
        for (const Place& p : PlacesIn(t))
            EXPECT_EQ("", FastAgainstPlain(text, t, p)) << Describe(text, t, p);
    }
}

TEST(TextCells, TextsInTargetsOfEverySizeAsThePlainWay)
{
    const Size sizes[] = {{40, 30}, {600, 37}, {5, 8}, {6, 8}, {4, 7}, {1, 1},
                          {1, 9},   {9, 1},    {0, 0}, {0, 8}, {8, 0}};
    for (const Size& t : sizes)
        for (const std::string& text : Texts())
            for (const Place& p : PlacesIn(t))
                EXPECT_EQ("", FastAgainstPlain(text, t, p)) << Describe(text, t, p);
}

// Each glyph wholly inside is its font rows, pixel for pixel, both ways; so
// the comparisons above are not between two ways that store nothing. Every
// byte alone (above 0x7F a bad byte, the box) and every code point of the
// font, in UTF-8.
TEST(TextCells, GlyphWhollyInsideIsItsFontRows)
{
    struct Case {
        std::string text;
        char32_t shown;
    };
    std::vector<Case> cases;
    for (int c = 1; c < 256; ++c)
        if (c != '\n')
            cases.push_back({std::string(1, static_cast<char>(c)),
                             c < 0x80 ? static_cast<char32_t>(c) : char32_t{0xFFFD}});
    for (char32_t c = 0x80; c < 0x180; ++c)
        cases.push_back({Utf8(c), c});
    const Size t{8, 10};
    for (const Case& c : cases) {
        const std::uint8_t* rows = font::GlyphRowsOf(c.shown);
        const auto want = [rows](std::int32_t x, std::int32_t y) {
            const bool set = x >= 1 && x < 1 + font::kGlyphWidth && y >= 1 &&
                             y < 1 + font::kGlyphHeight && (rows[y - 1] >> (x - 1) & 1) != 0;
            return set ? kInk.Packed() : kFill;
        };
        for (auto draw : {glyphs::DrawPlain, glyphs::DrawFast}) {
            GuardedBuffer buffer(t.width, t.height, kFill);
            draw(SurfaceOf(buffer, t), 1, 1, c.text.c_str(), kInk.Packed());
            EXPECT_EQ("", buffer.Differences(want))
                << std::hex << "U+" << unsigned{c.shown}
                << (draw == glyphs::DrawFast ? " fast" : " plain");
        }
    }
}

// DrawText, both forms, against the plain way into the same kind of target.
TEST(TextCells, DrawTextOnScreenAndIntoImagesAsThePlainWay)
{
    const Size sizes[] = {{40, 30}, {5, 8}, {1, 1}, {0, 0}, {3, 0}};
    for (const Size& t : sizes)
        for (const std::string& text : Texts())
            for (const Place& p : PlacesIn(t)) {
                GuardedBuffer plain(t.width, t.height, kFill);
                glyphs::DrawPlain(SurfaceOf(plain, t), p.x, p.y, text.c_str(), kInk.Packed());

                GuardedBuffer screen(t.width, t.height, kFill);
                screen.AttachToScreen();
                DrawText(p.x, p.y, text.c_str(), kInk);
                EXPECT_EQ("", screen.Differences([&plain](std::int32_t x, std::int32_t y) {
                    return plain.At(x, y);
                })) << "screen: "
                    << Describe(text, t, p);

                CImage image(t.width, t.height, CColor(kFill));
                DrawText(image, p.x, p.y, text.c_str(), kInk);
                std::string differences;
                for (std::int32_t y = 0; y < image.Height(); ++y)
                    for (std::int32_t x = 0; x < image.Width(); ++x)
                        if (testsupport::MemoryWord(image.GetPixel(x, y)) != plain.At(x, y))
                            differences +=
                                "(" + std::to_string(x) + ", " + std::to_string(y) + ") ";
                EXPECT_EQ("", differences) << "image: " << Describe(text, t, p);
            }
}

TEST(TextCells, NoTargetOrNoTextStoresNothing)
{
    GuardedBuffer buffer(6, 8, kFill);
    glyphs::DrawFast(SurfaceOf(buffer, {6, 8}), 0, 0, nullptr, kInk.Packed());
    glyphs::DrawFast(SurfaceOf(buffer, {6, 8}), 0, 0, "", kInk.Packed());
    glyphs::DrawFast(draw::Whole(nullptr, 6, 8), 0, 0, "W", kInk.Packed());
    glyphs::DrawFast(SurfaceOf(buffer, {-6, 8}), 0, 0, "W", kInk.Packed());
    EXPECT_EQ("", buffer.Differences([](std::int32_t, std::int32_t) { return kFill; }));
}

} // namespace
