// The fast shading builds its pixel from a length by float arithmetic
// instead of from the grey's bytes; for every length it must give the very
// word of the opaque grey pixel that the plain loop's branch and byte fields
// give.

#include "app/shade_fast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

std::uint32_t Expected(float distance)
{
    const std::uint8_t grey = distance > 255.0f ? 255 : static_cast<std::uint8_t>(distance);
    return CColor(grey, grey, grey, 255).Packed();
}

TEST(ShadeColour, ClampsAndTruncates)
{
    const struct {
        float distance;
        std::uint32_t grey;
    } cases[] = {
        {0.0f, 0},     {0.999f, 0},     {1.0f, 1},     {1.4142135f, 1},   {254.99998f, 254},
        {255.0f, 255}, {255.001f, 255}, {256.0f, 255}, {424.26407f, 255},
    };
    for (const auto& t : cases)
        EXPECT_EQ(DistanceGreyColour(t.distance).Packed(), 0xFF000000u | t.grey * 0x010101u)
            << t.distance;
}

TEST(ShadeColour, EveryGreyAndTheLengthsEitherSideOfItsStep)
{
    std::vector<float> lengths = {0.0f,
                                  1e-30f,
                                  std::numeric_limits<float>::denorm_min(),
                                  1e30f,
                                  std::numeric_limits<float>::max(),
                                  std::numeric_limits<float>::infinity()};
    for (int n = 0; n <= 300; ++n) {
        const float at = static_cast<float>(n);
        lengths.push_back(at);
        lengths.push_back(std::nextafter(at, 0.0f));
        lengths.push_back(std::nextafter(at, 1000.0f));
        lengths.push_back(at + 0.5f);
    }
    for (const float d : lengths)
        EXPECT_EQ(DistanceGreyColour(d).Packed(), Expected(d)) << std::hexfloat << d;
}

TEST(ShadeColour, RandomLengths)
{
    std::mt19937 gen(77);
    std::uniform_real_distribution<float> near(0.0f, 600.0f);
    for (int i = 0; i < 200000; ++i) {
        const float d = near(gen);
        ASSERT_EQ(DistanceGreyColour(d).Packed(), Expected(d)) << std::hexfloat << d;
    }
}

TEST(ShadeColour, ClampDistanceIsTheMinimumForAllButNaN)
{
    const float inf = std::numeric_limits<float>::infinity();
    for (const float d : {-inf, -1e30f, -256.0f, -1.0f, -0.0f, 0.0f, 254.9f, 255.0f,
                          std::nextafter(255.0f, 256.0f), 256.0f, 1e30f, inf}) {
        const float want = d > 255.0f ? 255.0f : d;
        EXPECT_EQ(std::signbit(ClampDistance(d)), std::signbit(want)) << d;
        EXPECT_EQ(ClampDistance(d), want) << d;
    }
}

} // namespace
