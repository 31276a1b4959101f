// Guards draw/raster_line_slices.cpp (DrawLine's slices) and the spans of
// draw/raster.cpp: DrawRect, FillRect and DrawLine store whole rows,
// columns and slices of a line instead of one pixel per visit of the walks in
// tests/kit/raster_walks.h. Whatever shape and buffer, the frame buffer they leave must
// be word for word the one that storing each pixel the walk visits leaves,
// and nothing outside the buffer may change. The slices are also held to the
// walk on their own, for lines of every length, short ones included, that
// DrawLine itself walks pixel by pixel.

#include "draw/raster_line_slices.h"
#include "draw/surface.h"
#include "tests/kit/ends.h"
#include "tests/kit/guarded.h"
#include "tests/kit/raster_shapes.h"
#include <glowfield/raster.h>

#include <glowfield/screen.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::kMax;
using testsupport::kMin;

using raster_test::Draw;
using raster_test::kShapes;
using raster_test::Name;
using raster_test::Shape;

// What every pixel holds before the first shape.
constexpr std::uint32_t kBackground = 0x5A3C1E0Fu;

// DrawLine's slices alone, whatever the line's length; nothing for a line
// with no sloped step inside the buffer, which DrawLine never gives them.
void DrawSlices(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, CColor colour)
{
    const raster::Line line = raster::ClipLine(x0, y0, x1, y1, draw::ScreenSurface());
    if (line.B > 0 && line.steps.first <= line.steps.last)
        raster::StoreLineSlices(line, draw::ScreenSurface(), colour.Packed());
}

// The drawing beside the walk (DrawnAndWalked), shape after shape.
class Pair {
public:
    Pair(std::int32_t width, std::int32_t height) : buffers_(width, height, kBackground) {}

    // "" when the drawing left the same buffer as the walk. `slices` draws
    // a line with the slices alone instead of DrawLine.
    std::string Check(Shape shape, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                      std::int32_t y1, bool slices = false)
    {
        const std::int32_t width = buffers_.Width();
        const std::int32_t height = buffers_.Height();
        const CColor colour = buffers_.NextColour();
        if (slices)
            DrawSlices(x0, y0, x1, y1, colour);
        else
            Draw(shape, x0, y0, x1, y1, colour);
        if (!slices ||
            raster::ClipLine(x0, y0, x1, y1, draw::Whole(nullptr, width, height)).B > 0) {
            const std::uint32_t word = testsupport::MemoryWord(colour);
            raster_test::WalkShape(
                shape, x0, y0, x1, y1, width, height,
                [&](std::int32_t x, std::int32_t y) { buffers_.Walk(x, y, word); });
        }
        const std::string differences = buffers_.Differences();
        if (differences.empty())
            return "";
        std::ostringstream out;
        out << (slices ? "slices of " : "") << Name(shape) << '(' << x0 << ", " << y0 << ", " << x1
            << ", " << y1 << ") in " << width << " x " << height << ": " << differences;
        return out.str();
    }

    // Check, counting the shapes that differ and reporting the first ten.
    void Expect(Shape shape, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
    {
        Count(Check(shape, x0, y0, x1, y1));
    }
    void ExpectSlices(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
    {
        Count(Check(Shape::kLine, x0, y0, x1, y1, true));
    }
    int Failures() const { return failures_; }

private:
    void Count(const std::string& wrong)
    {
        if (!wrong.empty() && failures_++ < 10)
            ADD_FAILURE() << wrong;
    }

    testsupport::DrawnAndWalked buffers_;
    int failures_ = 0;
};

// Every coordinate from `low` to `high`, and the extremes of the range and
// their neighbours that the tables of raster_test.cpp use.
std::vector<std::int32_t> Coordinates(std::int32_t low, std::int32_t high)
{
    std::vector<std::int32_t> out = {kMin,     kMin + 1, kMin + 5, kMin + 7, kMin + 10,
                                     -1234567, kMax - 9, kMax - 3, kMax - 1, kMax};
    for (std::int32_t v = low; v <= high; ++v)
        out.push_back(v);
    return out;
}

// Every shape whose four numbers come from the coordinates: the documented
// cases (a 9 x 7 buffer, corners 0 to 6), the clipping grids (7 x 5, from six
// outside each edge) and the extreme lines and rectangles of raster_test.cpp
// are all among them.
TEST(RasterSpans, EveryShapeOfTheTablesStoresWhatTheWalkStores)
{
    struct Grid {
        std::int32_t width, height, low, high;
    };
    for (const Grid grid : {Grid{9, 7, -3, 12}, Grid{7, 5, -6, 12}}) {
        Pair pair(grid.width, grid.height);
        const std::vector<std::int32_t> v = Coordinates(grid.low, grid.high);
        for (Shape shape : kShapes)
            for (std::int32_t x0 : v)
                for (std::int32_t y0 : v)
                    for (std::int32_t x1 : v)
                        for (std::int32_t y1 : v) {
                            pair.Expect(shape, x0, y0, x1, y1);
                            if (shape == Shape::kLine)
                                pair.ExpectSlices(x0, y0, x1, y1);
                        }
        EXPECT_EQ(pair.Failures(), 0) << grid.width << " x " << grid.height;
    }
}

struct Size {
    std::int32_t width, height;
};

std::ostream& operator<<(std::ostream& os, const Size& s)
{
    return os << s.width << " x " << s.height;
}

// Odd sizes, single rows and columns, rows shorter than a vector store, and
// buffers large enough for long lines of many slices.
const Size kSizes[] = {{1, 1},    {1, 9},    {9, 1},     {3, 2},   {17, 9},
                       {31, 129}, {129, 31}, {257, 131}, {601, 7}, {13, 601}};

class RandomShapes : public ::testing::TestWithParam<Size> {};

TEST_P(RandomShapes, StoreWhatTheWalkStores)
{
    const Size size = GetParam();
    Pair pair(size.width, size.height);
    std::mt19937 gen(static_cast<std::uint32_t>(size.width * 7919 + size.height));
    const std::int32_t span = std::max(size.width, size.height);
    // Inside the buffer; around it, crossing the edges; and anywhere in the
    // coordinate range, so that long clipped lines start far outside.
    std::uniform_int_distribution<std::int32_t> inside(0, span - 1);
    std::uniform_int_distribution<std::int32_t> around(-span, 2 * span);
    std::uniform_int_distribution<std::int32_t> anywhere(kMin, kMax);
    std::uniform_int_distribution<int> pick(0, 9);
    auto coordinate = [&](int kind) {
        return kind < 4 ? inside(gen) : kind < 9 ? around(gen) : anywhere(gen);
    };
    for (int i = 0; i < 4000; ++i) {
        const Shape shape = kShapes[i % 3];
        const int kind = pick(gen);
        const std::int32_t x0 = coordinate(kind);
        const std::int32_t y0 = coordinate(kind);
        // Some lines straight or diagonal, the others at any slope.
        const int form = pick(gen);
        std::int32_t x1 = coordinate(pick(gen));
        std::int32_t y1 = coordinate(pick(gen));
        if (form == 0)
            y1 = y0;
        else if (form == 1)
            x1 = x0;
        else if (form == 2 && x0 > kMin / 2 && x0 < kMax / 2 && y0 > kMin / 2 && y0 < kMax / 2)
            y1 = y0 + (x1 / 2 - x0 / 2);
        pair.Expect(shape, x0, y0, x1, y1);
        if (shape == Shape::kLine)
            pair.ExpectSlices(x0, y0, x1, y1);
    }
    EXPECT_EQ(pair.Failures(), 0) << size;
}

INSTANTIATE_TEST_SUITE_P(RasterSpans, RandomShapes, ::testing::ValuesIn(kSizes));

// Lines in a large odd buffer, of every length up to 80, straight, diagonal
// and in every direction, drawn by DrawLine and by the slices alone, at
// slopes that give slices of every length the stores unroll and beyond,
// either side of half a diagonal (where the slices turn from rows or columns
// to diagonals), and slopes such as 1:3 and 2:3 whose slices are all of one
// length.
TEST(RasterSpans, LinesOfEverySliceLength)
{
    Pair pair(251, 199);
    for (std::int32_t length = 1; length <= 80; ++length)
        for (std::int32_t minor : {0, 1, 2, length / 16, length / 9, length / 8, length / 4,
                                   length / 3, length / 2, length / 2 + 1, (length + 1) / 2,
                                   2 * length / 3, 3 * length / 4, length - 2, length - 1, length})
            for (int direction = 0; direction < 8; ++direction) {
                const std::int32_t sa = direction & 1 ? -1 : 1;
                const std::int32_t sb = direction & 2 ? -1 : 1;
                const bool steep = direction & 4;
                const std::int32_t da = sa * length;
                const std::int32_t db = sb * minor;
                const std::int32_t x0 = 120;
                const std::int32_t y0 = 100;
                const std::int32_t x1 = x0 + (steep ? db : da);
                const std::int32_t y1 = y0 + (steep ? da : db);
                pair.Expect(Shape::kLine, x0, y0, x1, y1);
                pair.ExpectSlices(x0, y0, x1, y1);
                // The same line reaching in from far outside.
                const std::int32_t far0 = x1 - 40 * (x1 - x0);
                const std::int32_t far1 = y1 - 40 * (y1 - y0);
                pair.Expect(Shape::kLine, far0, far1, x1, y1);
                pair.ExpectSlices(far0, far1, x1, y1);
            }
    EXPECT_EQ(pair.Failures(), 0);
}

} // namespace
