// The TrueType loader fed damaged copies of a sound font: bytes changed in
// the table directory, in the small tables stb_truetype reads (head, hhea,
// maxp, hmtx, cmap, loca) and in the outlines of the glyphs then drawn, and
// the file cut short. Every case must end in a refusal with a reason, or in
// a font that draws and measures text; under the sanitizer build any stray
// read or write, endless recursion or runaway allocation ends the test.
// Seeded, so every run feeds the same cases; bounded in time.

#include <glowfield/font.h>

#include <glowfield/image.h>

#include <stb_truetype.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

struct Range {
    std::size_t offset, length;
};

std::uint32_t U32(const Bytes& b, std::size_t at)
{
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
           std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

Range Table(const Bytes& font, const char* tag)
{
    const unsigned tables = unsigned{font[4]} << 8 | font[5];
    for (unsigned i = 0; i < tables; ++i) {
        const std::size_t record = 12 + 16 * std::size_t{i};
        if (std::memcmp(font.data() + record, tag, 4) == 0)
            return {U32(font, record + 8), U32(font, record + 12)};
    }
    return {0, 0};
}

const char* const kText =
    "Fuzz: Zo\xC3\xA9 \xC5\x81\xC3\xB3\x64\xC5\xBA \xC3\x86\xC3\xB0 {|} 0123 \xE2\x82\xAC";

TEST(TrueTypeFuzz, DamagedFontsAreRefusedOrDrawn)
{
    std::ifstream in(GLOWFIELD_TEST_FONT, std::ios::binary);
    const Bytes sound((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(sound.size(), 1000u);

    // Where to hit: the directory, each small table, and the outlines of
    // the glyphs kText draws.
    std::vector<Range> targets = {{0, 12 + 16 * (std::size_t{sound[4]} << 8 | sound[5])}};
    for (const char* tag : {"head", "hhea", "maxp", "hmtx", "cmap", "loca"})
        targets.push_back(Table(sound, tag));
    stbtt_fontinfo info;
    ASSERT_NE(0, stbtt_InitFont(&info, sound.data(), 0));
    const Range glyf = Table(sound, "glyf");
    const Range loca = Table(sound, "loca");
    const bool longLoca = (sound[Table(sound, "head").offset + 50] | 0) != 0;
    for (char32_t c : std::u32string(U"FuzZo\u00E9\u0141\u00F3d\u017A\u00C6\u00F0{|}0\u20AC")) {
        const auto g = static_cast<std::size_t>(stbtt_FindGlyphIndex(&info, static_cast<int>(c)));
        const std::size_t start = longLoca ? U32(sound, loca.offset + 4 * g)
                                           : 2 * (std::size_t{sound[loca.offset + 2 * g]} << 8 |
                                                  sound[loca.offset + 2 * g + 1]);
        const std::size_t end = longLoca ? U32(sound, loca.offset + 4 * g + 4)
                                         : 2 * (std::size_t{sound[loca.offset + 2 * g + 2]} << 8 |
                                                sound[loca.offset + 2 * g + 3]);
        if (end > start)
            targets.push_back({glyf.offset + start, end - start});
    }

    std::mt19937 random(20270103);
    const auto pick = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int loaded = 0;
    int refused = 0;
    for (int round = 0; round < 3000 && std::chrono::steady_clock::now() < deadline; ++round) {
        Bytes font = sound;
        const int hits = 1 + static_cast<int>(pick(4));
        for (int k = 0; k < hits; ++k) {
            const Range& r = targets[pick(targets.size())];
            if (r.length == 0)
                continue;
            const std::size_t at = r.offset + pick(r.length);
            switch (pick(4)) {
            case 0:
                font[at] = static_cast<unsigned char>(pick(256));
                break;
            case 1:
                font[at] ^= static_cast<unsigned char>(1u << pick(8));
                break;
            case 2:
                font[at] = 0xFF;
                break;
            default:
                font[at] = 0;
                break;
            }
        }
        if (pick(8) == 0)
            font.resize(pick(font.size()));
        CFont loadedFont;
        std::string error;
        if (!loadedFont.LoadTrueTypeFromMemory(font.data(), font.size(), 14, &error)) {
            EXPECT_FALSE(error.empty()) << "round " << round;
            EXPECT_TRUE(loadedFont.Empty());
            ++refused;
            continue;
        }
        ++loaded;
        CImage image(120, 40, CColor(0, 0, 0, 255));
        DrawText(image, loadedFont, 2, 2, kText, CColor(255, 255, 255, 255));
        EXPECT_GE(TextWidth(loadedFont, kText), 0);
        EXPECT_GT(loadedFont.LineHeight(), 0);
        ASSERT_TRUE(loadedFont.SetPixelHeight(40));
        DrawText(image, loadedFont, -5, -3, kText, CColor(255, 255, 255, 128));
    }
    // Both outcomes were met, so neither side of the check went untried.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
    std::printf("%d damaged fonts loaded and drawn, %d refused\n", loaded, refused);
}

} // namespace
