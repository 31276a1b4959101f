/*
 * Tests how a CImage travels to and from PNG files and how it is drawn onto the screen or another
 * image. The loading tests compare pixels with fixed tables, and feed damaged or hand-built files
 * in from memory and from disk. The drawing tests hold the library against slower models: a blend
 * in floating point, the pixel-by-pixel placement in BlitReference, or a second draw by a plainer
 * route. Tests that draw without naming a target first point the shared g_screen at a
 * GuardedBuffer through AttachToScreen.
 */
#include <glowfield/image.h>

#include "tests/draw/draw_support.h"
#include "tests/image/png_fixtures.h"
#include "tests/kit/ends.h"
#include "tests/kit/guarded.h"
#include "tests/kit/image_pixels.h"
#include <glowfield/screen.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#if defined(__unix__)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using testsupport::RandomImage;

using testsupport::kMax;
using testsupport::kMin;

// A file in the test's working folder, removed when the test ends.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& name) : path_("image_test_" + name) {}
    ~ScratchFile() { std::remove(path_.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const char* Path() const { return path_.c_str(); }
    // Returns void because the ASSERT macros leave the function they stand in with a plain return.
    // A failure here ends Write, not the test that called it.
    void Write(const std::vector<unsigned char>& bytes) const
    {
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        // An empty vector may hand out a null pointer, so the write is skipped; the file is still
        // created, with no bytes in it.
        if (!bytes.empty()) {
            ASSERT_EQ(bytes.size(), std::fwrite(bytes.data(), 1, bytes.size(), f));
        }
        // Buffered bytes may reach the disk only at this point, so a full disk can show up here
        // and not in fwrite.
        ASSERT_EQ(0, std::fclose(f));
    }

private:
    std::string path_;
};

// Takes the array by reference so that its length comes along as N; a bare pointer would not
// match.
template <std::size_t N> std::vector<unsigned char> Bytes(const unsigned char (&data)[N])
{
    return std::vector<unsigned char>(data, data + N);
}

// Flattens the pixels to numbers that EXPECT_EQ can compare and print. The size is not part of the
// result: a 2 x 3 and a 3 x 2 image with the same words compare equal, so callers that care check
// the sides too.
std::vector<std::uint32_t> Words(const CImage& image)
{
    std::vector<std::uint32_t> out;
    for (const CColor& c : testsupport::AllPixels(image))
        out.push_back(c.Packed());
    return out;
}

// Pictures written by ImageMagick, in four of PNG's kinds, load to the
// pixels they were made from (16-bit samples to their high byte).
TEST(Image, LoadsPicturesMadeElsewhere)
{
    struct Case {
        const char* name;
        std::vector<unsigned char> png;
        std::int32_t width, height;
        std::vector<std::uint32_t> words; // 0xAARRGGBB
    };
    // The third rgba word, 0x000000FF, has alpha 0 and yet keeps its blue, so a loader that
    // cleared or premultiplied the colours would fail here.
    const Case cases[] = {
        {"rgba",
         Bytes(kPng_rgba),
         3,
         2,
         {0xFFFF0000u, 0x8000FF00u, 0x000000FFu, 0xFFFFFFFFu, 0xFF808080u, 0x78123456u}},
        {"grey", Bytes(kPng_grey), 4, 1, {0xFF000000u, 0xFF404040u, 0xFF808080u, 0xFFFFFFFFu}},
        {"rgb16", Bytes(kPng_rgb16), 2, 2, {0xFF112233u, 0xFF445566u, 0xFF778899u, 0xFFAABBCCu}},
        {"palette", Bytes(kPng_palette), 3, 1, {0xFFFFFF00u, 0xFF00FFFFu, 0xFFFF00FFu}},
    };
    for (const Case& c : cases) {
        CImage image;
        std::string error;
        ASSERT_TRUE(image.LoadPngFromMemory(c.png.data(), c.png.size(), &error))
            << c.name << ": " << error;
        EXPECT_EQ(c.width, image.Width()) << c.name;
        EXPECT_EQ(c.height, image.Height()) << c.name;
        EXPECT_EQ(c.words, Words(image)) << c.name;

        // The same bytes again by way of a file, so both ways of loading answer to the same table.
        ScratchFile file(std::string(c.name) + ".png");
        file.Write(c.png);
        CImage fromFile;
        ASSERT_TRUE(fromFile.LoadPng(file.Path(), &error)) << c.name << ": " << error;
        EXPECT_EQ(c.words, Words(fromFile)) << c.name;
    }
}

TEST(Image, SaveThenLoadGivesTheSamePixels)
{
    struct Case {
        std::int32_t w, h;
    };
    for (const Case& c : {Case{1, 1}, Case{7, 3}, Case{64, 33}, Case{300, 2}}) {
        const CImage saved = RandomImage(c.w, c.h, static_cast<unsigned>(c.w * 1000 + c.h));
        ScratchFile file("roundtrip.png");
        std::string error;
        ASSERT_TRUE(saved.SavePng(file.Path(), &error)) << error;
        CImage loaded;
        ASSERT_TRUE(loaded.LoadPng(file.Path(), &error)) << error;
        EXPECT_EQ(c.w, loaded.Width());
        EXPECT_EQ(c.h, loaded.Height());
        EXPECT_EQ(Words(saved), Words(loaded)) << c.w << " x " << c.h;
    }
}

TEST(Image, ScreenshotIsTheFrameBufferOpaque)
{
    testsupport::GuardedBuffer buffer(17, 9, 0x00000000u);
    buffer.AttachToScreen();
    // Drawn with the plain copy, which carries the source alpha over unchanged, so the frame
    // buffer holds pixels that are not opaque.
    const CImage content = RandomImage(17, 9, 5);
    DrawImage(0, 0, content);
    ScratchFile file("screenshot.png");
    std::string error;
    ASSERT_TRUE(SaveScreenshot(file.Path(), &error)) << error;
    CImage shot;
    ASSERT_TRUE(shot.LoadPng(file.Path(), &error)) << error;
    ASSERT_EQ(17, shot.Width());
    ASSERT_EQ(9, shot.Height());
    // The colours must match and the alpha must come out full: a pixel 0x12345678 in the buffer is
    // expected as 0xFF345678 in the file.
    for (std::size_t i = 0; i < testsupport::Area(shot); ++i)
        EXPECT_EQ(content.Pixels()[i].Packed() | 0xFF000000u, shot.Pixels()[i].Packed()) << i;

    // With no pixel pointer there is nothing to save, and the call has to say so instead of
    // reading through null.
    g_screen.pixels = nullptr;
    EXPECT_FALSE(SaveScreenshot(file.Path(), &error));
    EXPECT_NE(std::string::npos, error.find("no frame buffer")) << error;
}

// A PNG whose IHDR says w x h, sound in structure (right CRCs), no pixels.
// The first chunk is of type `first`, the last of type `last`.
std::vector<unsigned char> HeaderOnlyPng(std::uint32_t w, std::uint32_t h,
                                         const char* first = "IHDR", const char* last = "IEND")
{
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Appends one chunk: length, type, data, CRC. The length counts the data alone, while the CRC
    // covers type and data but not the length, which is why both are gathered in body first.
    const auto chunk = [&png](const char* type, std::vector<unsigned char> data) {
        // Highest byte first, as PNG stores its numbers: 20000, or 0x4E20, goes out as 00 00 4E
        // 20.
        const auto put32 = [&png](std::uint32_t v) {
            for (int shift = 24; shift >= 0; shift -= 8)
                png.push_back(static_cast<unsigned char>(v >> shift));
        };
        put32(static_cast<std::uint32_t>(data.size()));
        std::vector<unsigned char> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        // The CRC-32 that PNG uses, worked out bit by bit without a table. It starts at all ones
        // and is inverted when written; leave out either step and each file built here would be
        // refused for its CRC before reaching the check it is meant for.
        std::uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char b : body) {
            crc ^= b;
            for (int k = 0; k < 8; ++k)
                crc = (crc & 1u) != 0 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
        png.insert(png.end(), body.begin(), body.end());
        put32(crc ^ 0xFFFFFFFFu);
    };
    std::vector<unsigned char> ihdr;
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            ihdr.push_back(static_cast<unsigned char>(v >> shift));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA
    chunk(first, ihdr);
    // The data does not depend on w and h, so a header that passes the size check is still refused
    // later, when the pixels it promises are not there.
    chunk("IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    chunk(last, {});
    return png;
}

// Each bad file: false, a message saying what went wrong, and the image as
// it was before the call.
TEST(Image, BadFilesAreRefusedWhole)
{
    const std::vector<unsigned char> good = Bytes(kPng_rgba);
    std::vector<unsigned char> flipped = good;
    // One bit changed and the CRC left as it was, so the checksum has to be what catches it.
    flipped[good.size() / 2] ^= 0x10;
    // An IEND chunk is 12 bytes long: 4 of length, 4 of type, no data and 4 of CRC. Cutting 12
    // removes it whole; the case below that cuts 13 also takes the last CRC byte of the chunk
    // before.
    std::vector<unsigned char> noEnd(good.begin(), good.end() - 12);
    // `says` is a piece of the expected message, so a file refused for the wrong reason fails the
    // test too.
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* says;
    };
    // The cut at 20 bytes keeps the 8-byte signature and the length, type and width of IHDR, and
    // stops before the height. The width 1u << 24 is 16777216, one more than three bytes can hold;
    // a reader that dropped the top byte would see 0 and report something other than "too large".
    const Case cases[] = {
        {"empty", {}, "not a PNG"},
        {"text", {'h', 'e', 'l', 'l', 'o', '\n'}, "not a PNG"},
        {"signature only", std::vector<unsigned char>(good.begin(), good.begin() + 8), "truncated"},
        {"cut in IHDR", std::vector<unsigned char>(good.begin(), good.begin() + 20), "truncated"},
        {"cut in the data", std::vector<unsigned char>(good.begin(), good.end() - 30), "truncated"},
        {"no IEND", noEnd, "truncated"},
        // One byte short of the end: of the last chunk, then of the one before it.
        {"cut in IEND", std::vector<unsigned char>(good.begin(), good.end() - 1),
         "ends inside a chunk"},
        {"cut in the last byte before IEND",
         std::vector<unsigned char>(good.begin(), good.end() - 13), "runs past the end"},
        {"a flipped bit", flipped, "CRC"},
        {"too wide", HeaderOnlyPng(20000, 2), "too large"},
        {"wider than three bytes count", HeaderOnlyPng(1u << 24, 2), "too large"},
        {"too many pixels", HeaderOnlyPng(10000, 10000), "too large"},
        // Both limits met exactly: past the size check, and short of the data.
        {"the largest size allowed",
         HeaderOnlyPng(static_cast<std::uint32_t>(kImageMaxSide),
                       static_cast<std::uint32_t>(kImageMaxPixels / kImageMaxSide)),
         "corrupt"},
        {"no pixels", HeaderOnlyPng(0, 5), "corrupt"},
        {"data short of the size", HeaderOnlyPng(4, 4), "corrupt"},
        {"an end chunk of another name", HeaderOnlyPng(4, 4, "IHDR", "IENx"),
         "ends inside a chunk"},
        {"a header chunk of another name first", HeaderOnlyPng(4, 4, "IHDX"), "header chunk"},
    };
    for (const Case& c : cases) {
        const CImage before = RandomImage(3, 3, 1);
        CImage image = before;
        std::string error;
        EXPECT_FALSE(image.LoadPngFromMemory(c.bytes.data(), c.bytes.size(), &error)) << c.name;
        EXPECT_NE(std::string::npos, error.find(c.says)) << c.name << ": " << error;
        EXPECT_EQ(3, image.Width()) << c.name;
        EXPECT_EQ(Words(before), Words(image)) << c.name;

        // The image still holds the pixels of `before`, so the load from disk is checked against
        // the same state. Its message must name the file as well as the reason.
        ScratchFile file("bad.png");
        file.Write(c.bytes);
        error.clear();
        EXPECT_FALSE(image.LoadPng(file.Path(), &error)) << c.name;
        EXPECT_NE(std::string::npos, error.find(file.Path())) << c.name << ": " << error;
        EXPECT_NE(std::string::npos, error.find(c.says)) << c.name << ": " << error;
        EXPECT_EQ(Words(before), Words(image)) << c.name;
    }
    CImage image = RandomImage(2, 2, 3);
    std::string error;
    EXPECT_FALSE(image.LoadPng("image_test_there_is_no_such_file.png", &error));
    EXPECT_NE(std::string::npos, error.find("cannot open 'image_test_there_is_no_such_file.png'"))
        << error;
    error.clear();
    EXPECT_FALSE(image.LoadPng(nullptr, &error));
    EXPECT_EQ("no file name given", error);
    // A null pointer with a size that is not zero has to be refused, not read.
    EXPECT_FALSE(image.LoadPngFromMemory(nullptr, 10, &error));
    EXPECT_FALSE(image.LoadPng("image_test_there_is_no_such_file.png")); // no message wanted
    // Four refusals in a row have left the image at its first size.
    EXPECT_EQ(2, image.Width());
}

TEST(Image, UnwritablePathsAreReported)
{
    const CImage image = RandomImage(4, 4, 9);
    std::string error;
    EXPECT_FALSE(image.SavePng("image_test_no_such_folder/out.png", &error));
    EXPECT_NE(std::string::npos, error.find("cannot write 'image_test_no_such_folder/out.png'"))
        << error;
    EXPECT_FALSE(image.SavePng(nullptr, &error));
    // A default image has no pixels to write, so saving it must fail with a message.
    EXPECT_FALSE(CImage().SavePng("image_test_empty.png", &error));
    EXPECT_NE(std::string::npos, error.find("empty")) << error;
    // The refused save must leave no file behind, not even one without bytes.
    EXPECT_EQ(nullptr, std::fopen("image_test_empty.png", "rb"));
}

TEST(Image, BlendFormula)
{
    struct Case {
        std::uint8_t s, d, a, want;
    };
    // The wanted value is (s * a + d * (255 - a)) / 255, rounded to nearest. For 200 over 100 at
    // 64 that is 31900 / 255, about 125.1, so 125. The rows with 1 and 0 sit on either side of a
    // half: 128 / 255 rounds up to 1 and 127 / 255 down to 0.
    const Case cases[] = {
        {255, 0, 255, 255}, {0, 255, 255, 0},   {0, 255, 0, 255},    {255, 0, 0, 0},
        {255, 0, 128, 128}, {255, 0, 127, 127}, {200, 100, 64, 125}, {10, 20, 127, 15},
        {1, 0, 128, 1},     {1, 0, 127, 0},     {77, 77, 200, 77},   {0, 1, 128, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(int{c.want}, int{BlendChannel(c.s, c.d, c.a)})
            << int{c.s} << " over " << int{c.d} << " at " << int{c.a};
    // Every value: the nearest integer to the real blend.
    for (int a = 0; a < 256; ++a)
        for (int s = 0; s < 256; ++s)
            for (int d = 0; d < 256; d += 3) {
                // A quotient by 255 never falls exactly on a half, as 255 is odd, so the way
                // lround treats halves plays no part. The targets go in steps of 3, which still
                // takes in both 0 and 255.
                const double real = (s * a + d * (255 - a)) / 255.0;
                ASSERT_EQ(std::lround(real),
                          BlendChannel(static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(d),
                                       static_cast<std::uint8_t>(a)))
                    << s << " over " << d << " at " << a;
            }
}

TEST(Image, AlphaBlendsEachChannel)
{
    struct Case {
        std::uint32_t src, dst, want; // 0xAARRGGBB
    };
    // Alpha is blended as if the source channel were 255. In the last row that gives (255 * 128 +
    // 128 * 127) / 255, about 191.7, so 0xC0, while each colour is 255 * 127 / 255, or 0x7F.
    const Case cases[] = {
        {0xFF102030u, 0xFFA0B0C0u, 0xFF102030u}, // opaque replaces
        {0x00102030u, 0x7FA0B0C0u, 0x7FA0B0C0u}, // clear keeps
        {0x80FF0000u, 0xFF0000FFu, 0xFF80007Fu}, // half red over blue
        {0x40C86400u, 0x00000000u, 0x40321900u}, // over nothing
        {0x80000000u, 0x80FFFFFFu, 0xC07F7F7Fu},
    };
    // One pixel for each case, with x as the index: a new case needs a wider buffer, a wider src
    // and a higher loop bound.
    testsupport::GuardedBuffer buffer(5, 1, 0);
    buffer.AttachToScreen();
    CImage src(5, 1);
    for (std::size_t i = 0; i < 5; ++i) {
        src.Pixels()[i] = CColor(cases[i].src);
        g_screen.pixels[i] = CColor(cases[i].dst);
    }
    DrawImageAlpha(0, 0, src);
    EXPECT_EQ("", buffer.Differences([&](std::int32_t x, std::int32_t) { return cases[x].want; }));
}

// Every alpha over every source value, on targets of many values: each
// channel the nearest integer to the real blend.
TEST(Image, AlphaBlendIsTheNearestToTheRealBlend)
{
    // x is the source red and y the source alpha, so each pair of the two occurs exactly once in
    // the 256 x 256 pixels.
    CImage src(256, 256);
    CImage dst(256, 256);
    for (std::int32_t y = 0; y < 256; ++y)
        for (std::int32_t x = 0; x < 256; ++x) {
            // A byte pattern that differs with k: x = 100, y = 10 and k = 5 give 530, which wraps
            // to 18. The factors used are odd, so along any row each byte value turns up once;
            // that gives green and blue their full range at every alpha too.
            const auto v = [&](int k) { return static_cast<std::uint8_t>((x * k + y * 3) & 255); };
            src.SetPixel(
                x, y,
                CColor(static_cast<std::uint8_t>(x), v(5), v(11), static_cast<std::uint8_t>(y)));
            dst.SetPixel(x, y, CColor(v(7), static_cast<std::uint8_t>(255 - x), v(13), v(17)));
        }
    // Drawn on a copy, because dst is needed afterwards for the values from before the blend.
    CImage out = dst;
    DrawImageAlpha(out, 0, 0, src);
    const auto nearest = [](int s, int d, int a) {
        return std::lround((s * a + d * (255 - a)) / 255.0);
    };
    for (std::int32_t y = 0; y < 256; ++y)
        for (std::int32_t x = 0; x < 256; ++x) {
            const CColor s = src.GetPixel(x, y);
            const CColor d = dst.GetPixel(x, y);
            const CColor o = out.GetPixel(x, y);
            ASSERT_EQ(nearest(s.r, d.r, s.a), o.r) << x << ", " << y;
            ASSERT_EQ(nearest(s.g, d.g, s.a), o.g) << x << ", " << y;
            ASSERT_EQ(nearest(s.b, d.b, s.a), o.b) << x << ", " << y;
            // The target's alpha moves towards 255 by the source's alpha: 128 over 0 gives 128,
            // and anything over 255 stays 255.
            ASSERT_EQ(nearest(255, d.a, s.a), o.a) << x << ", " << y;
        }
}

// Where each pixel of a (part of an) image lands, worked out one by one.
std::uint32_t BlitReference(std::int64_t tx, std::int64_t ty, std::int64_t x, std::int64_t y,
                            const CImage& image, std::int64_t sx, std::int64_t sy, std::int64_t sw,
                            std::int64_t sh, std::uint32_t old, bool blend)
{
    // The offset of this target pixel inside the drawn part. With the part at -1, -1, taken from
    // 3, 2 in the sheet, target 0, 0 has offset 1, 1 and shows sheet pixel 4, 3. The 64-bit
    // arithmetic leaves room for positions such as kMin and kMax.
    const std::int64_t i = tx - x;
    const std::int64_t j = ty - y;
    // Outside the part that was asked for. A negative width or height needs no check of its own:
    // no offset from 0 up is below it, so nothing is drawn.
    if (i < 0 || j < 0 || i >= sw || j >= sh)
        return old;
    const std::int64_t px = sx + i;
    const std::int64_t py = sy + j;
    // A part may hang over the edge of the image. What lies outside leaves the target alone, and
    // the rest is neither moved nor stretched: a part from -2, -1 drawn at 1, 1 first shows a
    // pixel at 3, 2.
    if (px < 0 || py < 0 || px >= image.Width() || py >= image.Height())
        return old;
    const CColor s = image.GetPixel(static_cast<std::int32_t>(px), static_cast<std::int32_t>(py));
    if (!blend)
        return s.Packed();
    // Uses the library's own BlendChannel, so this model judges where pixels land; whether the
    // formula is right is left to BlendFormula.
    const CColor d(old);
    return CColor(BlendChannel(s.r, d.r, s.a), BlendChannel(s.g, d.g, s.a),
                  BlendChannel(s.b, d.b, s.a), BlendChannel(255, d.a, s.a))
        .Packed();
}

TEST(Image, DrawsClippedOnEverySide)
{
    const CImage sheet = RandomImage(9, 7, 11);
    struct Case {
        std::int32_t x, y, sx, sy, sw, sh;
    };
    // The target is 11 x 8, so the sheet at 8, 5 shows only 3 columns and 3 rows. From 7, 5 a part
    // of 10 x 10 finds just 2 x 2 pixels in the 9 x 7 sheet, and one from 9, 0 starts right past
    // its edge and finds none. Rows with kMin and kMax press on sums of position and size.
    const Case cases[] = {
        {0, 0, 0, 0, 9, 7},           {3, 2, 0, 0, 9, 7},       {-4, -3, 0, 0, 9, 7},
        {8, 5, 0, 0, 9, 7},           {2, 1, 3, 2, 4, 3},       {-1, -1, 3, 2, 4, 3},
        {1, 1, -2, -1, 6, 5},         {0, 0, 7, 5, 10, 10},     {4, 4, 9, 0, 3, 3},
        {kMin, kMin, 0, 0, 9, 7},     {kMax, kMax, 0, 0, 9, 7}, {0, 0, kMin, kMin, kMax, kMax},
        {1, 2, 0, 0, kMax, kMax},     {-5, 0, 0, 0, -3, 4},     {2, 2, kMax, kMax, kMax, kMax},
        {kMax - 1, 0, 0, 0, kMax, 3},
    };
    for (bool blend : {false, true})
        for (const Case& c : cases) {
            // A fresh buffer for each case, so nothing drawn earlier can hide a miss. Its four
            // bytes all differ, which makes swapped channels visible, and its alpha of 0x80 lets
            // the blend of alpha show.
            testsupport::GuardedBuffer buffer(11, 8, 0x80402010u);
            buffer.AttachToScreen();
            if (blend)
                DrawImageAlpha(c.x, c.y, sheet, c.sx, c.sy, c.sw, c.sh);
            else
                DrawImage(c.x, c.y, sheet, c.sx, c.sy, c.sw, c.sh);
            EXPECT_EQ("", buffer.Differences([&](std::int32_t x, std::int32_t y) {
                return BlitReference(x, y, c.x, c.y, sheet, c.sx, c.sy, c.sw, c.sh, 0x80402010u,
                                     blend);
            })) << (blend ? "blend " : "copy ")
                << c.x << ", " << c.y << " from " << c.sx << ", " << c.sy << ", " << c.sw << " x "
                << c.sh;
        }
}

TEST(Image, WholeImageFormsAreTheFullPart)
{
    // At -2, 7 on a 12 x 10 target the sprite loses two columns on the left and its last row at
    // the bottom, so the two forms are compared under clipping as well.
    const CImage sprite = RandomImage(5, 4, 2);
    for (bool blend : {false, true}) {
        CImage a = RandomImage(12, 10, 3);
        CImage b = a;
        if (blend) {
            DrawImageAlpha(a, -2, 7, sprite);
            DrawImageAlpha(b, -2, 7, sprite, 0, 0, 5, 4);
        } else {
            DrawImage(a, -2, 7, sprite);
            DrawImage(b, -2, 7, sprite, 0, 0, 5, 4);
        }
        EXPECT_EQ(Words(a), Words(b));
        // Made with the same arguments as a was, so it stands for the picture before drawing.
        // Without this check two forms that both did nothing would pass.
        CImage c = RandomImage(12, 10, 3);
        EXPECT_NE(Words(a), Words(c)) << "something was drawn";
    }
}

// An image drawn into itself, overlapping, is drawn as from a copy.
TEST(Image, DrawnIntoItselfAsFromACopy)
{
    struct Case {
        std::int32_t x, y, sx, sy;
    };
    // The shifts run in opposing directions, so no single copying order suits them all. At 1, 1
    // from 0, 0 a pass from the top left writes pixel 1, 1 before reading it as the source of 2,
    // 2; at 0, 0 from 1, 1 a pass from the bottom right has the same trouble.
    for (bool blend : {false, true})
        for (const Case& c : {Case{1, 1, 0, 0}, Case{0, 0, 1, 1}, Case{2, -1, 0, 1},
                              Case{-1, 2, 1, 0}, Case{0, 3, 0, 0}, Case{0, 0, 0, 3}}) {
            CImage self = RandomImage(8, 8, 4);
            // The expected result comes from the same draw with a separate source, where overlap
            // cannot matter.
            CImage other = self;
            const CImage copy = self;
            if (blend) {
                DrawImageAlpha(self, c.x, c.y, self, c.sx, c.sy, 6, 5);
                DrawImageAlpha(other, c.x, c.y, copy, c.sx, c.sy, 6, 5);
            } else {
                DrawImage(self, c.x, c.y, self, c.sx, c.sy, 6, 5);
                DrawImage(other, c.x, c.y, copy, c.sx, c.sy, 6, 5);
            }
            EXPECT_EQ(Words(other), Words(self)) << (blend ? "blend " : "copy ") << c.x << ", "
                                                 << c.y << " from " << c.sx << ", " << c.sy;
        }
}

TEST(Image, EmptyImagesDrawNothing)
{
    testsupport::GuardedBuffer buffer(4, 4, 0x11223344u);
    buffer.AttachToScreen();
    const CImage empty;
    DrawImage(0, 0, empty);
    DrawImageAlpha(0, 0, empty);
    // A negative side has to give an empty image, not a size that disagrees with its pixels.
    CImage negative(-3, 5);
    EXPECT_TRUE(negative.Empty());
    DrawImage(0, 0, negative);
    // The other way round: a real picture drawn into a target that has no pixels to store it in.
    CImage target;
    DrawImage(target, 0, 0, RandomImage(3, 3, 1));
    DrawImageAlpha(target, 0, 0, RandomImage(3, 3, 1));
    // The buffer is still the screen, so this also shows that drawing into the empty target did
    // not end up there.
    EXPECT_EQ("", buffer.Differences([](std::int32_t, std::int32_t) { return 0x11223344u; }));
}

} // namespace
