// What the PNG loader and saver promise at their edges: error lines that are
// safe to print, chunk types of four letters, empty data chunks as PNG
// allows them, and every size limit at the limit and one past it, on load
// and on save, with the inputs of faults once found kept as fixtures.

#include <glowfield/image.h>

#include "platform/printable.h"
#include "tests/image/png_build.h"
#include "tests/image/png_fixtures.h"
#include "tests/image/png_regressions.h"
#include "tests/kit/guarded.h"
#include <glowfield/screen.h>

#include "tests/kit/image_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using testsupport::PngChunk;

template <std::size_t N> Bytes Of(const unsigned char (&data)[N])
{
    return Bytes(data, data + N);
}

struct Chunk {
    std::string type;
    Bytes data;
};

// The chunks of a sound PNG, in order.
std::vector<Chunk> Chunks(const Bytes& png)
{
    std::vector<Chunk> chunks;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = std::size_t{png[at]} << 24 | std::size_t{png[at + 1]} << 16 |
                                   std::size_t{png[at + 2]} << 8 | png[at + 3];
        const auto begin = png.begin() + static_cast<std::ptrdiff_t>(at);
        chunks.push_back({std::string(begin + 4, begin + 8),
                          Bytes(begin + 8, begin + 8 + static_cast<std::ptrdiff_t>(length))});
        at += 12 + length;
    }
    return chunks;
}

Bytes Assemble(const std::vector<Chunk>& chunks)
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Chunk& c : chunks) {
        const Bytes chunk = PngChunk(c.type, c.data);
        png.insert(png.end(), chunk.begin(), chunk.end());
    }
    return png;
}

// A PNG whose header says w x h (8-bit RGBA), with one pixel row of data at
// most: sound in structure, so only its size decides whether it gets past
// the size check.
Bytes HeaderOnly(std::uint32_t w, std::uint32_t h)
{
    Bytes ihdr;
    testsupport::PutBig32(ihdr, w);
    testsupport::PutBig32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    return Assemble(
        {{"IHDR", ihdr}, {"IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}}, {"IEND", {}}});
}

std::vector<std::uint32_t> Words(const CImage& image)
{
    std::vector<std::uint32_t> out;
    for (const CColor& c : testsupport::AllPixels(image))
        out.push_back(c.Packed());
    return out;
}

bool IsOnePrintableLine(const std::string& text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            return false;
    return true;
}

// A refused load: false, one printable line that says `says`, the image as
// it was.
void ExpectRefused(const Bytes& png, const std::string& says)
{
    const CImage before(2, 2, CColor(0x11223344u));
    CImage image = before;
    std::string error;
    EXPECT_FALSE(image.LoadPngFromMemory(png.data(), png.size(), &error));
    EXPECT_TRUE(IsOnePrintableLine(error)) << PrintableText(error);
    EXPECT_NE(std::string::npos, error.find(says)) << error;
    EXPECT_EQ(2, image.Width());
    EXPECT_EQ(Words(before), Words(image));
}

TEST(PngLoad, ErrorLinesArePrintable)
{
    const struct {
        std::string text, shown;
    } cases[] = {
        {"plain text, 'quoted' \\ and ~", "plain text, 'quoted' \\ and ~"},
        {"\x1b[2J", "\\x1b[2J"},
        {"one\ntwo\r", "one\\x0atwo\\x0d"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x7f\x80\xff", "\\x7f\\x80\\xff"},
        {"\x1f \x7e", "\\x1f ~"},
        {"caf\xc3\xa9", "caf\\xc3\\xa9"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, PrintableText(c.text)) << c.shown;

    // A name with a line break and an escape in it reaches the message
    // escaped.
    CImage image;
    std::string error;
    EXPECT_FALSE(image.LoadPng("png_load_test_no\nsuch\x1b[2J.png", &error));
    EXPECT_EQ(0u, error.rfind("cannot open 'png_load_test_no\\x0asuch\\x1b[2J.png': ", 0)) << error;
    EXPECT_TRUE(IsOnePrintableLine(error));
}

// The two inputs of the faults, as found: a chunk type of a line break and
// zero bytes (the decoder put it into its message), and an empty first IDAT
// chunk with no data after it (the decoder copied from a null pointer).
TEST(PngLoad, TheInputsOfOldFaultsAreRefusedCleanly)
{
    ExpectRefused(Of(kPngChunkTypeBytes),
                  "corrupt PNG (a chunk type is not four letters: \\x0a\\x00\\x00\\x00)");
    ExpectRefused(Of(kPngEmptyIdat), "corrupt PNG (");
}

// Chunk types are four ASCII letters, or the structure check refuses the
// file with its own message, the type shown escaped. A letter type the
// decoder does not know is skipped when it is ancillary (lower-case first)
// and refused when it is critical.
TEST(PngLoad, ChunkTypesMustBeFourLetters)
{
    const Bytes good = Of(kPng_rgba);
    const auto withChunk = [&good](const std::string& type) {
        std::vector<Chunk> chunks = Chunks(good);
        chunks.insert(chunks.end() - 1, {type, {1, 2, 3}});
        return Assemble(chunks);
    };
    const struct {
        std::string type, says;
    } refused[] = {
        {"\x1b[2J", "a chunk type is not four letters: \\x1b[2J)"},
        {"ab\ncd", "a chunk type is not four letters: ab\\x0ac)"},
        {"IDA1", "a chunk type is not four letters: IDA1)"},
        {"ID T", "a chunk type is not four letters: ID T)"},
        {"@AAA", "a chunk type is not four letters: @AAA)"},
        {"[aaa", "a chunk type is not four letters: [aaa)"},
        {"`aaa", "a chunk type is not four letters: `aaa)"},
        {"{AAA", "a chunk type is not four letters: {AAA)"},
        {"\xc3\xa9\xc3\xa9", "a chunk type is not four letters: \\xc3\\xa9\\xc3\\xa9)"},
        {"RUST", "corrupt PNG (RUST PNG chunk not known)"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(PrintableText(c.type));
        ExpectRefused(withChunk(c.type), c.says);
    }
    for (const char* type : {"ruSt", "zzzz", "aAzZ"}) {
        CImage image;
        std::string error;
        const Bytes png = withChunk(type);
        EXPECT_TRUE(image.LoadPngFromMemory(png.data(), png.size(), &error)) << type << error;
        EXPECT_EQ(6u, testsupport::Area(image)) << type;
    }
}

// PNG allows empty IDAT chunks anywhere among the others: first, between
// pieces of the data, last. Each file loads to the same pixels as the one
// without them.
TEST(PngLoad, EmptyDataChunksAreAllowed)
{
    CImage wanted;
    const Bytes good = Of(kPng_rgba);
    ASSERT_TRUE(wanted.LoadPngFromMemory(good.data(), good.size()));
    std::vector<Chunk> plain = Chunks(good);
    std::size_t idat = 0;
    while (idat < plain.size() && plain[idat].type != "IDAT")
        ++idat;
    ASSERT_LT(idat, plain.size());
    // The data in pieces of three bytes, one chunk each.
    std::vector<Chunk> pieces(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(idat));
    const Bytes& data = plain[idat].data;
    for (std::size_t at = 0; at < data.size(); at += 3)
        pieces.push_back({"IDAT", Bytes(data.begin() + static_cast<std::ptrdiff_t>(at),
                                        data.begin() + static_cast<std::ptrdiff_t>(
                                                           std::min(at + 3, data.size())))});
    pieces.insert(pieces.end(), plain.begin() + static_cast<std::ptrdiff_t>(idat) + 1, plain.end());
    const auto empty = Chunk{"IDAT", {}};
    const auto at = [](std::vector<Chunk> chunks, std::size_t where, int n) {
        chunks.insert(chunks.begin() + static_cast<std::ptrdiff_t>(where),
                      static_cast<std::size_t>(n), Chunk{"IDAT", {}});
        return chunks;
    };
    std::vector<Chunk> everywhere;
    for (const Chunk& c : pieces) {
        if (c.type == "IDAT")
            everywhere.push_back(empty);
        everywhere.push_back(c);
    }
    const struct {
        const char* what;
        std::vector<Chunk> chunks;
    } cases[] = {
        {"one empty chunk first", at(plain, idat, 1)}, {"three first", at(plain, idat, 3)},
        {"one last", at(plain, idat + 1, 1)},          {"in pieces, one before each", everywhere},
        {"in pieces, one first", at(pieces, idat, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes png = Assemble(c.chunks);
        CImage image;
        std::string error;
        ASSERT_TRUE(image.LoadPngFromMemory(png.data(), png.size(), &error)) << error;
        EXPECT_EQ(wanted.Width(), image.Width());
        EXPECT_EQ(wanted.Height(), image.Height());
        EXPECT_EQ(Words(wanted), Words(image));
    }
    // Empty chunks and nothing else: no data at all, refused.
    ExpectRefused(Assemble(at({plain[0], plain.back()}, 1, 2)), "corrupt PNG (");
}

// The loader's limits, at the limit and one past: a side of kImageMaxSide,
// kImageMaxPixels in all. At the limit the file gets past the size check
// (and is then refused for its missing data); past it, it is too large.
TEST(PngLoad, SizesAtTheLimitAndOnePast)
{
    const struct {
        std::uint32_t w, h;
        bool tooLarge;
    } cases[] = {
        {16384, 1, false},
        {16385, 1, true},
        {1, 16384, false},
        {1, 16385, true},
        {8192, 8192, false},
        {8192, 8193, true},
        {16384, 4096, false},
        {16384, 4097, true},
        {4097, 16384, true},
        {0x80000000u, 1, true},
        {0xFFFFFFFFu, 0xFFFFFFFFu, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const Bytes png = HeaderOnly(c.w, c.h);
        CImage image(2, 2, CColor(0x11223344u));
        std::string error;
        EXPECT_FALSE(image.LoadPngFromMemory(png.data(), png.size(), &error));
        const std::string tooLarge = "the image is too large: " + std::to_string(c.w) + " x " +
                                     std::to_string(c.h) +
                                     " pixels (at most 16384 a side and 67108864 in all)";
        if (c.tooLarge)
            EXPECT_EQ(tooLarge, error);
        else
            EXPECT_EQ(0u, error.rfind("corrupt PNG (", 0)) << error;
        EXPECT_EQ(4u, testsupport::Area(image));
    }
}

// A file in the working folder, removed when the test ends.
class Scratch {
public:
    explicit Scratch(const char* name) : path_(std::string("png_load_test_") + name) {}
    ~Scratch() { std::remove(path_.c_str()); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const char* Path() const { return path_.c_str(); }
    bool Exists() const
    {
        std::FILE* f = std::fopen(path_.c_str(), "rb");
        if (f != nullptr)
            std::fclose(f);
        return f != nullptr;
    }

private:
    std::string path_;
};

// What is saved loads again: images and screens at the loader's side limit
// are saved and load to the same pixels; one past it they are refused
// before anything is encoded or written.
TEST(PngSave, SizesAtTheLimitAndOnePast)
{
    for (const auto& size : {std::pair<std::int32_t, std::int32_t>{16384, 1}, {1, 16384}}) {
        SCOPED_TRACE(std::to_string(size.first) + " x " + std::to_string(size.second));
        CImage image(size.first, size.second);
        for (std::size_t i = 0; i < testsupport::Area(image); ++i)
            image.Pixels()[i] = CColor(static_cast<std::uint32_t>(i * 2654435761u));
        Scratch file("limit.png");
        std::string error;
        ASSERT_TRUE(image.SavePng(file.Path(), &error)) << error;
        CImage loaded;
        ASSERT_TRUE(loaded.LoadPng(file.Path(), &error)) << error;
        EXPECT_EQ(size.first, loaded.Width());
        EXPECT_EQ(Words(image), Words(loaded));
    }
    const struct {
        std::int32_t w, h;
    } past[] = {{16385, 1}, {1, 16385}, {8192, 8193}};
    for (const auto& c : past) {
        const std::string size = std::to_string(c.w) + " x " + std::to_string(c.h);
        SCOPED_TRACE(size);
        const std::string says = "the image is too large: " + size +
                                 " pixels (at most 16384 a side and 67108864 in all)";
        Scratch file("past.png");
        const CImage image(c.w, c.h);
        if (image.Empty()) {
            std::printf("no memory here for a %s image: its save not tried\n", size.c_str());
        } else {
            std::string error;
            EXPECT_FALSE(image.SavePng(file.Path(), &error));
            EXPECT_EQ("cannot save '" + std::string(file.Path()) + "': " + says, error);
            EXPECT_FALSE(file.Exists());
        }
        testsupport::GuardedBuffer screen(c.w, c.h, 0xFF000000u);
        screen.AttachToScreen();
        std::string error;
        EXPECT_FALSE(SaveScreenshot(file.Path(), &error));
        EXPECT_EQ("cannot save '" + std::string(file.Path()) + "': " + says, error);
        EXPECT_FALSE(file.Exists());
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// A size memory cannot hold gives the empty image, and nothing is thrown:
// one past what a vector can count, and one no allocator can give (under
// AddressSanitizer, whose allocator ends the process instead, only the
// first).
TEST(ImageSize, WhatMemoryCannotHoldIsEmpty)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    std::vector<std::pair<std::int32_t, std::int32_t>> sizes = {{kMax, kMax}};
    if (!kAddressSanitizer)
        sizes.push_back({kMax, 1 << 21});
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.first) + " x " + std::to_string(size.second));
        CImage image(size.first, size.second, CColor(0xFFFFFFFFu));
        EXPECT_TRUE(image.Empty());
        EXPECT_EQ(0, image.Width());
        EXPECT_EQ(0, image.Height());
        std::string error;
        EXPECT_FALSE(image.SavePng("png_load_test_never.png", &error));
        EXPECT_NE(std::string::npos, error.find("the image is empty")) << error;
    }
    const CImage small(3, 2, CColor(0x01020304u));
    EXPECT_EQ(3, small.Width());
    EXPECT_EQ(6u, testsupport::Area(small));
}

} // namespace
