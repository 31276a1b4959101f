#include "tests/kit/exact.h"
#include <glowfield/vector2.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

using testsupport::SameBits;

#define EXPECT_VEC(ex, ey, v)                                                                      \
    do {                                                                                           \
        const CVector2 vec_ = (v);                                                                 \
        EXPECT_TRUE(SameBits((ex), vec_.x)) << "x of " #v;                                         \
        EXPECT_TRUE(SameBits((ey), vec_.y)) << "y of " #v;                                         \
    } while (0)

TEST(Vector2, ArithmeticOperators)
{
    const CVector2 a(1.5f, -2.0f);
    const CVector2 b(0.25f, 4.0f);
    EXPECT_VEC(1.75f, 2.0f, a + b);
    EXPECT_VEC(1.25f, -6.0f, a - b); // this minus the argument
    EXPECT_VEC(-1.5f, 2.0f, -a);
    EXPECT_VEC(3.0f, -4.0f, a * 2.0f);
    EXPECT_VEC(0.75f, -1.0f, a / 2.0f);
    EXPECT_VEC(-300.0f, -300.0f, CVector2(0.0f, 0.0f) - CVector2(300.0f, 300.0f));
    // Negation flips the sign bit, zero included.
    EXPECT_VEC(-0.0f, -0.0f, -CVector2(0.0f, 0.0f));
}

TEST(Vector2, CompoundOperatorsChangeAndReturnTheVector)
{
    CVector2 v(1.0f, 2.0f);
    EXPECT_EQ(&(v += CVector2(1.0f, 1.0f)), &v);
    EXPECT_VEC(2.0f, 3.0f, v);
    EXPECT_EQ(&(v -= CVector2(0.5f, 1.0f)), &v);
    EXPECT_VEC(1.5f, 2.0f, v);
    EXPECT_EQ(&(v *= 4.0f), &v);
    EXPECT_VEC(6.0f, 8.0f, v);
    EXPECT_EQ(&(v /= 2.0f), &v);
    EXPECT_VEC(3.0f, 4.0f, v);

    // Aliased operands: a vector added to itself doubles, minus itself is zero.
    CVector2 d(3.25f, -7.0f);
    d += d;
    EXPECT_VEC(6.5f, -14.0f, d);
    const CVector2& same = d;
    d -= same;
    EXPECT_VEC(0.0f, 0.0f, d);
}

TEST(Vector2, DivisionByZeroFollowsIeee)
{
    EXPECT_VEC(kInf, -kInf, CVector2(1.0f, -1.0f) / 0.0f);
    CVector2 v(0.0f, 5.0f);
    v /= 0.0f;
    EXPECT_TRUE(std::isnan(v.x));
    EXPECT_TRUE(SameBits(kInf, v.y));
}

// Single-precision arithmetic must be the correctly rounded result, the same
// as computing in double and rounding once.
TEST(Vector2, ComponentArithmeticIsCorrectlyRounded)
{
    std::mt19937 gen(12345);
    std::uniform_real_distribution<float> dist(-1e6f, 1e6f);
    for (int i = 0; i < 20000; ++i) {
        const CVector2 a(dist(gen), dist(gen));
        const CVector2 b(dist(gen), dist(gen));
        const float s = dist(gen);
        const auto r = [](double v) { return static_cast<float>(v); };
        EXPECT_VEC(r(double(a.x) + b.x), r(double(a.y) + b.y), a + b);
        EXPECT_VEC(r(double(a.x) - b.x), r(double(a.y) - b.y), a - b);
        EXPECT_VEC(r(double(a.x) * s), r(double(a.y) * s), a * s);
        EXPECT_VEC(r(double(a.x) / s), r(double(a.y) / s), a / s);
        if (HasFailure())
            break;
    }
}

TEST(Vector2, WideResultsAreExactProductsRoundedOnceToDouble)
{
    const float big = 16777215.0f; // 2^24 - 1: its square needs 48 bits
    EXPECT_EQ(CVector2(big, 0.0f).LengthSquared(), 281474943156225.0);
    EXPECT_EQ(CVector2(std::ldexp(1.0f, 70), 0.0f).LengthSquared(), std::ldexp(1.0, 140));
    EXPECT_EQ(CVector2(3.0f, 4.0f).LengthSquared(), 25.0);

    EXPECT_EQ(CVector2(1.0f, 2.0f).Dot(CVector2(3.0f, 4.0f)), 11.0);
    EXPECT_EQ(CVector2(big, 1.0f).Dot(CVector2(big, -1.0f)), 281474943156224.0);
    EXPECT_EQ(CVector2(1.0f, 0.0f).Cross(CVector2(0.0f, 1.0f)), 1.0);
    EXPECT_EQ(CVector2(0.0f, 1.0f).Cross(CVector2(1.0f, 0.0f)), -1.0);
    EXPECT_EQ(CVector2(big, big).Cross(CVector2(1.0f, big)), 281474943156225.0 - 16777215.0);
    // Far above the float range, still a finite double.
    EXPECT_EQ(CVector2(FLT_MAX, 0.0f).Dot(CVector2(FLT_MAX, 0.0f)),
              static_cast<double>(FLT_MAX) * FLT_MAX);
}

TEST(Vector2, LengthIsComputedInDouble)
{
    const struct {
        float x, y, length;
    } cases[] = {
        {3.0f, 4.0f, 5.0f},
        {-300.0f, -300.0f, 424.264069f},
        {0.0f, 0.0f, 0.0f},
        {-0.0f, 0.0f, 0.0f},
        {std::ldexp(3.0f, 70), std::ldexp(4.0f, 70), std::ldexp(5.0f, 70)},
        {std::ldexp(3.0f, -80), std::ldexp(4.0f, -80), std::ldexp(5.0f, -80)},
        {FLT_MAX, FLT_MAX, kInf},
        {kInf, 1.0f, kInf},
        {std::nanf(""), 1.0f, std::nanf("")},
    };
    for (const auto& t : cases)
        EXPECT_TRUE(SameBits(t.length, CVector2(t.x, t.y).Length())) << t.x << ", " << t.y;

    // Many vectors whose squares need up to 40 bits, so a single-precision sum
    // of squares would round: components i / 256, and the length checked
    // against the integer i*i + j*j.
    std::mt19937 gen(99);
    std::uniform_int_distribution<std::int64_t> dist(-(1 << 20), 1 << 20);
    for (int n = 0; n < 20000; ++n) {
        const std::int64_t i = dist(gen), j = dist(gen);
        const CVector2 v(static_cast<float>(i) / 256.0f, static_cast<float>(j) / 256.0f);
        ASSERT_TRUE(
            testsupport::IsNearestRoot(static_cast<std::uint64_t>(i * i + j * j), 8, v.Length()))
            << i << " / 256, " << j << " / 256";
    }
}

TEST(Vector2, Angle)
{
    const struct {
        float x, y, angle;
    } cases[] = {
        {1.0f, 0.0f, 0.0f},         {0.0f, 1.0f, 1.5707964f}, {-1.0f, 0.0f, 3.1415927f},
        {0.0f, -1.0f, -1.5707964f}, {0.0f, 0.0f, 0.0f},       {1.0f, 1.0f, 0.7853982f},
    };
    for (const auto& t : cases)
        EXPECT_TRUE(SameBits(t.angle, CVector2(t.x, t.y).Angle())) << t.x << ", " << t.y;
}

TEST(Vector2, SetAngleKeepsTheLength)
{
    CVector2 v(3.0f, 4.0f);
    v.SetAngle(0.0f);
    EXPECT_VEC(5.0f, 0.0f, v);

    // The float nearest pi/2 lies just above it, so x comes out slightly
    // negative, not zero.
    CVector2 w(3.0f, 4.0f);
    w.SetAngle(1.5707964f);
    EXPECT_TRUE(SameBits(5.0f, w.y));
    EXPECT_TRUE(SameBits(-0x1.d558f4p-23f, w.x)); // -2.1855695e-7

    for (const float angle : {0.0f, 1.0f, -2.5f, 3.1415927f, 100.0f}) {
        CVector2 z(0.0f, 0.0f);
        z.SetAngle(angle);
        EXPECT_EQ(z.x, 0.0f);
        EXPECT_EQ(z.y, 0.0f);
    }

    // The length is taken once, before either component changes: taken again
    // after x became -2, it would be 2.83 and y would come out larger.
    CVector2 u(0.0f, 2.0f);
    u.SetAngle(3.1415927f);
    EXPECT_TRUE(SameBits(-2.0f, u.x));
    EXPECT_TRUE(SameBits(-0x1.777a5cp-23f, u.y)); // -1.7484555e-7
}

TEST(Vector2, Normalize)
{
    CVector2 v(3.0f, 4.0f);
    v.Normalize();
    EXPECT_VEC(0.6f, 0.8f, v);

    CVector2 z(0.0f, 0.0f);
    z.Normalize();
    EXPECT_TRUE(std::isnan(z.x));
    EXPECT_TRUE(std::isnan(z.y));

    // Divides by the float length 1.41421354, in single precision: 0.70710677.
    CVector2 w(1.0f, 1.0f);
    w.Normalize();
    EXPECT_VEC(0x1.6a09e6p-1f, 0x1.6a09e6p-1f, w);
}

} // namespace
