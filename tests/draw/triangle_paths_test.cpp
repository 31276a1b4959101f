// The unclipped walk of a triangle wholly inside the clip against the plain
// clipped one it speeds up: a table of small, thin, degenerate and edge-
// touching triangles, random ones in every order of their corners, and
// edges hundreds of thousands of rows long, each in a buffer whose clip
// leaves a border of pixels neither may store.

#include "draw/triangle_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using triangle::Point;

constexpr std::uint32_t kWord = 0x89ABCDEFu;
constexpr std::uint32_t kBackground = 0x01020304u;

struct Buffer {
    std::int64_t width, height;
    CClip clip;
};

std::array<Point, 3> Sorted(std::array<Point, 3> t)
{
    std::stable_sort(t.begin(), t.end(), [](Point p, Point q) { return p.y < q.y; });
    return t;
}

std::vector<std::uint32_t> Drawn(const Buffer& b, const std::array<Point, 3>& t, bool inside)
{
    std::vector<std::uint32_t> words(static_cast<std::size_t>(b.width * b.height), kBackground);
    const draw::Surface s = draw::Clipped(
        draw::Whole(reinterpret_cast<CColor*>(words.data()), b.width, b.height), b.clip);
    (inside ? triangle::FillInside : triangle::FillPlain)(s, t[0], t[1], t[2], kWord);
    return words;
}

std::string Name(const std::array<Point, 3>& t)
{
    std::string out;
    for (const Point& p : t)
        out += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") ";
    return out;
}

// Both ways store the same pixels; the count keeps a case that stores
// nothing from passing unnoticed where it should store something.
void ExpectSame(const Buffer& b, const std::array<Point, 3>& corners, std::int64_t wantInked)
{
    const std::array<Point, 3> t = Sorted(corners);
    const draw::Surface shape{nullptr,   b.width,   b.height, b.clip.x0,
                              b.clip.y0, b.clip.x1, b.clip.y1};
    ASSERT_TRUE(triangle::WhollyInside(shape, t[0], t[1], t[2])) << Name(t);
    const std::vector<std::uint32_t> plain = Drawn(b, t, false);
    ASSERT_EQ(plain, Drawn(b, t, true)) << Name(t);
    if (wantInked >= 0) {
        EXPECT_EQ(wantInked, std::count(plain.begin(), plain.end(), kWord)) << Name(t);
    }
}

TEST(TrianglePaths, TableOfSmallThinDegenerateAndEdgeTouching)
{
    // A 24 x 20 buffer clipped to [2, 21) x [3, 17).
    const Buffer b{24, 20, {2, 3, 21, 17}};
    struct Case {
        std::array<Point, 3> t;
        std::int64_t inked; // -1: only the same as the plain way
    };
    const Case cases[] = {
        {{{{4, 4}, {14, 5}, {8, 14}}}, -1},   // the benchmark's shape: sides of about 10
        {{{{2, 3}, {21, 3}, {2, 17}}}, -1},   // corners on the clip's corners
        {{{{21, 3}, {21, 17}, {2, 17}}}, -1}, // the other half of it
        {{{{2, 3}, {21, 3}, {21, 17}}}, -1},
        {{{{5, 5}, {9, 5}, {5, 9}}}, 6},       // half a 4 x 4 square: centres on the long edge out
        {{{{5, 5}, {9, 5}, {9, 9}}}, 10},      // the other half: centres on it in
        {{{{5, 5}, {6, 5}, {5, 6}}}, 0},       // half a pixel, its centre on the long edge
        {{{{5, 5}, {6, 5}, {6, 6}}}, 1},       // the other half, that holds the centre
        {{{{3, 4}, {20, 5}, {3, 6}}}, -1},     // a flat sliver, 17 wide and 2 high
        {{{{10, 3}, {11, 17}, {12, 10}}}, -1}, // a tall sliver
        {{{{4, 4}, {14, 4}, {9, 12}}}, -1},    // flat top
        {{{{9, 4}, {4, 12}, {14, 12}}}, -1},   // flat bottom
        {{{{4, 4}, {8, 8}, {12, 12}}}, 0},     // corners in a line
        {{{{4, 4}, {4, 4}, {12, 12}}}, 0},     // two corners on one point
        {{{{7, 7}, {7, 7}, {7, 7}}}, 0},       // one point
        {{{{3, 9}, {18, 9}, {10, 9}}}, 0},     // no height
        {{{{2, 10}, {20, 4}, {21, 16}}}, -1},  // long edges steep and shallow
        {{{{21, 3}, {2, 4}, {20, 17}}}, -1},   // edges running left
    };
    for (const Case& c : cases)
        ExpectSame(b, c.t, c.inked);
}

TEST(TrianglePaths, RandomTrianglesInsideAClipInEveryOrder)
{
    std::mt19937 random(20270103);
    for (int n = 0; n < 2000; ++n) {
        // Odd sizes, and a clip with a border of at least one pixel.
        std::uniform_int_distribution<std::int64_t> size(4, 40);
        const std::int64_t w = size(random) + 2;
        const std::int64_t h = size(random) + 2;
        std::uniform_int_distribution<std::int32_t> left(1, static_cast<std::int32_t>(w / 3));
        std::uniform_int_distribution<std::int32_t> top(1, static_cast<std::int32_t>(h / 3));
        const CClip clip{left(random), top(random), static_cast<std::int32_t>(w - 1),
                         static_cast<std::int32_t>(h - 1)};
        std::uniform_int_distribution<std::int64_t> x(clip.x0, clip.x1);
        std::uniform_int_distribution<std::int64_t> y(clip.y0, clip.y1);
        std::array<Point, 3> t;
        for (Point& p : t)
            p = {x(random), y(random)};
        std::array<int, 3> order{0, 1, 2};
        do {
            ExpectSame({w, h, clip},
                       {t[static_cast<std::size_t>(order[0])],
                        t[static_cast<std::size_t>(order[1])],
                        t[static_cast<std::size_t>(order[2])]},
                       -1);
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

// Edges 300,000 rows long with steps of every size, from barely sloped to
// 20,000 columns a row at the shallow end: the step's division and the
// remainders the rows add up.
TEST(TrianglePaths, LongEdgesInNarrowAndWideBuffers)
{
    const Buffer tall{5, 300002, {1, 1, 4, 300001}};
    ExpectSame(tall, {{{1, 1}, {4, 150000}, {2, 300001}}}, -1);
    ExpectSame(tall, {{{4, 1}, {1, 299999}, {3, 300001}}}, -1);
    const Buffer wide{300002, 5, {1, 1, 300001, 4}};
    ExpectSame(wide, {{{1, 1}, {300001, 2}, {17, 4}}}, -1);
    ExpectSame(wide, {{{300001, 1}, {2, 3}, {150000, 4}}}, -1);
    const Buffer square{1500, 1500, {1, 1, 1499, 1499}};
    ExpectSame(square, {{{1, 1}, {1499, 1498}, {2, 1499}}}, -1);
    ExpectSame(square, {{{700, 1}, {1, 1499}, {1499, 1499}}}, -1);
}

TEST(TrianglePaths, WhollyInsideIsTheCornersInsideTheClip)
{
    const draw::Surface s{nullptr, 20, 20, 2, 3, 15, 12};
    struct Case {
        std::array<Point, 3> t; // sorted
        bool inside;
    };
    const Case cases[] = {
        {{{{2, 3}, {15, 3}, {2, 12}}}, true},  // on the clip's bounds
        {{{{1, 3}, {15, 3}, {2, 12}}}, false}, // left of it
        {{{{2, 3}, {16, 3}, {2, 12}}}, false}, // right of it
        {{{{2, 2}, {15, 3}, {2, 12}}}, false}, // above
        {{{{2, 3}, {15, 3}, {2, 13}}}, false}, // below
        {{{{8, 3}, {2, 8}, {16, 12}}}, false}, // the middle corner's row, the last's column
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, triangle::WhollyInside(s, c.t[0], c.t[1], c.t[2])) << Name(c.t);
}

} // namespace
