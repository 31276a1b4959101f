/*
 * Fills and outlines triangles through the public calls and compares the pixels with references
 * worked out independently. The filled ones are held against the rule in Covers, against pictures
 * written by hand, against FillRect, or against a larger drawing of the same shape; the outlines
 * against reference lines. Calls without an image argument draw into the screen's buffer, which a
 * Canvas stands for, so a test makes its Canvas before it draws and reads that canvas afterwards.
 * Random cases start from fixed seeds, so a failing triangle comes back on the next run.
 */
#include <glowfield/triangle.h>

#include "tests/draw/draw_support.h"
#include "tests/kit/raster_reference.h"
#include <glowfield/image.h>
#include <glowfield/raster.h>
#include <glowfield/screen.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace drawtest;

// Corners span the full 32-bit range, so a doubled difference nears 2^33 and a product of two
// nears 2^66, past what 64 bits hold. The __extension__ keeps a pedantic build from complaining
// about the type.
__extension__ typedef __int128 Wide;

// For a fill, corners lie on the grid lines between pixels: the pixel (0, 0) spans 0 to 1 both
// ways and its centre is at (0.5, 0.5).
struct Corner {
    std::int32_t x, y;
};
using Tri = std::array<Corner, 3>;

// Hands the corners on in the order given, unsorted, so the tests that permute them exercise
// FillTriangle's own handling of order.
void Fill(const Tri& t)
{
    FillTriangle(t[0].x, t[0].y, t[1].x, t[1].y, t[2].x, t[2].y, kInk);
}

// Compares instead of narrowing, since casting a large Wide to int could lose the high bits and
// with them the sign.
int SignOf(Wide v)
{
    return (v > 0) - (v < 0);
}

// The fill rule by itself, pixel by pixel, in doubled coordinates so the
// centre is whole: inside all three edges, or exactly on one whose inside
// lies to its right (larger x) with the rest inside.
bool Covers(const Tri& t, std::int64_t px, std::int64_t py)
{
    // The centre px + 1/2 becomes 2 * px + 1, always odd, while doubled corners are even. A level
    // edge therefore never passes through a centre.
    const Wide cx = 2 * Wide{px} + 1;
    const Wide cy = 2 * Wide{py} + 1;
    for (int e = 0; e < 3; ++e) {
        const Corner a = t[static_cast<std::size_t>(e)];
        const Corner b = t[static_cast<std::size_t>((e + 1) % 3)];
        const Corner c = t[static_cast<std::size_t>((e + 2) % 3)];
        const Wide dx = 2 * (Wide{b.x} - a.x);
        const Wide dy = 2 * (Wide{b.y} - a.y);
        // The third corner shows which side of the edge is inside, so the result doesn't depend on
        // whether the corners run clockwise or not.
        const int inside = SignOf(dx * (2 * (Wide{c.y} - a.y)) - dy * (2 * (Wide{c.x} - a.x)));
        // Zero means the corners lie in a line, which includes two or three of them on one point.
        if (inside == 0)
            return false; // no area
        const int side = SignOf(dx * (cy - 2 * Wide{a.y}) - dy * (cx - 2 * Wide{a.x}));
        if (side == inside)
            continue;
        // On the edge: in only if the inside is to its right.
        const bool left = dy != 0 && inside * SignOf(dy) < 0;
        // Take the pixel (3, 0), with doubled centre (7, 1), and the edge between (4, 0) and (0,
        // 4). Its side is 0 for both halves of the square. With the third corner (0, 0), inside is
        // 1 and dy is 8, so left is false and the pixel is out; with (4, 4), walking from (0, 4),
        // inside is 1 and dy is -8, so it is in.
        if (side != 0 || !left)
            return false;
    }
    return true;
}

std::string Name(const Tri& t)
{
    std::string out;
    for (const Corner& c : t)
        out += "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ") ";
    return out;
}

// The canvas holds exactly what the rule covers, and nothing outside it.
std::string DifferencesFromRule(Canvas& canvas, const Tri& t)
{
    // Gives the colour wanted at each place; callers expect an empty string, meaning no pixel
    // differs.
    return canvas.Buffer().Differences([&](std::int32_t x, std::int32_t y) {
        return Covers(t, x, y) ? kInk.Packed() : drawtest::kBackground;
    });
}

TEST(Triangle, PicturesAgainstLiteralArt)
{
    struct Case {
        Tri t;
        Art art;
    };
    // The first two cases are halves of one 4 x 4 square and hold 6 and 10 pixels, 16 together. In
    // the sliver with its tip at (6, 1), the top edge is at x = 3 on the centre line y = 0.5, so
    // the centres 0.5, 1.5 and 2.5 are in: three pixels.
    const Case cases[] = {
        // Centres on the long edge are on its right side: left out...
        {{{{0, 0}, {4, 0}, {0, 4}}}, {"###...", "##....", "#.....", "......", "......"}},
        // ...and in for the other half of the square, where the inside is
        // to the edge's right.
        {{{{4, 0}, {4, 4}, {0, 4}}}, {"...#..", "..##..", ".###..", "####..", "......"}},
        {{{{0, 0}, {4, 0}, {4, 4}}}, {"####..", ".###..", "..##..", "...#..", "......"}},
        {{{{0, 0}, {4, 4}, {0, 4}}}, {"......", "#.....", "##....", "###...", "......"}},
        {{{{0, 0}, {6, 1}, {0, 2}}}, {"###...", "###...", "......", "......", "......"}},
        {{{{1, 0}, {5, 4}, {1, 4}}}, {"......", ".#....", ".##...", ".###..", "......"}},
        // No area: nothing.
        {{{{0, 0}, {2, 2}, {4, 4}}}, {"......", "......", "......", "......", "......"}},
        {{{{3, 3}, {3, 3}, {3, 3}}}, {"......", "......", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        Canvas canvas(6, 5);
        Fill(c.t);
        EXPECT_EQ(Show(c.art), Show(canvas.Picture())) << Name(c.t);
    }
}

// Random triangles, in every order of their corners: the rule's pixels.
TEST(Triangle, RandomTrianglesInEveryOrderFollowTheRule)
{
    std::mt19937 random(20261224);
    // Reaches 8 past the 24 x 24 canvas on each side, so clipped triangles come up too.
    std::uniform_int_distribution<std::int32_t> coordinate(-8, 32);
    for (int n = 0; n < 300; ++n) {
        Tri t;
        for (Corner& c : t)
            c = {coordinate(random), coordinate(random)};
        // Starts in ascending order because next_permutation returns false after the last one;
        // from here the loop covers all six.
        std::array<int, 3> order{0, 1, 2};
        do {
            const Tri p{t[static_cast<std::size_t>(order[0])],
                        t[static_cast<std::size_t>(order[1])],
                        t[static_cast<std::size_t>(order[2])]};
            Canvas canvas(24, 24);
            Fill(p);
            // The expectation uses t, not the permuted p: the same pixels are wanted whatever the
            // order.
            ASSERT_EQ("", DifferencesFromRule(canvas, t)) << Name(p);
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

// A mesh of jittered points, each cell cut in two, reaching past the buffer
// on every side: every pixel is filled by exactly one triangle.
TEST(Triangle, SharedEdgesFillEachPixelOnce)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> jitter(-3, 3); // keeps every cell convex
    constexpr int kPoints = 7;
    constexpr std::int32_t kSize = 40;
    for (int mesh = 0; mesh < 20; ++mesh) {
        Corner grid[kPoints][kPoints];
        for (int j = 0; j < kPoints; ++j)
            for (int i = 0; i < kPoints; ++i) {
                // Border points stay put, so the mesh is exactly the square from -10 to 50 and
                // covers the 40 x 40 buffer with 10 to spare.
                const bool border = i == 0 || j == 0 || i == kPoints - 1 || j == kPoints - 1;
                grid[j][i] = {-10 + 10 * i + (border ? 0 : jitter(random)),
                              -10 + 10 * j + (border ? 0 : jitter(random))};
            }
        std::vector<int> count(kSize * kSize, 0);
        const auto add = [&](const Tri& t) {
            // A fresh canvas for each triangle makes a pixel filled twice count as 2; on a shared
            // canvas the second fill would hide the overlap.
            Canvas canvas(kSize, kSize);
            Fill(t);
            for (std::int32_t y = 0; y < kSize; ++y)
                for (std::int32_t x = 0; x < kSize; ++x)
                    count[static_cast<std::size_t>(y * kSize + x)] += canvas.Inked(x, y) ? 1 : 0;
        };
        for (int j = 0; j + 1 < kPoints; ++j)
            for (int i = 0; i + 1 < kPoints; ++i) {
                const bool flip = (i + j + mesh) % 2 == 0; // both diagonals
                const Corner a = grid[j][i], b = grid[j][i + 1];
                const Corner c = grid[j + 1][i + 1], d = grid[j + 1][i];
                if (flip) {
                    add({a, b, c});
                    add({a, c, d});
                } else {
                    add({a, b, d});
                    add({b, c, d});
                }
            }
        for (std::int32_t y = 0; y < kSize; ++y)
            for (std::int32_t x = 0; x < kSize; ++x)
                ASSERT_EQ(1, count[static_cast<std::size_t>(y * kSize + x)])
                    << "mesh " << mesh << " pixel (" << x << ", " << y << ")";
    }
}

// A rectangle's two halves are the rectangle FillRect fills.
TEST(Triangle, TwoHalvesMakeFillRect)
{
    struct Box {
        std::int32_t x0, y0, x1, y1;
    };
    const Box boxes[] = {{0, 0, 4, 4}, {1, 2, 9, 5}, {-3, -2, 5, 11}, {2, 1, 3, 9}, {0, 3, 12, 4}};
    for (const Box& b : boxes) {
        Canvas rect(12, 12);
        FillRect(b.x0, b.y0, b.x1, b.y1, kInk);
        const Art want = rect.Picture();
        // Cuts the box along one diagonal, then the other. Both halves share a canvas, so an
        // overlap wouldn't show here; the mesh test counts those.
        for (bool other : {false, true}) {
            Canvas halves(12, 12);
            if (other) {
                FillTriangle(b.x0, b.y1, b.x0, b.y0, b.x1, b.y0, kInk);
                FillTriangle(b.x1, b.y1, b.x0, b.y1, b.x1, b.y0, kInk);
            } else {
                FillTriangle(b.x0, b.y0, b.x1, b.y0, b.x1, b.y1, kInk);
                FillTriangle(b.x0, b.y0, b.x1, b.y1, b.x0, b.y1, kInk);
            }
            EXPECT_EQ(Show(want), Show(halves.Picture()))
                << b.x0 << ", " << b.y0 << ", " << b.x1 << ", " << b.y1;
        }
    }
}

// A small window onto larger triangles holds exactly their part in it.
TEST(Triangle, ClippedIsTheUnclippedPart)
{
    std::mt19937 random(99);
    std::uniform_int_distribution<std::int32_t> coordinate(-60, 70);
    constexpr std::int32_t kBig = 200;
    // Moves coordinates of -60 to 70 to 20 to 150, so the whole triangle fits in the big canvas. A
    // shift by whole pixels leaves the fill rule's choice unchanged.
    constexpr std::int32_t kOffset = 80;
    for (int n = 0; n < 100; ++n) {
        Tri t;
        for (Corner& c : t)
            c = {coordinate(random), coordinate(random)};
        std::vector<bool> full(kBig * kBig);
        {
            Canvas big(kBig, kBig);
            Fill({{{t[0].x + kOffset, t[0].y + kOffset},
                   {t[1].x + kOffset, t[1].y + kOffset},
                   {t[2].x + kOffset, t[2].y + kOffset}}});
            for (std::int32_t y = 0; y < kBig; ++y)
                for (std::int32_t x = 0; x < kBig; ++x)
                    full[static_cast<std::size_t>(y * kBig + x)] = big.Inked(x, y);
        }
        Canvas window(16, 12);
        Fill(t);
        ASSERT_EQ("", window.Buffer().Differences([&](std::int32_t x, std::int32_t y) {
            // The window's pixel (0, 0) is (80, 80) in the big picture.
            return full[static_cast<std::size_t>((y + kOffset) * kBig + x + kOffset)]
                       ? kInk.Packed()
                       : drawtest::kBackground;
        })) << Name(t);
    }
}

TEST(Triangle, ExtremeCornersFollowTheRule)
{
    // Sides up to 2^32 - 1 long, whose differences don't fit in 32 bits, seen through a small
    // buffer near the origin.
    const Tri cases[] = {
        {{{kMin, kMin}, {kMax, kMin}, {kMax, kMax}}}, // x >= y: the diagonal is a left edge
        {{{kMin, kMin}, {kMax, kMax}, {kMin, kMax}}}, // x < y
        {{{kMin, kMin}, {kMax, kMin}, {kMin, kMax}}}, // misses the buffer by half a pixel
        {{{kMin, kMax}, {kMax, kMax}, {0, kMin}}},
        {{{kMax, 3}, {kMin, 4}, {kMin, 14}}},
        {{{kMin, 0}, {kMax, 16}, {kMin, 16}}},
        {{{5, kMin}, {6, kMax}, {11, kMax}}},
        {{{kMin, kMin}, {kMin + 1, kMax}, {kMax, kMax - 1}}},
        {{{kMax, kMax}, {kMax - 1, kMax}, {kMax, kMax - 1}}},
        {{{3, 3}, {kMax, 9}, {kMin, 12}}},
    };
    for (const Tri& t : cases) {
        Canvas canvas(16, 16);
        Fill(t);
        EXPECT_EQ("", DifferencesFromRule(canvas, t)) << Name(t);
    }
    // Checks the first case once more by a plain formula, without Covers: the diagonal's own
    // pixels, such as (5, 5), are in.
    Canvas canvas(16, 16);
    Fill(cases[0]);
    for (std::int32_t y = 0; y < 16; ++y)
        for (std::int32_t x = 0; x < 16; ++x)
            EXPECT_EQ(x >= y, canvas.Inked(x, y)) << x << ", " << y;
}

TEST(Triangle, OutlineIsItsThreeLines)
{
    const Tri cases[] = {{{{1, 1}, {9, 3}, {4, 8}}},
                         {{{-5, 2}, {12, -4}, {6, 14}}},
                         {{{2, 2}, {2, 2}, {7, 5}}},
                         {{{3, 3}, {3, 3}, {3, 3}}}};
    for (const Tri& t : cases) {
        Canvas canvas(10, 10);
        DrawTriangle(t[0].x, t[0].y, t[1].x, t[1].y, t[2].x, t[2].y, kInk);
        std::vector<bool> want(100);
        for (int e = 0; e < 3; ++e) {
            const Corner a = t[static_cast<std::size_t>(e)];
            const Corner b = t[static_cast<std::size_t>((e + 1) % 3)];
            // Here a point names a pixel, not a grid corner. The reference line is unclipped, so
            // points off the canvas are dropped before they index want; pixels shared by two sides
            // are simply marked twice.
            for (const auto& p : testsupport::ReferenceLine(a.x, a.y, b.x, b.y))
                if (p.first >= 0 && p.first < 10 && p.second >= 0 && p.second < 10)
                    want[static_cast<std::size_t>(p.second * 10 + p.first)] = true;
        }
        EXPECT_EQ("", canvas.Buffer().Differences([&](std::int32_t x, std::int32_t y) {
            return want[static_cast<std::size_t>(y * 10 + x)] ? kInk.Packed()
                                                              : drawtest::kBackground;
        })) << Name(t);
    }
}

TEST(Triangle, IntoAnImageAsOntoTheScreen)
{
    // Sticks out on the left, right and bottom of the 13 x 11 target, so both ways of drawing have
    // to clip.
    const Tri t{{{-3, 2}, {14, 0}, {5, 12}}};
    for (bool fill : {false, true}) {
        Canvas canvas(13, 11);
        CImage image(13, 11, CColor(drawtest::kBackground));
        if (fill) {
            Fill(t);
            FillTriangle(image, t[0].x, t[0].y, t[1].x, t[1].y, t[2].x, t[2].y, kInk);
        } else {
            DrawTriangle(t[0].x, t[0].y, t[1].x, t[1].y, t[2].x, t[2].y, kInk);
            DrawTriangle(image, t[0].x, t[0].y, t[1].x, t[1].y, t[2].x, t[2].y, kInk);
        }
        EXPECT_EQ(Show(canvas.Picture()), Show(drawtest::ImageArt(image)));
    }
}

TEST(Triangle, NoBufferDrawsNothing)
{
    // A null buffer with a size that isn't zero: the size alone gives no reason to stop. There is
    // nothing to compare, so the test passes by returning.
    g_screen.pixels = nullptr;
    g_screen.width = 16;
    g_screen.height = 16;
    FillTriangle(0, 0, 10, 0, 0, 10, kInk); // would crash on a null buffer
    g_screen.width = 0;
    g_screen.height = 0;
    CImage empty;
    FillTriangle(empty, 0, 0, 10, 0, 0, 10, kInk);
    DrawTriangle(empty, 0, 0, 10, 0, 0, 10, kInk);
}

} // namespace
