// Fonts of the game's own. TrueType: each glyph drawn is stb_truetype's own
// mask for it (called here directly), at the positions and advances of the
// font's metrics, blended by the formula of <glowfield/font.h>, at two
// heights. Bitmap fonts against literal pictures. Bad files and bad
// arguments: a false return with a reason, and the font as it was.

#include <glowfield/font.h>

#include "tests/kit/ends.h"
#include "tests/kit/image_pixels.h"
#include <glowfield/image.h>
#include <glowfield/text.h>

#include <stb_truetype.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using testsupport::ImageDifferences;

using testsupport::kMax;
using testsupport::kMin;
const char* const kFontPath = GLOWFIELD_TEST_FONT;

Bytes ReadAll(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The header's blend of one pixel of coverage c, written out again.
CColor Blended(CColor d, CColor colour, unsigned c)
{
    const unsigned a = (c * colour.a + 127u) / 255u;
    const auto mix = [a](unsigned s, unsigned t) {
        return static_cast<std::uint8_t>((s * a + t * (255u - a) + 127u) / 255u);
    };
    return CColor(mix(colour.r, d.r), mix(colour.g, d.g), mix(colour.b, d.b), mix(255, d.a));
}

// The text as stb_truetype lays it out and rasterises it, straight from the
// file: each code point's glyph, its advance, its box at the scale for the
// pixel height, its mask at its integer origin.
CImage ExpectedTrueType(const Bytes& file, float height, std::int32_t w, std::int32_t h,
                        std::int32_t x, std::int32_t y, const std::u32string& text,
                        CColor background, CColor colour)
{
    stbtt_fontinfo info;
    EXPECT_NE(0, stbtt_InitFont(&info, file.data(), 0));
    const float scale = stbtt_ScaleForPixelHeight(&info, height);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const long baseline = std::lround(ascent * double{scale});
    const long lineHeight = std::lround((ascent - descent + gap) * double{scale});
    CImage out(w, h, background);
    double pen = 0;
    long top = y;
    for (char32_t c : text) {
        if (c == U'\n') {
            pen = 0;
            top += lineHeight;
            continue;
        }
        const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&info, glyph, scale, scale, &x0, &y0, &x1, &y1);
        const long ox = x + std::lround(pen);
        if (x1 > x0 && y1 > y0) {
            std::vector<unsigned char> mask(static_cast<std::size_t>((x1 - x0) * (y1 - y0)));
            stbtt_MakeGlyphBitmap(&info, mask.data(), x1 - x0, y1 - y0, x1 - x0, scale, scale,
                                  glyph);
            for (int j = 0; j < y1 - y0; ++j)
                for (int i = 0; i < x1 - x0; ++i) {
                    const long px = ox + x0 + i;
                    const long py = top + baseline + y0 + j;
                    const unsigned c8 = mask[static_cast<std::size_t>(j * (x1 - x0) + i)];
                    if (c8 == 0 || px < 0 || py < 0 || px >= w || py >= h)
                        continue;
                    const auto ix = static_cast<std::int32_t>(px);
                    const auto iy = static_cast<std::int32_t>(py);
                    out.SetPixel(ix, iy, Blended(out.GetPixel(ix, iy), colour, c8));
                }
        }
        pen += advance * double{scale};
    }
    return out;
}

TEST(TrueType, EachGlyphIsStbTruetypesOwnAtTheMetricsPositionsAtTwoHeights)
{
    const Bytes file = ReadAll(kFontPath);
    ASSERT_FALSE(file.empty()) << kFontPath;
    const char* text = "Glowfield: Zo\xC3\xA9, \xC5\x81\xC3\xB3\x64\xC5\xBA!\nAVA gjpqy {|} 0123";
    const std::u32string points = U"Glowfield: Zo\u00E9, \u0141\u00F3d\u017A!\nAVA gjpqy {|} 0123";
    for (float height : {13.0f, 31.5f}) {
        CFont font;
        std::string error;
        ASSERT_TRUE(font.LoadTrueType(kFontPath, height, &error)) << error;
        // Over an opaque and a translucent background (its alpha blends
        // too). Ink of alpha 254 at coverage 128, and coverage 1 over alpha
        // 128, sit at the edge of their rounding.
        for (CColor background : {CColor(20, 40, 60, 255), CColor(20, 40, 60, 128)})
            for (CColor colour :
                 {CColor(255, 255, 255, 255), CColor(250, 128, 10, 180), CColor(255, 0, 255, 254)})
                for (const auto& at : {std::pair<int, int>{3, 2}, {-9, -7}, {40, 20}}) {
                    CImage image(260, 90, background);
                    DrawText(image, font, at.first, at.second, text, colour);
                    const CImage want = ExpectedTrueType(file, height, 260, 90, at.first, at.second,
                                                         points, background, colour);
                    EXPECT_EQ("", ImageDifferences(want, image))
                        << "height " << height << " at " << at.first << ", " << at.second
                        << " background alpha " << int{background.a};
                }
        // The metrics the drawing used, measured.
        stbtt_fontinfo info;
        ASSERT_NE(0, stbtt_InitFont(&info, file.data(), 0));
        const float scale = stbtt_ScaleForPixelHeight(&info, height);
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
        EXPECT_EQ(std::lround((ascent - descent + gap) * double{scale}), font.LineHeight());
        double pen = 0;
        for (char32_t c : std::u32string(U"Glowfield: Zo\u00E9, \u0141\u00F3d\u017A!")) {
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&info, stbtt_FindGlyphIndex(&info, static_cast<int>(c)),
                                   &advance, &bearing);
            pen += advance * double{scale};
        }
        EXPECT_EQ(std::lround(pen), TextWidth(font, text));
        EXPECT_EQ(2 * font.LineHeight(), TextHeight(font, text));
    }
}

// A height set later is a height of its own; going back gives the first
// height's pictures exactly; copies share the file but not the height.
TEST(TrueType, HeightsAndCopies)
{
    CFont font;
    ASSERT_TRUE(font.LoadTrueType(kFontPath, 16));
    CImage first(120, 40, CColor(0, 0, 0, 255));
    DrawText(first, font, 2, 2, "Hello", CColor(255, 255, 255, 255));
    CFont big = font;
    ASSERT_TRUE(big.SetPixelHeight(30));
    EXPECT_GT(big.LineHeight(), font.LineHeight());
    EXPECT_GT(TextWidth(big, "Hello"), TextWidth(font, "Hello"));
    CImage again(120, 40, CColor(0, 0, 0, 255));
    DrawText(again, font, 2, 2, "Hello", CColor(255, 255, 255, 255));
    EXPECT_EQ("", ImageDifferences(first, again));
    for (float bad : {0.0f, -3.0f, 0.5f, 1025.0f, std::nanf(""), INFINITY, -INFINITY}) {
        EXPECT_FALSE(big.SetPixelHeight(bad)) << bad;
        EXPECT_FALSE(font.LoadTrueType(kFontPath, bad)) << bad;
    }
    CImage still(120, 40, CColor(0, 0, 0, 255));
    DrawText(still, font, 2, 2, "Hello", CColor(255, 255, 255, 255));
    EXPECT_EQ("", ImageDifferences(first, still));
}

TEST(TrueType, MissingCorruptAndWrongFilesSayWhyAndLeaveTheFontAsItWas)
{
    const Bytes file = ReadAll(kFontPath);
    CFont font;
    ASSERT_TRUE(font.LoadTrueType(kFontPath, 12));
    CImage before(80, 20, CColor(0, 0, 0, 255));
    DrawText(before, font, 1, 1, "Kept", CColor(255, 255, 255, 255));

    std::string error;
    EXPECT_FALSE(font.LoadTrueType("/nonexistent/font.ttf", 12, &error));
    EXPECT_EQ("cannot open '/nonexistent/font.ttf': No such file or directory", error);
    EXPECT_FALSE(font.LoadTrueType(nullptr, 12, &error));
    EXPECT_EQ("no file name given", error);

    struct Case {
        const char* name;
        Bytes bytes;
        const char* error;
    };
    Bytes cff = file;
    cff[0] = 'O', cff[1] = 'T', cff[2] = 'T', cff[3] = 'O';
    Bytes collection = file;
    collection[0] = 't', collection[1] = 't', collection[2] = 'c', collection[3] = 'f';
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    Bytes manyTables(file.begin(), file.begin() + 12);
    manyTables[4] = 0xFF;
    const Case cases[] = {
        {"empty", {}, "not a TrueType font (too short)"},
        {"a PNG", png, "not a TrueType font (unknown signature)"},
        {"CFF", cff, "not a TrueType font (CFF outlines are not supported)"},
        {"a collection", collection, "not a TrueType font (font collections are not supported)"},
        {"directory cut short", manyTables, "corrupt font (the table directory is cut short)"},
        {"cut to 4 KiB", Bytes(file.begin(), file.begin() + 4096),
         "corrupt font (a table lies outside the file)"},
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(font.LoadTrueTypeFromMemory(c.bytes.data(), c.bytes.size(), 12, &error))
            << c.name;
        EXPECT_EQ(c.error, error) << c.name;
    }
    // Cut anywhere: refused, never half loaded.
    for (std::size_t size = 0; size < file.size(); size += 1 + size / 3) {
        error.clear();
        EXPECT_FALSE(font.LoadTrueTypeFromMemory(file.data(), size, 12, &error)) << size;
        EXPECT_FALSE(error.empty()) << size;
    }
    // From a file, the reason carries the name.
    const std::string path = ::testing::TempDir() + "glowfield_font_cut.ttf";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), 4096);
    }
    EXPECT_FALSE(font.LoadTrueType(path.c_str(), 12, &error));
    EXPECT_EQ("cannot load '" + path + "': corrupt font (a table lies outside the file)", error);
    std::remove(path.c_str());

    CImage after(80, 20, CColor(0, 0, 0, 255));
    DrawText(after, font, 1, 1, "Kept", CColor(255, 255, 255, 255));
    EXPECT_EQ("", ImageDifferences(before, after));
}

TEST(TrueType, FarOffAndClippedDrawOnlyWhatIsInside)
{
    CFont font;
    ASSERT_TRUE(font.LoadTrueType(kFontPath, 20));
    const char* text = "Clip me\nright here";
    const CColor ink(255, 255, 255, 255);
    CImage whole(200, 80, CColor(0, 0, 0, 255));
    DrawText(whole, font, 30, 20, text, ink);
    for (const auto& at : {std::pair<int, int>{-10, -8}, {-40, 5}, {3, -25}, {-70, -30}}) {
        CImage part(40, 24, CColor(0, 0, 0, 255));
        DrawText(part, font, at.first, at.second, text, ink);
        CImage cropped(40, 24, CColor(0, 0, 0, 255));
        DrawImage(cropped, at.first - 30, at.second - 20, whole);
        EXPECT_EQ("", ImageDifferences(cropped, part)) << at.first << ", " << at.second;
    }
    const CImage black(16, 16, CColor(0, 0, 0, 255));
    for (std::int32_t x : {kMin, kMax})
        for (std::int32_t y : {kMin, kMax}) {
            CImage image(16, 16, CColor(0, 0, 0, 255));
            DrawText(image, font, x, y, "WWW\nWWW", ink);
            EXPECT_EQ("", ImageDifferences(black, image)) << x << ", " << y;
        }
    // An empty font draws and measures nothing.
    CFont empty;
    CImage image(16, 16, CColor(0, 0, 0, 255));
    DrawText(image, empty, 0, 0, "W", ink);
    EXPECT_EQ("", ImageDifferences(black, image));
    EXPECT_EQ(0, TextWidth(empty, "W"));
    EXPECT_EQ(0, TextHeight(empty, "W"));
    EXPECT_EQ(0, empty.LineHeight());
    EXPECT_TRUE(empty.Empty());
}

unsigned Get16(const Bytes& b, std::size_t at)
{
    return unsigned{b[at]} << 8 | b[at + 1];
}
std::uint32_t Get32(const Bytes& b, std::size_t at)
{
    return std::uint32_t{Get16(b, at)} << 16 | Get16(b, at + 2);
}
void Put16(Bytes& b, std::size_t at, unsigned v)
{
    b[at] = static_cast<unsigned char>(v >> 8);
    b[at + 1] = static_cast<unsigned char>(v);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    Put16(b, at, v >> 16);
    Put16(b, at + 2, v & 0xFFFFu);
}

// Where a table starts and how long it is.
std::pair<std::size_t, std::size_t> TableOf(const Bytes& font, const char* tag)
{
    for (unsigned i = 0; i < Get16(font, 4); ++i) {
        const std::size_t record = 12 + 16 * std::size_t{i};
        if (std::memcmp(font.data() + record, tag, 4) == 0)
            return {Get32(font, record + 8), Get32(font, record + 12)};
    }
    return {0, 0};
}

// A patched font: refused with the reason given, or loaded and drawing
// "AgB|" as stb_truetype draws it from the same bytes.
void ExpectOutcome(const Bytes& font, const std::string& refusal, const char* name)
{
    CFont loaded;
    std::string error;
    const bool ok = loaded.LoadTrueTypeFromMemory(font.data(), font.size(), 20, &error);
    EXPECT_EQ(refusal, ok ? "" : error) << name;
    if (!ok || !refusal.empty())
        return;
    const CColor background(0, 0, 0, 255), ink(255, 255, 255, 255);
    CImage image(90, 30, background);
    DrawText(image, loaded, 2, 1, "AgB|", ink);
    EXPECT_EQ("", ImageDifferences(
                      ExpectedTrueType(font, 20, 90, 30, 2, 1, U"AgB|", background, ink), image))
        << name;
}

// The character map taken is the last of platform 0, or of platform 3 with
// encoding 1 or 10, as stb_truetype takes it; a (3, 0) map is not one.
TEST(TrueType, TheCharacterMapTakenIsTheLastUnicodeOne)
{
    const Bytes file = ReadAll(kFontPath);
    const std::size_t cmap = TableOf(file, "cmap").first;
    ASSERT_EQ(5u, Get16(file, cmap + 2));
    const auto record = [cmap](int i) { return cmap + 4 + 8 * std::size_t(i); };
    // (0, 3) (0, 4) (1, 0) (3, 1) (3, 10) become (1, 3) (1, 4) (1, 0) (3, 1)
    // and a (3, 0) last that points far outside the file.
    Bytes onlyBmp = file;
    Put16(onlyBmp, record(0), 1);
    Put16(onlyBmp, record(1), 1);
    ASSERT_EQ(3u, Get16(onlyBmp, record(3)));
    ASSERT_EQ(1u, Get16(onlyBmp, record(3) + 2));
    Put16(onlyBmp, record(4) + 2, 0);
    Put32(onlyBmp, record(4) + 4, 0xFFFFFF00u);
    ExpectOutcome(onlyBmp, "", "(3, 1) beside (3, 0)");
    Bytes none = onlyBmp;
    Put16(none, record(3) + 2, 0);
    ExpectOutcome(none, "not a usable font (no Unicode character map)", "(3, 0) only");
}

// A format 4 segment mapping through the glyph array reaches from its start
// code to its end code: to the last two bytes of the table is inside, two
// bytes further is not.
TEST(TrueType, ACharacterMapSegmentReachesFromItsStartCode)
{
    const Bytes file = ReadAll(kFontPath);
    const auto [cmap, length] = TableOf(file, "cmap");
    const std::size_t sub = Get32(file, cmap + 4 + 8 * 3 + 4); // the (3, 1) map
    const std::size_t at = cmap + sub;
    ASSERT_EQ(4u, Get16(file, at));
    const std::size_t segments = Get16(file, at + 6) / 2;
    const std::size_t i = segments / 2;
    const unsigned end = Get16(file, at + 14 + 2 * i);
    const unsigned start = Get16(file, at + 16 + 2 * segments + 2 * i);
    ASSERT_LT(start, end);
    const std::size_t rangeAt = 16 + 6 * segments + 2 * i;
    const std::size_t fits = (length - sub) - 2 - rangeAt - 2 * std::size_t{end - start};
    // Only the (3, 1) map left to take: the others become Macintosh ones.
    Bytes bmp = file;
    for (int r : {0, 1, 4})
        Put16(bmp, cmap + 4 + 8 * std::size_t(r), 1);
    for (const auto& [offset, refusal] :
         {std::pair<std::size_t, const char*>{fits, ""},
          {fits + 2, "corrupt font (a character map segment points outside its table)"}}) {
        Bytes font = bmp;
        Put16(font, at + rangeAt, static_cast<unsigned>(offset));
        ExpectOutcome(font, refusal, refusal);
    }
}

// A glyph made of parts, one under a 2 x 2 matrix and one under an x and y
// scale, in place of 'B': drawn as stb_truetype draws it; cut inside the
// second part's scale, refused.
TEST(TrueType, CompositeGlyphsAreDrawnAndRefusedWhenCutShort)
{
    const Bytes file = ReadAll(kFontPath);
    stbtt_fontinfo info;
    ASSERT_NE(0, stbtt_InitFont(&info, file.data(), 0));
    const auto glyph = [&info](int c) {
        return static_cast<unsigned>(stbtt_FindGlyphIndex(&info, c));
    };
    const unsigned g = glyph('B');
    const std::size_t head = TableOf(file, "head").first;
    ASSERT_EQ(1u, Get16(file, head + 50)); // long glyph locations
    const std::size_t loca = TableOf(file, "loca").first;
    const std::size_t glyf = TableOf(file, "glyf").first;
    const std::uint32_t next = Get32(file, loca + 4 * std::size_t{g + 1});
    ASSERT_GE(next - Get32(file, loca + 4 * std::size_t{g}), 38u);
    // The glyph before takes the bytes 'B' gives up, after its own outline.
    ASSERT_LT(Get32(file, loca + 4 * std::size_t{g - 1}), Get32(file, loca + 4 * std::size_t{g}));
    const std::vector<unsigned> parts = {
        0xFFFF, 0,          0xFF9C, 1400, 1600, // one contour count of -1, the box
        0x00A3, glyph('l'), 0,      0,    0x4000, 0x0CCD, 0, 0x4000, // words, x y, more, 2 x 2
        0x0043, glyph('o'), 600,    0,    0x2000, 0x4000};           // words, x y, x and y scale
    for (const auto& [bytes, refusal] :
         {std::pair<std::uint32_t, std::string>{38, ""},
          {36, "corrupt font (glyph " + std::to_string(g) + " is cut short)"}}) {
        Bytes font = file;
        const std::uint32_t from = next - bytes;
        Put32(font, loca + 4 * std::size_t{g}, from);
        for (std::size_t k = 0; k < parts.size() && 2 * k < bytes; ++k)
            Put16(font, glyf + from + 2 * k, parts[k]);
        ExpectOutcome(font, refusal, refusal.empty() ? "whole" : "cut");
        if (!refusal.empty())
            continue;
        // stb_truetype reads both parts: the outline has the points of each.
        const auto points = [](const Bytes& data, unsigned index) {
            stbtt_fontinfo f;
            stbtt_vertex* shape = nullptr;
            const int n = stbtt_InitFont(&f, data.data(), 0) != 0
                              ? stbtt_GetGlyphShape(&f, static_cast<int>(index), &shape)
                              : -1;
            stbtt_FreeShape(&f, shape);
            return n;
        };
        EXPECT_LT(0, points(font, g));
        EXPECT_EQ(points(file, glyph('l')) + points(file, glyph('o')), points(font, g));
    }
}

// A sheet of three 3 x 4 cells for 'A', 'B', 'C': white ink on transparent,
// a grey pixel, and a half-transparent one.
CImage Sheet()
{
    const char* rows[] = {
        "#.#"
        "###"
        ".#.", //
        "###"
        "#.."
        "#.#", //
        "#.#"
        "##g"
        "#.#", //
        "#.#"
        "###"
        ".h.", //
    };
    CImage sheet(9, 4, CColor(0, 0, 0, 0));
    for (std::int32_t y = 0; y < 4; ++y)
        for (std::int32_t x = 0; x < 9; ++x) {
            const char c = rows[y][x];
            sheet.SetPixel(x, y,
                           c == '#'   ? CColor(255, 255, 255, 255)
                           : c == 'g' ? CColor(102, 51, 0, 255) // coverage 102
                           : c == 'h' ? CColor(255, 255, 255, 128)
                                      : CColor(0, 0, 0, 0));
        }
    return sheet;
}

TEST(BitmapFont, CellsAgainstLiteralPictures)
{
    CFont font;
    std::string error;
    ASSERT_TRUE(font.LoadBitmap(Sheet(), 3, 4, U'A', &error)) << error;
    EXPECT_EQ(4, font.LineHeight());
    const CColor ink(200, 100, 50, 255);
    const CColor bg(0, 0, 0, 255);
    CImage image(13, 9, bg);
    // 'D' has no cell, nor has the bad byte: a box of 2 x 3 each.
    DrawText(image, font, 1, 0, "ABC\nD\xFF", ink);
    const CColor g = Blended(bg, ink, 102);
    const CColor h = Blended(bg, ink, 128);
    const auto I = ink;
    const auto o = bg;
    const std::vector<std::vector<CColor>> want = {
        {o, I, o, I, I, I, I, o, I, o, o, o, o}, {o, I, I, I, I, o, o, I, o, I, o, o, o},
        {o, I, o, I, I, I, g, I, o, I, o, o, o}, {o, I, o, I, I, I, I, o, h, o, o, o, o},
        {o, I, I, o, I, I, o, o, o, o, o, o, o}, {o, I, I, o, I, I, o, o, o, o, o, o, o},
        {o, I, I, o, I, I, o, o, o, o, o, o, o}, {o, o, o, o, o, o, o, o, o, o, o, o, o},
        {o, o, o, o, o, o, o, o, o, o, o, o, o},
    };
    CImage expected(13, 9, bg);
    for (std::int32_t y = 0; y < 9; ++y)
        for (std::int32_t x = 0; x < 13; ++x)
            expected.SetPixel(x, y, want[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
    EXPECT_EQ("", ImageDifferences(expected, image));
    EXPECT_EQ(9, TextWidth(font, "ABC\nD\xFF"));
    EXPECT_EQ(8, TextHeight(font, "ABC\nD\xFF"));
}

// A cell pixel's coverage is its alpha times its brightest channel, rounded
// to nearest: white ink on black shows it as the grey level.
TEST(BitmapFont, CoverageOfACellPixelIsRoundedToNearest)
{
    struct Case {
        CColor pixel;
        std::uint8_t grey;
    };
    const Case cases[] = {
        {CColor(128, 128, 128, 254), 127},                            // 127.498
        {CColor(128, 0, 0, 255), 128},                                // one channel is enough
        {CColor(255, 255, 255, 128), 128}, {CColor(3, 1, 2, 128), 2}, // 1.506
        {CColor(255, 255, 255, 0), 0},     {CColor(0, 0, 0, 255), 0},
    };
    for (const Case& c : cases) {
        CFont font;
        std::string error;
        ASSERT_TRUE(font.LoadBitmap(CImage(1, 1, c.pixel), 1, 1, U'A', &error)) << error;
        CImage image(1, 1, CColor(0, 0, 0, 255));
        DrawText(image, font, 0, 0, "A", CColor(255, 255, 255, 255));
        EXPECT_EQ(CColor(c.grey, c.grey, c.grey, 255).Packed(), image.GetPixel(0, 0).Packed())
            << int{c.pixel.r} << "," << int{c.pixel.g} << "," << int{c.pixel.b} << ","
            << int{c.pixel.a};
    }
}

TEST(BitmapFont, BadSheetsAndSizesSayWhy)
{
    CFont font;
    ASSERT_TRUE(font.LoadBitmap(Sheet(), 3, 4, U'A'));
    std::string error;
    EXPECT_FALSE(font.LoadBitmap(Sheet(), 4, 4, U'A', &error));
    EXPECT_EQ("the sheet (9 x 4) is not a whole number of cells of 4 x 4", error);
    EXPECT_FALSE(font.LoadBitmap(Sheet(), 0, 4, U'A', &error));
    EXPECT_EQ("a cell must be 1 to 1024 pixels a side, not 0 x 4", error);
    EXPECT_FALSE(font.LoadBitmap(Sheet(), 3, 2000, U'A', &error));
    EXPECT_FALSE(font.LoadBitmap(CImage(), 3, 4, U'A', &error));
    EXPECT_EQ("the sheet is empty", error);
    EXPECT_FALSE(font.LoadBitmap("/nonexistent/sheet.png", 3, 4, U'A', &error));
    EXPECT_EQ("cannot open '/nonexistent/sheet.png': No such file or directory", error);
    // Still the font it was.
    EXPECT_EQ(4, font.LineHeight());
    EXPECT_EQ(9, TextWidth(font, "ABC"));
}

} // namespace
