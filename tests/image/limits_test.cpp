// The largest image there is, kImageMaxPixels of them (8192 x 8192, 256 MiB
// of pixels): saved, it loads again to the same pixels. Seconds and about a
// gigabyte of memory, so a reliability run.

#include <glowfield/image.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

TEST(ImageLimits, TheLargestImageSavesAndLoadsAgain)
{
    const std::int32_t side = 8192;
    ASSERT_EQ(kImageMaxPixels, std::int64_t{side} * side);
    CImage image(side, side);
    ASSERT_FALSE(image.Empty()) << "no memory for the image";
    // A pattern that changes every row and column, so that a row out of
    // place shows, yet compresses well enough to stay quick.
    for (std::int32_t y = 0; y < side; ++y)
        for (std::int32_t x = 0; x < side; ++x)
            image.SetPixel(x, y,
                           CColor(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                  static_cast<std::uint8_t>((x >> 8) + (y >> 8) * 32),
                                  static_cast<std::uint8_t>(255 - (x ^ y))));
    const char* path = "image_limits_test_largest.png";
    std::string error;
    ASSERT_TRUE(image.SavePng(path, &error)) << error;
    CImage loaded;
    const bool ok = loaded.LoadPng(path, &error);
    std::remove(path);
    ASSERT_TRUE(ok) << error;
    ASSERT_EQ(side, loaded.Width());
    ASSERT_EQ(side, loaded.Height());
    for (std::int32_t y = 0; y < side; ++y)
        for (std::int32_t x = 0; x < side; ++x)
            if (loaded.GetPixel(x, y).Packed() != image.GetPixel(x, y).Packed())
                FAIL() << "the pixel at " << x << ", " << y << " differs";
}

} // namespace
