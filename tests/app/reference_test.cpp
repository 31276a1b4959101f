// The reference picture the window tests compare against, checked at the
// pixels where the shading is easiest to get wrong.

#include "tests/kit/reference.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(SystemReference, GreyAtTheTellingPixels)
{
    for (const testsupport::EdgePixel& p : testsupport::kEdgePixels)
        EXPECT_EQ(testsupport::ReferenceGrey(p.x, p.y), p.grey)
            << "(" << p.x << ", " << p.y << "): " << p.why;
    // Off-centre, as the shading of other sizes uses it.
    EXPECT_EQ(testsupport::ReferenceGrey(5, 1, 2, 1), 3);
    EXPECT_EQ(testsupport::ReferenceGrey(6, 4, 2, 1), 5);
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
