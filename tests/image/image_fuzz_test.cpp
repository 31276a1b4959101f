// The PNG loader fed thousands of damaged files, made from sound ones by
// cutting, flipping, inserting, deleting and splicing bytes, half of them
// with their chunk CRCs put right again so the decoder itself meets the
// damage. Every case must end in a whole image or in a refusal with a
// message and the image untouched; under the sanitizer build any stray read
// or write ends the test. Seeded, so every run feeds the same cases.

#include <glowfield/image.h>

#include "tests/image/png_build.h"
#include "tests/image/png_fixtures.h"
#include "tests/kit/image_pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// So a damaged body passes the structure check.
void FixCrcs(Bytes& png)
{
    testsupport::FixPngCrcs(png.data(), png.size());
}

std::vector<Bytes> Seeds()
{
    std::vector<Bytes> seeds = {
        Bytes(kPng_rgba, kPng_rgba + sizeof kPng_rgba),
        Bytes(kPng_grey, kPng_grey + sizeof kPng_grey),
        Bytes(kPng_rgb16, kPng_rgb16 + sizeof kPng_rgb16),
        Bytes(kPng_palette, kPng_palette + sizeof kPng_palette),
    };
    // One of our own, larger, so the damage lands inside real pixel data.
    CImage image(23, 17);
    std::mt19937 random(1);
    for (CColor& c : testsupport::AllPixels(image))
        c = CColor(static_cast<std::uint32_t>(random() & 0xFF3F7FFFu));
    const char* path = "image_fuzz_test_seed.png";
    EXPECT_TRUE(image.SavePng(path));
    std::FILE* f = std::fopen(path, "rb");
    EXPECT_NE(nullptr, f);
    if (f != nullptr) {
        Bytes own;
        for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f))
            own.push_back(static_cast<unsigned char>(c));
        std::fclose(f);
        seeds.push_back(own);
    }
    std::remove(path);
    return seeds;
}

Bytes Damage(const std::vector<Bytes>& seeds, std::mt19937& random)
{
    const auto pick = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    Bytes png = seeds[pick(seeds.size())];
    const int kind = static_cast<int>(pick(6));
    const int times = 1 + static_cast<int>(pick(8));
    for (int t = 0; t < times && !png.empty(); ++t) {
        switch (kind) {
        case 0: // cut short
            png.resize(pick(png.size()));
            t = times;
            break;
        case 1: // flip bits
            png[pick(png.size())] ^= static_cast<unsigned char>(1u << pick(8));
            break;
        case 2: // overwrite a byte
            png[pick(png.size())] = static_cast<unsigned char>(random());
            break;
        case 3: { // insert bytes (drawn one by one: the order of arguments is open)
            const std::size_t at = pick(png.size() + 1);
            const std::size_t n = 1 + pick(16);
            const auto value = static_cast<unsigned char>(random());
            png.insert(png.begin() + static_cast<std::ptrdiff_t>(at), n, value);
            break;
        }
        case 4: { // delete bytes
            const std::size_t at = pick(png.size());
            const std::size_t n = std::min(png.size() - at, 1 + pick(16));
            png.erase(png.begin() + static_cast<std::ptrdiff_t>(at),
                      png.begin() + static_cast<std::ptrdiff_t>(at + n));
            break;
        }
        default: { // the head of one file on the tail of another
            const Bytes& other = seeds[pick(seeds.size())];
            png.resize(pick(png.size()));
            png.insert(png.end(), other.begin() + static_cast<std::ptrdiff_t>(pick(other.size())),
                       other.end());
            t = times;
            break;
        }
        }
    }
    if (random() % 2 == 0)
        FixCrcs(png);
    return png;
}

TEST(ImageFuzz, DamagedFilesLoadWholeOrNotAtAll)
{
    const std::vector<Bytes> seeds = Seeds();
    std::mt19937 random(20261224);
    int loaded = 0;
    int refused = 0;
    for (int n = 0; n < 4000; ++n) {
        const Bytes png = Damage(seeds, random);
        CImage image(2, 3, CColor(0x01020304u));
        std::string error;
        const bool ok = n % 200 == 0 ? [&] {
            // Now and then through a file, as a program would.
            const char* path = "image_fuzz_test_case.png";
            std::FILE* f = std::fopen(path, "wb");
            if (f == nullptr)
                return false;
            std::fwrite(png.data(), 1, png.size(), f);
            std::fclose(f);
            const bool result = image.LoadPng(path, &error);
            std::remove(path);
            return result;
        }()
                                     : image.LoadPngFromMemory(png.data(), png.size(), &error);
        if (ok) {
            ++loaded;
            ASSERT_GT(image.Width(), 0) << "case " << n;
            ASSERT_GT(image.Height(), 0) << "case " << n;
            ASSERT_LE(image.Width(), kImageMaxSide) << "case " << n;
            ASSERT_EQ(static_cast<std::size_t>(image.Width()) *
                          static_cast<std::size_t>(image.Height()),
                      testsupport::AllPixels(image).size())
                << "case " << n;
        } else {
            ++refused;
            ASSERT_FALSE(error.empty()) << "case " << n;
            ASSERT_EQ(2, image.Width()) << "case " << n << ": " << error;
            ASSERT_EQ(3, image.Height()) << "case " << n;
            for (const CColor& c : testsupport::AllPixels(image))
                ASSERT_EQ(0x01020304u, c.Packed()) << "case " << n;
        }
    }
    // Both ends were reached: some damage leaves a decodable file, most not.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 2000);
    std::printf("%d damaged files loaded whole, %d refused\n", loaded, refused);
}

} // namespace
