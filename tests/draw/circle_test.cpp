#include <glowfield/circle.h>

#include "tests/draw/draw_support.h"
#include <glowfield/image.h>
#include <glowfield/screen.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace drawtest;

using Offset = std::pair<std::int64_t, std::int64_t>;

// The circle's rule written out apart from the drawing: the disc by its
// inequality, the outline by the two ends of columns and rows it names.
bool InDisc(std::int64_t dx, std::int64_t dy, std::int64_t r)
{
    // Far outside first, so that the squares below cannot overflow.
    if (r < 0 || std::llabs(dx) > r || std::llabs(dy) > r)
        return false;
    return dx * dx + dy * dy <= r * r + r;
}

bool OnOutline(std::int64_t dx, std::int64_t dy, std::int64_t r)
{
    const std::int64_t ax = std::llabs(dx);
    const std::int64_t ay = std::llabs(dy);
    if (!InDisc(ax, ay, r))
        return false;
    return (ax <= ay && !InDisc(ax, ay + 1, r)) || (ay <= ax && !InDisc(ax + 1, ay, r));
}

// The midpoint walk over one eighth and its seven mirror images, as the
// header tells it: a second, independent account of the outline.
std::set<Offset> OctantWalk(std::int64_t r)
{
    std::set<Offset> out;
    if (r < 0)
        return out;
    std::int64_t y = r;
    for (std::int64_t x = 0;; ++x) {
        while (y >= x && !InDisc(x, y, r))
            --y;
        if (x > y)
            break;
        for (const Offset& o : {Offset{x, y}, Offset{y, x}})
            for (int sx : {-1, 1})
                for (int sy : {-1, 1})
                    out.insert({sx * o.first, sy * o.second});
    }
    return out;
}

void Circle(bool fill, std::int32_t cx, std::int32_t cy, std::int32_t r)
{
    if (fill)
        FillCircle(cx, cy, r, kInk);
    else
        DrawCircle(cx, cy, r, kInk);
}

TEST(Circle, PicturesAgainstLiteralArt)
{
    struct Case {
        bool fill;
        std::int32_t r;
        Art art; // centred in a picture 2r + 3 wide
    };
    const Case cases[] = {
        {false, 0, {"...", ".#.", "..."}},
        {true, 0, {"...", ".#.", "..."}},
        {false, 1, {".....", ".###.", ".#.#.", ".###.", "....."}},
        {true, 1, {".....", ".###.", ".###.", ".###.", "....."}},
        {false, 2, {".......", "..###..", ".#...#.", ".#...#.", ".#...#.", "..###..", "......."}},
        {true, 2, {".......", "..###..", ".#####.", ".#####.", ".#####.", "..###..", "......."}},
        {false,
         3,
         {".........", "...###...", "..#...#..", ".#.....#.", ".#.....#.", ".#.....#.", "..#...#..",
          "...###...", "........."}},
        {true,
         3,
         {".........", "...###...", "..#####..", ".#######.", ".#######.", ".#######.", "..#####..",
          "...###...", "........."}},
        {false,
         5,
         {".............", "....#####....", "...#.....#...", "..#.......#..", ".#.........#.",
          ".#.........#.", ".#.........#.", ".#.........#.", ".#.........#.", "..#.......#..",
          "...#.....#...", "....#####....", "............."}},
    };
    for (const Case& c : cases) {
        const std::int32_t size = 2 * c.r + 3;
        Canvas canvas(size, size);
        Circle(c.fill, c.r + 1, c.r + 1, c.r);
        EXPECT_EQ(Show(c.art), Show(canvas.Picture()))
            << (c.fill ? "fill" : "outline") << " r " << c.r;
    }
}

TEST(Circle, NegativeRadiusDrawsNothing)
{
    for (std::int32_t r : {-1, -5, kMin}) {
        Canvas canvas(9, 9);
        DrawCircle(4, 4, r, kInk);
        FillCircle(4, 4, r, kInk);
        EXPECT_EQ(Show(Art(9, ".........")), Show(canvas.Picture())) << "r " << r;
    }
}

// Every radius up to 40, and a few larger: the outline is the rule's, is the octant walk's,
// is the same under the eight mirrorings, has no gap, and the fill is the
// disc, holds the outline and runs from one side of the outline to the other
// on every row.
TEST(Circle, EveryRadiusFollowsTheRule)
{
    std::vector<std::int32_t> radii;
    for (std::int32_t r = 0; r <= 40; ++r)
        radii.push_back(r);
    for (std::int32_t r : {63, 64, 100})
        radii.push_back(r);
    for (std::int32_t r : radii) {
        const std::int32_t size = 2 * r + 5;
        const std::int32_t c = r + 2;
        Canvas outline(size, size);
        DrawCircle(c, c, r, kInk);
        std::set<Offset> drawn;
        for (std::int32_t y = 0; y < size; ++y)
            for (std::int32_t x = 0; x < size; ++x) {
                const std::int64_t dx = x - c;
                const std::int64_t dy = y - c;
                ASSERT_EQ(OnOutline(dx, dy, r), outline.Inked(x, y))
                    << "r " << r << " at (" << dx << ", " << dy << ")";
                if (outline.Inked(x, y))
                    drawn.insert({dx, dy});
            }
        ASSERT_EQ(OctantWalk(r), drawn) << "r " << r;
        for (const Offset& o : drawn) {
            const std::int64_t x = o.first;
            const std::int64_t y = o.second;
            for (const Offset& m : {Offset{-x, y}, Offset{x, -y}, Offset{y, x}, Offset{-y, -x}})
                ASSERT_TRUE(drawn.count(m))
                    << "r " << r << ": mirror of (" << x << ", " << y << ") missing";
            // No gap: two neighbours on the outline (one for the centre pixel).
            int neighbours = 0;
            for (std::int64_t ny = -1; ny <= 1; ++ny)
                for (std::int64_t nx = -1; nx <= 1; ++nx)
                    neighbours += (nx != 0 || ny != 0) && drawn.count({x + nx, y + ny}) ? 1 : 0;
            ASSERT_GE(neighbours, r == 0 ? 0 : 2) << "r " << r << " at (" << x << ", " << y << ")";
        }

        Canvas fill(size, size);
        FillCircle(c, c, r, kInk);
        for (std::int32_t y = 0; y < size; ++y) {
            std::int32_t first = size;
            std::int32_t last = -1;
            for (std::int32_t x = 0; x < size; ++x)
                if (outline.Inked(x, y)) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            for (std::int32_t x = 0; x < size; ++x) {
                ASSERT_EQ(InDisc(x - c, y - c, r), fill.Inked(x, y))
                    << "r " << r << " at (" << x - c << ", " << y - c << ")";
                ASSERT_EQ(x >= first && x <= last, fill.Inked(x, y))
                    << "r " << r << ": fill is not outline and inside on row " << y - c;
            }
        }
    }
}

// A window onto a larger circle holds exactly that part of it, with no store
// outside the window.
TEST(Circle, ClippedIsTheUnclippedPart)
{
    struct Case {
        std::int32_t cx, cy, r;
    };
    const Case cases[] = {{0, 0, 10}, {-5, 7, 12},  {20, -3, 15}, {8, 8, 30},
                          {3, 22, 4}, {-20, 4, 25}, {7, 7, 5}};
    constexpr std::int32_t kBig = 120;
    constexpr std::int32_t kOffset = 50; // where the window sits in the big picture
    for (bool fill : {false, true})
        for (const Case& c : cases) {
            std::vector<bool> full(kBig * kBig);
            {
                Canvas big(kBig, kBig);
                Circle(fill, c.cx + kOffset, c.cy + kOffset, c.r);
                for (std::int32_t y = 0; y < kBig; ++y)
                    for (std::int32_t x = 0; x < kBig; ++x)
                        full[static_cast<std::size_t>(y * kBig + x)] = big.Inked(x, y);
            }
            Canvas window(16, 16);
            Circle(fill, c.cx, c.cy, c.r);
            EXPECT_EQ("", window.Buffer().Differences([&](std::int32_t x, std::int32_t y) {
                return full[static_cast<std::size_t>((y + kOffset) * kBig + x + kOffset)]
                           ? kInk.Packed()
                           : drawtest::kBackground;
            })) << (fill ? "fill" : "outline")
                << " (" << c.cx << ", " << c.cy << ") r " << c.r;
        }
}

// Centres and radii at the ends of the 32-bit range: exact against the rule
// (worked out in 64 bits) and quick, whatever lies outside.
TEST(Circle, ExtremeCentresAndRadii)
{
    struct Case {
        std::int32_t cx, cy, r;
    };
    const Case cases[] = {
        {kMax, 8, kMax},
        {kMin, 8, kMax},
        {8, kMax, kMax},
        {kMin, kMin, kMax},
        {kMax, kMax, kMax},
        {8, 8, kMax},
        {kMax, kMax, 1},
        {kMin, kMin, 0},
        {-kMax / 2, 8, kMax / 2 + 3},
        {8, -1000000000, 1000000004},
        {kMax - 3, kMin + 3, kMax},
        {0, 0, 46341},
    };
    for (bool fill : {false, true})
        for (const Case& c : cases) {
            Canvas canvas(16, 16);
            Circle(fill, c.cx, c.cy, c.r);
            EXPECT_EQ("", canvas.Buffer().Differences([&](std::int32_t x, std::int32_t y) {
                const std::int64_t dx = std::int64_t{x} - c.cx;
                const std::int64_t dy = std::int64_t{y} - c.cy;
                const bool on = fill ? InDisc(dx, dy, c.r) : OnOutline(dx, dy, c.r);
                return on ? kInk.Packed() : drawtest::kBackground;
            })) << (fill ? "fill" : "outline")
                << " (" << c.cx << ", " << c.cy << ") r " << c.r;
        }
    // The outline of the largest circle through the buffer's left column is
    // that column; its disc is the whole buffer.
    Canvas canvas(16, 16);
    DrawCircle(kMax, 8, kMax, kInk);
    for (std::int32_t y = 0; y < 16; ++y)
        EXPECT_TRUE(canvas.Inked(0, y) && !canvas.Inked(1, y)) << "row " << y;
}

TEST(Circle, NoBufferDrawsNothing)
{
    g_screen.pixels = nullptr;
    g_screen.width = 16;
    g_screen.height = 16;
    DrawCircle(5, 5, 3, kInk); // would crash on a null buffer
    FillCircle(5, 5, 3, kInk);
    g_screen.width = 0;
    g_screen.height = 0;
}

TEST(Circle, IntoAnImageAsOntoTheScreen)
{
    for (bool fill : {false, true}) {
        Canvas canvas(13, 11);
        CImage image(13, 11, CColor(drawtest::kBackground));
        Circle(fill, 5, 6, 4);
        if (fill)
            FillCircle(image, 5, 6, 4, kInk);
        else
            DrawCircle(image, 5, 6, 4, kInk);
        EXPECT_EQ(Show(canvas.Picture()), Show(drawtest::ImageArt(image)));
    }
}

} // namespace
