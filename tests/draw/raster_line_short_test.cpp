// Guards draw/raster_line_short.h, DrawLine's way round the clipping for
// short lines inside the buffer: its table of short lines must be the walk of
// tests/kit/raster_walks.h step for step, and DrawLine, wherever a line lies,
// must leave the buffer word for word as storing each pixel the walk visits
// leaves it.

#include "draw/raster_line_short.h"
#include "draw/raster_line_slices.h"
#include "tests/kit/ends.h"
#include "tests/kit/guarded.h"
#include "tests/kit/raster_walks.h"
#include <glowfield/raster.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::kMax;
using testsupport::kMin;
constexpr std::uint32_t kBackground = 0x5A3C1E0Fu;
constexpr std::int32_t kReach = raster::kShortLineReach;

using Pixels = std::vector<std::pair<std::int32_t, std::int32_t>>;

// The pixels the walk visits, in its order.
Pixels Walked(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
              std::int32_t width, std::int32_t height)
{
    Pixels out;
    raster::WalkLine(x0, y0, x1, y1, width, height,
                     [&out](std::int32_t x, std::int32_t y) { out.emplace_back(x, y); });
    return out;
}

// What the table says the line from (0, 0) to (dx, dy) stores, in order.
Pixels FromTable(std::int32_t dx, std::int32_t dy)
{
    const raster::ShortLineSteps& s = raster::kShortLines[raster::ShortLineIndex(dx, dy)];
    Pixels out;
    std::int32_t x = 0;
    std::int32_t y = 0;
    for (int i = 0; i < s.count; ++i) {
        out.emplace_back(x, y);
        const bool diagonal = (s.diagonals >> i & 1u) != 0;
        x += s.alongX + (diagonal ? s.acrossX : 0);
        y += s.alongY + (diagonal ? s.acrossY : 0);
    }
    return out;
}

TEST(RasterLineShort, TheTableIsTheWalkForEveryShortLine)
{
    for (std::int32_t dy = -kReach; dy <= kReach; ++dy)
        for (std::int32_t dx = -kReach; dx <= kReach; ++dx) {
            // Walked from the middle of a buffer that holds all of it.
            Pixels walked =
                Walked(kReach, kReach, kReach + dx, kReach + dy, 2 * kReach + 1, 2 * kReach + 1);
            for (auto& p : walked)
                p = {p.first - kReach, p.second - kReach};
            EXPECT_EQ(FromTable(dx, dy), walked) << "(0, 0) to (" << dx << ", " << dy << ")";
        }
    EXPECT_TRUE(FromTable(0, 0).empty());
}

// DrawLine beside the walk (DrawnAndWalked), line after line.
class Pair {
public:
    Pair(std::int32_t width, std::int32_t height) : buffers_(width, height, kBackground) {}

    void Expect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
    {
        const CColor colour = buffers_.NextColour();
        DrawLine(x0, y0, x1, y1, colour);
        const std::uint32_t word = testsupport::MemoryWord(colour);
        raster::WalkLine(x0, y0, x1, y1, buffers_.Width(), buffers_.Height(),
                         [&](std::int32_t x, std::int32_t y) { buffers_.Walk(x, y, word); });
        const std::string differences = buffers_.Differences();
        if (!differences.empty() && failures_++ < 10)
            ADD_FAILURE() << "DrawLine(" << x0 << ", " << y0 << ", " << x1 << ", " << y1 << ") in "
                          << buffers_.Width() << " x " << buffers_.Height() << ": " << differences;
    }

    // The line from (x0, y0) by (dx, dy), with the box around it placed at
    // each corner of the buffer, in the middle of each edge and in the
    // middle; then each corner's box one pixel further out on either axis
    // and both, so that an end lies just outside.
    void ExpectEverywhere(std::int32_t dx, std::int32_t dy)
    {
        const std::int32_t boxW = std::abs(dx) + 1;
        const std::int32_t boxH = std::abs(dy) + 1;
        const std::int32_t width = buffers_.Width();
        const std::int32_t height = buffers_.Height();
        const std::int32_t lefts[] = {0, (width - boxW) / 2, width - boxW};
        const std::int32_t tops[] = {0, (height - boxH) / 2, height - boxH};
        for (std::int32_t left : lefts)
            for (std::int32_t top : tops)
                ExpectBox(left, top, dx, dy);
        for (std::int32_t left : {lefts[0], lefts[2]})
            for (std::int32_t top : {tops[0], tops[2]}) {
                const std::int32_t outX = left == 0 ? -1 : 1;
                const std::int32_t outY = top == 0 ? -1 : 1;
                ExpectBox(left + outX, top, dx, dy);
                ExpectBox(left, top + outY, dx, dy);
                ExpectBox(left + outX, top + outY, dx, dy);
            }
    }

    int Failures() const { return failures_; }

private:
    void ExpectBox(std::int32_t left, std::int32_t top, std::int32_t dx, std::int32_t dy)
    {
        const std::int32_t x0 = dx >= 0 ? left : left - dx;
        const std::int32_t y0 = dy >= 0 ? top : top - dy;
        Expect(x0, y0, x0 + dx, y0 + dy);
    }

    testsupport::DrawnAndWalked buffers_;
    int failures_ = 0;
};

struct Size {
    std::int32_t width, height;
};

// Every short line, zero length included, at every corner and edge of
// buffers as small as one pixel and as wide as the lines, and just past them.
TEST(RasterLineShort, EveryShortLineEverywhereStoresWhatTheWalkStores)
{
    for (const Size size : {Size{1, 1}, Size{1, 12}, Size{12, 1}, Size{9, 9}, Size{23, 19}}) {
        Pair pair(size.width, size.height);
        for (std::int32_t dy = -kReach - 1; dy <= kReach + 1; ++dy)
            for (std::int32_t dx = -kReach - 1; dx <= kReach + 1; ++dx)
                pair.ExpectEverywhere(dx, dy);
        EXPECT_EQ(pair.Failures(), 0) << size.width << " x " << size.height;
    }
}

// The lines just longer than the table's, walked, up to and past the length
// from which DrawLine takes the slices, at the corners and edges of a buffer
// that holds them and just past it.
TEST(RasterLineShort, LongerLinesInsideStoreWhatTheWalkStores)
{
    const std::int32_t most = static_cast<std::int32_t>(raster::kSlicesFromPixels) + 2;
    Pair pair(most + 5, most + 2);
    for (std::int32_t dy = -most; dy <= most; ++dy)
        for (std::int32_t dx = -most; dx <= most; ++dx)
            if (std::max(std::abs(dx), std::abs(dy)) > kReach)
                pair.ExpectEverywhere(dx, dy);
    EXPECT_EQ(pair.Failures(), 0);
}

// Ends near the extremes of int32_t, where a difference of two coordinates
// overflows 32 bits: short lines far outside, and lines that cross the
// buffer from there.
TEST(RasterLineShort, LinesThroughTheExtremesStoreWhatTheWalkStores)
{
    Pair pair(23, 19);
    const std::int32_t far[] = {kMin, kMin + 1, kMin + 8, -9, -1, 0, 5, 18, 22, 23, kMax - 8, kMax};
    for (std::int32_t x0 : far)
        for (std::int32_t y0 : far)
            for (std::int32_t x1 : far)
                for (std::int32_t y1 : far)
                    pair.Expect(x0, y0, x1, y1);
    for (std::int32_t d = -kReach; d <= kReach; ++d) {
        pair.Expect(kMax, kMax, kMax + std::min(d, 0), kMax - 3);
        pair.Expect(kMin, 4, kMin - std::min(d, 0), 4 + d);
        pair.Expect(3, kMin - std::min(d, 0), 3 + d, kMin);
        pair.Expect(kMax - std::max(d, 0), 7, kMax, 7 + d);
    }
    EXPECT_EQ(pair.Failures(), 0);
}

// The fast path on a surface of its own, not g_screen's: DrawLine takes it
// for a line only when both ends lie inside and the table holds it, and it
// then stores what the walk stores; any other line is left to the walk or
// the clipping.
TEST(RasterLineShort, TakesOnlyShortLinesInsideTheSurfaceItIsGiven)
{
    const std::int32_t width = 90;
    const std::int32_t height = 80;
    testsupport::GuardedBuffer buffer(width, height, kBackground);
    const draw::Surface target = draw::Whole(buffer.Frame(), width, height);
    const std::uint32_t word = 0x11223344u;
    struct Case {
        std::int32_t x0, y0, x1, y1;
        bool taken;
    };
    const Case cases[] = {
        {40, 40, 40, 40, true},  // two equal points: nothing to store
        {0, 0, 8, 8, true},      // short, corner to inside
        {89, 79, 81, 71, true},  // short, from the far corner
        {40, 40, 48, 32, true},  // short, up and right
        {40, 40, 32, 48, true},  // short, down and left
        {40, 40, 49, 44, false}, // one step too far apart across
        {40, 40, 37, 31, false}, // likewise down
        {0, 5, 60, 5, false},    // straight and longer: stored as a run
        {5, 0, 5, 60, false},    // likewise a column
        {-1, 5, 3, 7, false},    // one end just outside each edge
        {5, -1, 7, 3, false},
        {89, 5, 90, 7, false},
        {5, 79, 7, 80, false},
        {kMin, kMin, kMin + 3, kMin + 2, false},
        {kMax - 2, 3, kMax, 5, false},
    };
    for (const Case& c : cases) {
        buffer.Fill(kBackground);
        const bool taken = raster::EndsInside(target, c.x0, c.y0, c.x1, c.y1) &&
                           raster::InShortLineTable(c.x1 - c.x0, c.y1 - c.y0);
        EXPECT_EQ(taken, c.taken) << c.x0 << ", " << c.y0 << " to " << c.x1 << ", " << c.y1;
        if (taken)
            raster::StoreShortLine(target, c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0, word);
        std::vector<std::uint32_t> want(static_cast<std::size_t>(width * height), kBackground);
        if (c.taken)
            raster::WalkLine(c.x0, c.y0, c.x1, c.y1, width, height,
                             [&](std::int32_t x, std::int32_t y) {
                                 want[static_cast<std::size_t>(x + y * width)] = word;
                             });
        EXPECT_EQ(buffer.Differences([&](std::int32_t x, std::int32_t y) {
            return want[static_cast<std::size_t>(x + y * width)];
        }),
                  "")
            << c.x0 << ", " << c.y0 << " to " << c.x1 << ", " << c.y1;
    }
}

// A surface with no pixels, one side zero or below, or cut to an empty or
// inverted clip, takes no line.
TEST(RasterLineShort, TakesNoLineIntoASurfaceWithoutPixels)
{
    testsupport::GuardedBuffer buffer(0, 0, kBackground);
    for (const Size size : {Size{0, 5}, Size{5, 0}, Size{0, 0}, Size{-3, 5}, Size{5, -3},
                            Size{4, kMin}, Size{kMin, 4}}) {
        const draw::Surface target = draw::Whole(buffer.Frame(), size.width, size.height);
        for (const std::int32_t far : {0, 1, 3})
            EXPECT_FALSE(raster::EndsInside(target, 0, 0, far, 2))
                << size.width << " x " << size.height;
    }
    testsupport::GuardedBuffer pixels(8, 8, kBackground);
    const draw::Surface whole = draw::Whole(pixels.Frame(), 8, 8);
    for (const CClip clip : {CClip{3, 0, 3, 8}, CClip{0, 3, 8, 3}, CClip{6, 0, 2, 8},
                             CClip{0, 6, 8, 2}, CClip{kMax, kMax, kMin, kMin}}) {
        const draw::Surface target = draw::Clipped(whole, clip);
        for (const std::int32_t x : {0, 2, 3, 5, 7})
            EXPECT_FALSE(raster::EndsInside(target, x, 2, x, 4))
                << clip.x0 << ", " << clip.y0 << ", " << clip.x1 << ", " << clip.y1;
    }
}

} // namespace
