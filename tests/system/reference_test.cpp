// The reference picture the window tests compare against, checked at the
// pixels where the shading is easiest to get wrong.

#include "tests/support/reference.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct Pixel {
    int x;
    int y;
    int grey;
};

TEST(SystemReference, GreyAtTheTellingPixels)
{
    const Pixel pixels[] = {
        {300, 300, 0},   // the centre
        {301, 300, 1},   // length 1
        {301, 301, 1},   // length 1.414...
        {303, 304, 5},   // length exactly 5
        {300, 45, 255},  // length exactly 255
        {300, 46, 254},  // length 254
        {556, 300, 255}, // length 256, clamped
        {0, 0, 255},     // length 424.26..., clamped
        {299, 299, 1},   // left of and above the centre alike
        {120, 300, 180},
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(testsupport::ReferenceGrey(p.x, p.y), p.grey) << "(" << p.x << ", " << p.y << ")";
}

TEST(SystemReference, PictureIsRowAfterRowAndDifferencesAreNamed)
{
    const auto picture = testsupport::ReferencePicture();
    ASSERT_EQ(picture.size(), 600u * 600u);
    // Row-major: (x, y) is element x + 600 y, and red, green and blue agree.
    const std::uint32_t g = testsupport::ReferenceGrey(303, 304);
    EXPECT_EQ(picture[303 + 600 * 304], g << 16 | g << 8 | g);
    EXPECT_EQ(picture[300 + 600 * 300], 0u);
    EXPECT_EQ(picture[0], 0xffffffu);
    // One differing pixel is found and named.
    auto changed = picture;
    changed[301 + 600 * 300] = 0x000000;
    const std::string d = testsupport::DescribeDifferences(changed, 600, 600);
    EXPECT_NE(d.find("1 of 360000 pixels differ"), std::string::npos) << d;
    EXPECT_NE(d.find("(301, 300): got 0x000000, expected 0x010101"), std::string::npos) << d;
    EXPECT_EQ(testsupport::DescribeDifferences(picture, 600, 600), "");
    EXPECT_NE(testsupport::DescribeDifferences(picture, 300, 1200), "");
}

} // namespace
