// Guards app/shade_fast.cpp: the fast builds of the shading must not change
// a single byte. Every path gives the frame of the plain loop in
// app/shade.cpp, and the vector operations they rely on keep their exact
// results when the compiler vectorises them.

#include "app/shade.h"
#include "app/shade_fast.h"
#include "tests/kit/cpu.h"
#include "tests/kit/exact.h"
#include "tests/kit/guarded.h"
#include <glowfield/screen.h>
#include <glowfield/vector2.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

using testsupport::GuardedBuffer;

// The plain loop's frame for `centre`, in a buffer of its own; g_screen is
// left without a buffer.
void ShadePlain(GuardedBuffer& expected, const CVector2& centre)
{
    expected.AttachToScreen();
    ShadeDistancePlain(centre);
    g_screen.pixels = nullptr;
}

// "" when `actual` holds what `expected` holds, pixel for pixel, with both
// guard bands intact.
std::string Differences(const GuardedBuffer& actual, const GuardedBuffer& expected)
{
    return actual.Differences([&](int x, int y) { return expected.At(x, y); }, 5);
}

struct FrameCase {
    int width;
    int height;
    float cx;
    float cy;
};

std::ostream& operator<<(std::ostream& out, const FrameCase& c)
{
    return out << c.width << "x" << c.height << " centre (" << std::hexfloat << c.cx << ", " << c.cy
               << std::defaultfloat << ")";
}

// The program's frame, and frames whose rows end inside a vector or are
// shorter than one, with centres off the pixel grid, far away, tiny and huge.
const FrameCase kFrames[] = {
    {600, 600, 300.0f, 300.0f},
    {1, 1, 0.0f, 0.0f},
    {7, 3, 2.0f, 1.0f},
    {33, 17, 16.5f, 8.25f},
    {601, 5, 300.0f, 2.0f},
    {45, 700, 22.75f, 350.1f},
    {259, 259, 0.0f, 0.0f},
    {300, 300, -255.0f, 299.5f},
    {64, 64, 1e-30f, 3e-39f}, // a subnormal centre
    {64, 64, 1e30f, -1e30f},  // everything white
    {64, 64, std::ldexp(3.0f, 70), std::ldexp(4.0f, 70)},
    {64, 64, FLT_MAX, FLT_MAX}, // lengths of +infinity, clamped
    {1920, 1080, 960.0f, 540.0f},
};

using testsupport::CpuRunsAvx2;

// Runs one path on the case and compares it with the plain loop.
void ExpectSameFrame(const FrameCase& c, const char* what, void (*shade)(const CVector2&))
{
    GuardedBuffer expected(c.width, c.height, 0xDEADBEEFu);
    ShadePlain(expected, CVector2(c.cx, c.cy));

    // A different fill, so a pixel the path skipped cannot match by chance.
    GuardedBuffer actual(c.width, c.height, 0x12345678u);
    actual.AttachToScreen();
    shade(CVector2(c.cx, c.cy));

    EXPECT_EQ(Differences(actual, expected), "") << what << ", " << c;
}

TEST(ShadePaths, BaselineMatchesThePlainLoop)
{
    for (const FrameCase& c : kFrames)
        ExpectSameFrame(c, "baseline", [](const CVector2& centre) {
            ShadeDistanceWith(ShadePath::kBaseline, centre);
        });
}

TEST(ShadePaths, Avx2MatchesThePlainLoop)
{
    if (!CpuRunsAvx2())
        GTEST_SKIP() << "this CPU has no AVX2";
    for (const FrameCase& c : kFrames)
        ExpectSameFrame(
            c, "avx2", [](const CVector2& centre) { ShadeDistanceWith(ShadePath::kAvx2, centre); });
}

TEST(ShadePaths, ShadeDistanceTakesTheWidestPathAndMatches)
{
    EXPECT_EQ(ShadePathSupported(ShadePath::kAvx2), CpuRunsAvx2());
    EXPECT_EQ(ShadeDistancePath(), CpuRunsAvx2() ? ShadePath::kAvx2 : ShadePath::kBaseline)
        << ShadePathName(ShadeDistancePath());
    for (const FrameCase& c : kFrames)
        ExpectSameFrame(c, "ShadeDistance", ShadeDistance);
}

TEST(ShadePaths, RepeatedFramesRedrawEveryPixel)
{
    // The same buffer shaded twice, scribbled over between: nothing is kept
    // from one frame to the next.
    GuardedBuffer expected(600, 600, 0u);
    ShadePlain(expected, CVector2(300.0f, 300.0f));
    GuardedBuffer actual(600, 600, 0u);
    actual.AttachToScreen();
    for (int frame = 0; frame < 3; ++frame) {
        ShadeDistance(CVector2(300.0f, 300.0f));
        EXPECT_EQ(Differences(actual, expected), "") << "frame " << frame;
        for (int i = 0; i < 600 * 600; ++i)
            actual.Frame()[i] = CColor(0xDEADBEEFu ^ static_cast<std::uint32_t>(i));
    }
}

// --- The vector operations, compiled the way the shading compiles them ----

// Loops over arrays, so the compiler vectorises them like the shading loop
// (this file, like the shading, is built without errno for the square root).
// One build for the baseline, one for AVX2.
#define GLOWFIELD_VECTOR_LOOPS(suffix, attr)                                                       \
    attr void Lengths##suffix(const CVector2* v, float* out, int n)                                \
    {                                                                                              \
        for (int i = 0; i < n; ++i)                                                                \
            out[i] = v[i].Length();                                                                \
    }                                                                                              \
    attr void LengthSquareds##suffix(const CVector2* v, double* out, int n)                        \
    {                                                                                              \
        for (int i = 0; i < n; ++i)                                                                \
            out[i] = v[i].LengthSquared();                                                         \
    }                                                                                              \
    attr void Differences##suffix(const CVector2* a, const CVector2* b, CVector2* out, int n)      \
    {                                                                                              \
        for (int i = 0; i < n; ++i)                                                                \
            out[i] = a[i] - b[i];                                                                  \
    }                                                                                              \
    attr void Dots##suffix(const CVector2* a, const CVector2* b, double* out, int n)               \
    {                                                                                              \
        for (int i = 0; i < n; ++i)                                                                \
            out[i] = a[i].Dot(b[i]);                                                               \
    }                                                                                              \
    attr void Crosses##suffix(const CVector2* a, const CVector2* b, double* out, int n)            \
    {                                                                                              \
        for (int i = 0; i < n; ++i)                                                                \
            out[i] = a[i].Cross(b[i]);                                                             \
    }                                                                                              \
    attr void Greys##suffix(const float* d, std::uint32_t* out, int n)                             \
    {                                                                                              \
        for (int i = 0; i < n; ++i)                                                                \
            out[i] = DistanceGreyColour(d[i]).Packed();                                            \
    }

GLOWFIELD_VECTOR_LOOPS(Baseline, )
#if GLOWFIELD_TEST_AVX2
GLOWFIELD_VECTOR_LOOPS(Avx2, __attribute__((target("avx2"))))
#endif

struct Loops {
    const char* name;
    void (*lengths)(const CVector2*, float*, int);
    void (*lengthSquareds)(const CVector2*, double*, int);
    void (*differences)(const CVector2*, const CVector2*, CVector2*, int);
    void (*dots)(const CVector2*, const CVector2*, double*, int);
    void (*crosses)(const CVector2*, const CVector2*, double*, int);
    void (*greys)(const float*, std::uint32_t*, int);
    bool supported;
};

std::vector<Loops> AllLoops()
{
    std::vector<Loops> loops = {{"baseline", LengthsBaseline, LengthSquaredsBaseline,
                                 DifferencesBaseline, DotsBaseline, CrossesBaseline, GreysBaseline,
                                 true}};
#if GLOWFIELD_TEST_AVX2
    loops.push_back({"avx2", LengthsAvx2, LengthSquaredsAvx2, DifferencesAvx2, DotsAvx2,
                     CrossesAvx2, GreysAvx2, CpuRunsAvx2()});
#endif
    return loops;
}

using testsupport::SameBits;

// Each table is padded with copies of its rows so the vector loop body, not
// only its scalar tail, sees every case.
template <class T> std::vector<T> Padded(const std::vector<T>& rows)
{
    std::vector<T> out;
    while (out.size() < 64 + rows.size())
        out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

struct LengthCase {
    float x, y, length;
    double lengthSquared;
};

TEST(VectorEdgeCases, LengthAndLengthSquaredInEveryBuild)
{
    const float nan = std::nanf("");
    const std::vector<LengthCase> rows = Padded<LengthCase>({
        {3.0f, 4.0f, 5.0f, 25.0},
        {-300.0f, -300.0f, 424.264069f, 180000.0},
        {0.0f, 0.0f, 0.0f, 0.0},
        {-0.0f, -0.0f, 0.0f, 0.0},
        {std::ldexp(3.0f, 70), std::ldexp(4.0f, 70), std::ldexp(5.0f, 70), std::ldexp(25.0, 140)},
        {std::ldexp(3.0f, -80), std::ldexp(4.0f, -80), std::ldexp(5.0f, -80),
         std::ldexp(25.0, -160)},
        {std::ldexp(1.0f, 70), 0.0f, std::ldexp(1.0f, 70), std::ldexp(1.0, 140)},
        {FLT_MAX, FLT_MAX, kInf, 2.0 * static_cast<double>(FLT_MAX) * FLT_MAX},
        {kInf, 1.0f, kInf, static_cast<double>(kInf)},
        {nan, 1.0f, nan, static_cast<double>(nan)},
        {255.0f, 0.0f, 255.0f, 65025.0},
        {16777215.0f, 0.0f, 16777215.0f, 281474943156225.0},
    });
    std::vector<CVector2> v;
    for (const LengthCase& r : rows)
        v.emplace_back(r.x, r.y);
    const int n = static_cast<int>(v.size());

    for (const Loops& loops : AllLoops()) {
        if (!loops.supported)
            continue;
        std::vector<float> lengths(v.size());
        std::vector<double> squares(v.size());
        loops.lengths(v.data(), lengths.data(), n);
        loops.lengthSquareds(v.data(), squares.data(), n);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_TRUE(SameBits(rows[i].length, lengths[i]))
                << loops.name << " Length of (" << rows[i].x << ", " << rows[i].y << ") gave "
                << lengths[i];
            EXPECT_TRUE(SameBits(rows[i].lengthSquared, squares[i]))
                << loops.name << " LengthSquared of (" << rows[i].x << ", " << rows[i].y
                << ") gave " << squares[i];
            // And the same as the scalar call in this build.
            EXPECT_TRUE(SameBits(v[i].Length(), lengths[i])) << loops.name << " row " << i;
        }
    }
}

TEST(VectorEdgeCases, LengthMatchesTheDefinitionOnRandomVectors)
{
    // Many vectors whose single-precision sum of squares would round otherwise,
    // in every build: components i / 256, checked against the integer
    // i*i + j*j.
    std::mt19937 gen(2024);
    std::uniform_int_distribution<std::int64_t> dist(-(1 << 20), 1 << 20);
    std::vector<CVector2> v;
    std::vector<std::uint64_t> squares;
    for (int n = 0; n < 4099; ++n) { // not a whole number of vectors
        const std::int64_t i = dist(gen), j = dist(gen);
        v.emplace_back(static_cast<float>(i) / 256.0f, static_cast<float>(j) / 256.0f);
        squares.push_back(static_cast<std::uint64_t>(i * i + j * j));
    }
    const int n = static_cast<int>(v.size());
    for (const Loops& loops : AllLoops()) {
        if (!loops.supported)
            continue;
        std::vector<float> lengths(v.size());
        loops.lengths(v.data(), lengths.data(), n);
        for (std::size_t i = 0; i < v.size(); ++i)
            ASSERT_TRUE(testsupport::IsNearestRoot(squares[i], 8, lengths[i]))
                << loops.name << " (" << v[i].x << ", " << v[i].y << ")";
    }
}

struct PairCase {
    CVector2 a, b;
    float dx, dy;
    double dot, cross;
};

TEST(VectorEdgeCases, DifferenceDotAndCrossInEveryBuild)
{
    const float big = 16777215.0f;
    const std::vector<PairCase> rows = Padded<PairCase>({
        {{0.0f, 0.0f}, {300.0f, 300.0f}, -300.0f, -300.0f, 0.0, 0.0},
        {{1.0f, 2.0f}, {3.0f, 4.0f}, -2.0f, -2.0f, 11.0, -2.0},
        {{1.0f, 0.0f}, {0.0f, 1.0f}, 1.0f, -1.0f, 0.0, 1.0},
        {{0.0f, 1.0f}, {1.0f, 0.0f}, -1.0f, 1.0f, 0.0, -1.0},
        {{big, 1.0f}, {big, -1.0f}, 0.0f, 2.0f, 281474943156224.0, -2.0 * big},
        {{FLT_MAX, 0.0f},
         {-FLT_MAX, 0.0f},
         kInf,
         0.0f,
         -static_cast<double>(FLT_MAX) * FLT_MAX,
         0.0},
        // Worked out beside the code: the float differences, and the exact
        // products of the floats summed once in double.
        {{0.1f, 0.2f},
         {0.3f, 0.7f},
         -0x1.99999cp-3f,
         -0x1p-1f,
         0x1.5c28f5f0a3d70p-3,
         0x1.47ae0d1eb85p-7},
        {{3.25f, -7.0f}, {3.25f, -7.0f}, 0.0f, 0.0f, 3.25 * 3.25 + 49.0, 0.0},
    });
    std::vector<CVector2> a, b;
    for (const PairCase& r : rows) {
        a.push_back(r.a);
        b.push_back(r.b);
    }
    const int n = static_cast<int>(rows.size());
    for (const Loops& loops : AllLoops()) {
        if (!loops.supported)
            continue;
        std::vector<CVector2> diff(rows.size(), CVector2(0.0f, 0.0f));
        std::vector<double> dots(rows.size()), crosses(rows.size());
        loops.differences(a.data(), b.data(), diff.data(), n);
        loops.dots(a.data(), b.data(), dots.data(), n);
        loops.crosses(a.data(), b.data(), crosses.data(), n);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_TRUE(SameBits(rows[i].dx, diff[i].x) && SameBits(rows[i].dy, diff[i].y))
                << loops.name << " row " << i << " difference (" << diff[i].x << ", " << diff[i].y
                << ")";
            EXPECT_TRUE(SameBits(rows[i].dot, dots[i]))
                << loops.name << " row " << i << " dot " << dots[i];
            EXPECT_TRUE(SameBits(rows[i].cross, crosses[i]))
                << loops.name << " row " << i << " cross " << crosses[i];
        }
    }
}

TEST(VectorEdgeCases, GreyClampsAndTruncatesInEveryBuild)
{
    struct GreyCase {
        float distance;
        std::uint8_t grey;
    };
    const std::vector<GreyCase> rows = Padded<GreyCase>({
        {0.0f, 0},
        {-0.0f, 0},
        {0.999f, 0},
        {1.0f, 1},
        {1.4142135f, 1},
        {254.99998f, 254},
        {255.0f, 255},
        {std::nextafter(255.0f, 0.0f), 254},
        {std::nextafter(255.0f, 256.0f), 255},
        {256.0f, 255},
        {424.26407f, 255},
        {1e30f, 255},
        {kInf, 255},
    });
    std::vector<float> d;
    for (const GreyCase& r : rows)
        d.push_back(r.distance);
    const int n = static_cast<int>(rows.size());
    for (const Loops& loops : AllLoops()) {
        if (!loops.supported)
            continue;
        std::vector<std::uint32_t> words(rows.size());
        loops.greys(d.data(), words.data(), n);
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(words[i], 0xFF000000u | rows[i].grey * 0x010101u)
                << loops.name << " distance " << rows[i].distance;
    }
}

} // namespace
