#include <glowfield/raster.h>

#include "tests/kit/ends.h"
#include "tests/kit/guarded.h"
#include "tests/kit/raster_reference.h"
#include "tests/kit/raster_shapes.h"
#include <glowfield/screen.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace testsupport;

std::string Show(const Pixels& pixels)
{
    std::ostringstream out;
    for (const Pixel& p : pixels)
        out << '(' << p.first << ", " << p.second << ") ";
    return pixels.empty() ? "nothing" : out.str();
}

// --- What the drawing stores, in order -------------------------------------
//
// The walks of tests/kit/raster_walks.h are the definition of which pixels a shape
// covers and in what order: the order a recording visitor sees is the order
// the drawing rules store in (the drawing's faster stores are held to the
// walks in raster_spans_test.cpp). Which pixels end up holding which word is
// checked separately on a real buffer behind g_screen.

using raster_test::Draw;
using raster_test::Name;
using raster_test::Shape;

Pixels Walk(Shape shape, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
            std::int32_t width, std::int32_t height)
{
    Pixels out;
    raster_test::WalkShape(shape, x0, y0, x1, y1, width, height,
                           [&out](std::int32_t x, std::int32_t y) { out.emplace_back(x, y); });
    return out;
}

// --- References: the drawing rules written out literally, unclipped --------

Pixels InsideOnly(const Pixels& all, std::int32_t width, std::int32_t height)
{
    Pixels out;
    for (const Pixel& p : all)
        if (p.first >= 0 && p.first < width && p.second >= 0 && p.second < height)
            out.push_back(p);
    return out;
}

__extension__ typedef __int128 Wide;

// Lines too long to walk: the pixel at major step k lies
// floor(k * minor / major + 1/2) minor steps from the start, computed exactly
// for every major coordinate inside the buffer.
Pixels ClosedFormLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                      std::int32_t width, std::int32_t height)
{
    const std::int64_t dx = x1 - x0;
    const std::int64_t dy = y1 - y0;
    if (dx == 0 && dy == 0)
        return {};
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const std::int64_t a0 = xMajor ? x0 : y0;
    const std::int64_t b0 = xMajor ? y0 : x0;
    const std::int64_t da = xMajor ? dx : dy;
    const std::int64_t db = xMajor ? dy : dx;
    const std::int64_t major = da < 0 ? -da : da;
    const std::int64_t minor = db < 0 ? -db : db;
    const std::int32_t aSize = xMajor ? width : height;
    const std::int32_t bSize = xMajor ? height : width;
    // Major coordinates in stored order: away from the start point.
    Pixels out;
    for (std::int64_t i = 0; i < aSize; ++i) {
        const std::int64_t a = da > 0 ? i : aSize - 1 - i;
        const std::int64_t k = (a - a0) * Sign(da);
        if (k < 0 || k > major)
            continue;
        const Wide m = (2 * Wide{minor} * k + major) / (2 * Wide{major});
        const Wide b = Wide{b0} + Sign(db) * m;
        if (b < 0 || b >= bSize)
            continue;
        const auto bb = static_cast<std::int32_t>(b);
        const auto aa = static_cast<std::int32_t>(a);
        out.emplace_back(xMajor ? aa : bb, xMajor ? bb : aa);
    }
    return out;
}

// --- A frame buffer with guard words around it, behind g_screen -----------

constexpr std::uint32_t kSentinel = 0x5A3C1E0Fu;

using testsupport::MemoryWord;

class Canvas {
public:
    Canvas(std::int32_t width, std::int32_t height) : buffer_(width, height, kSentinel)
    {
        buffer_.AttachToScreen();
    }

    void Reset() { buffer_.Fill(kSentinel); }

    // "" when exactly `expected` holds the colour's word and every other
    // word, the guards included, still holds what it held.
    std::string Differences(const Pixels& expected, CColor colour) const
    {
        const std::set<Pixel> want(expected.begin(), expected.end());
        return buffer_.Differences([&](std::int32_t x, std::int32_t y) {
            return want.count({x, y}) ? MemoryWord(colour) : kSentinel;
        });
    }

private:
    testsupport::GuardedBuffer buffer_;
};

// Colours whose four bytes differ from each other and from the sentinel, with
// alpha at both ends of its range, so a lost or swapped byte shows.
const CColor kColours[] = {CColor(0x11, 0x22, 0x33, 0x44), CColor(0xFE, 0x01, 0x80, 0x00),
                           CColor(0x00, 0x00, 0x00, 0xFF)};

// --- The documented cases ----------------------------------------------------

struct Case {
    Shape shape;
    std::int32_t x0, y0, x1, y1;
    Pixels stored; // in order
};

std::ostream& operator<<(std::ostream& os, const Case& c)
{
    return os << Name(c.shape) << '(' << c.x0 << ", " << c.y0 << ", " << c.x1 << ", " << c.y1
              << ')';
}

const Case kCases[] = {
    // Outlines: rows first, pixel by pixel top then bottom; then the sides.
    {Shape::kOutline,
     1,
     1,
     4,
     3,
     {{1, 1}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 3}, {4, 1}, {4, 3}, {1, 2}, {4, 2}}},
    {Shape::kOutline, 1, 1, 4, 2, {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}, {4, 1}, {4, 2}}},
    {Shape::kOutline, 2, 2, 2, 2, {{2, 2}, {2, 2}}},
    {Shape::kOutline, 1, 1, 1, 4, {{1, 1}, {1, 4}, {1, 2}, {1, 2}, {1, 3}, {1, 3}}},
    {Shape::kOutline, 1, 2, 3, 2, {{1, 2}, {1, 2}, {2, 2}, {2, 2}, {3, 2}, {3, 2}}},
    {Shape::kOutline, 4, 1, 1, 4, {{4, 2}, {1, 2}, {4, 3}, {1, 3}}},
    {Shape::kOutline, 1, 3, 4, 1, {{1, 3}, {1, 1}, {2, 3}, {2, 1}, {3, 3}, {3, 1}, {4, 3}, {4, 1}}},
    {Shape::kOutline, 4, 1, 1, 2, {}},
    {Shape::kOutline, 4, 3, 1, 1, {}},
    // Fills: far corner excluded, row by row.
    {Shape::kFill, 1, 1, 4, 3, {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}},
    {Shape::kFill, 1, 1, 2, 2, {{1, 1}}},
    {Shape::kFill, 1, 1, 1, 3, {}},
    {Shape::kFill, 4, 1, 1, 3, {}},
    {Shape::kFill, 1, 3, 4, 1, {}},
    // The sample lines.
    {Shape::kLine, 0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
    {Shape::kLine, 5, 2, 0, 0, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
    {Shape::kLine, 0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
    {Shape::kLine, 0, 0, 4, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
    {Shape::kLine, 0, 4, 4, 0, {{0, 4}, {1, 3}, {2, 2}, {3, 1}, {4, 0}}},
    {Shape::kLine, 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
    {Shape::kLine, 4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
    {Shape::kLine, 0, 0, 2, 4, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
    {Shape::kLine, 0, 0, 6, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}},
    {Shape::kLine, 0, 0, 0, 3, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
    {Shape::kLine, 0, 3, 0, 0, {{0, 3}, {0, 2}, {0, 1}, {0, 0}}},
    {Shape::kLine, 0, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
    {Shape::kLine, 3, 0, 0, 0, {{3, 0}, {2, 0}, {1, 0}, {0, 0}}},
    {Shape::kLine, 3, 1, 4, 1, {{3, 1}, {4, 1}}},
    {Shape::kLine, 3, 1, 3, 1, {}},
};

// Large enough that no case above reaches an edge.
constexpr std::int32_t kCaseWidth = 9;
constexpr std::int32_t kCaseHeight = 7;

class DocumentedCase : public ::testing::TestWithParam<Case> {};

TEST_P(DocumentedCase, StoresThesePixelsInThisOrder)
{
    const Case& c = GetParam();
    EXPECT_EQ(Show(Walk(c.shape, c.x0, c.y0, c.x1, c.y1, kCaseWidth, kCaseHeight)), Show(c.stored));
}

TEST_P(DocumentedCase, StoresTheFullColourWordAndNothingElse)
{
    const Case& c = GetParam();
    Canvas canvas(kCaseWidth, kCaseHeight);
    for (CColor colour : kColours) {
        canvas.Reset();
        Draw(c.shape, c.x0, c.y0, c.x1, c.y1, colour);
        EXPECT_EQ(canvas.Differences(c.stored, colour), "")
            << "colour 0x" << std::hex << MemoryWord(colour);
    }
}

TEST_P(DocumentedCase, AgreesWithTheLiteralRule)
{
    // Guards the table itself as much as the drawing.
    const Case& c = GetParam();
    const Pixels literal = c.shape == Shape::kOutline ? ReferenceOutline(c.x0, c.y0, c.x1, c.y1)
                           : c.shape == Shape::kFill  ? ReferenceFill(c.x0, c.y0, c.x1, c.y1)
                                                      : ReferenceLine(c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(Show(literal), Show(c.stored));
}

INSTANTIATE_TEST_SUITE_P(Raster, DocumentedCase, ::testing::ValuesIn(kCases));

TEST(Raster, LineBackwardsDiffersOnlyInTheHalfWayPixels)
{
    const Pixels forward = Walk(Shape::kLine, 0, 0, 4, 2, kCaseWidth, kCaseHeight);
    Pixels backward = Walk(Shape::kLine, 4, 2, 0, 0, kCaseWidth, kCaseHeight);
    const std::set<Pixel> f(forward.begin(), forward.end());
    const std::set<Pixel> b(backward.begin(), backward.end());
    Pixels onlyForward;
    Pixels onlyBackward;
    for (const Pixel& p : f)
        if (!b.count(p))
            onlyForward.push_back(p);
    for (const Pixel& p : b)
        if (!f.count(p))
            onlyBackward.push_back(p);
    // Steps 1 and 3 of 4 sit exactly half-way; each direction rounds them
    // towards its own end point.
    EXPECT_EQ(Show(onlyForward), Show({{1, 1}, {3, 2}}));
    EXPECT_EQ(Show(onlyBackward), Show({{1, 0}, {3, 1}}));
}

TEST(Raster, StoreReplacesWhateverThePixelHeld)
{
    Canvas canvas(kCaseWidth, kCaseHeight);
    const CColor first(0x11, 0x22, 0x33, 0x44);
    const CColor second(0xFE, 0x01, 0x80, 0x00); // alpha 0 is stored, not blended
    FillRect(0, 0, kCaseWidth, kCaseHeight, first);
    DrawLine(0, 0, 5, 2, second);
    DrawRect(2, 3, 6, 5, second);
    const Pixels line = ReferenceLine(0, 0, 5, 2);
    const Pixels rect = ReferenceOutline(2, 3, 6, 5);
    for (std::int32_t y = 0; y < kCaseHeight; ++y) {
        for (std::int32_t x = 0; x < kCaseWidth; ++x) {
            const bool drawn = std::count(line.begin(), line.end(), Pixel{x, y}) ||
                               std::count(rect.begin(), rect.end(), Pixel{x, y});
            EXPECT_EQ(MemoryWord(g_screen.GetPixel(x, y)), MemoryWord(drawn ? second : first))
                << "(" << x << ", " << y << ")";
        }
    }
}

// --- Clipping ---------------------------------------------------------------

// Odd sizes, so rows and columns cannot be confused.
constexpr std::int32_t kClipWidth = 7;
constexpr std::int32_t kClipHeight = 5;

// Every outline and fill with corners from three pixels outside each edge to
// three outside the opposite one: all edges and corners crossed, shapes wholly
// outside on every side, empty and reversed ranges.
TEST(RasterClip, RectanglesKeepTheirInBufferPixelsInOrder)
{
    Canvas canvas(kClipWidth, kClipHeight);
    const CColor colour(0x11, 0x22, 0x33, 0x44);
    int failures = 0;
    for (Shape shape : {Shape::kOutline, Shape::kFill}) {
        for (std::int32_t x0 = -3; x0 <= kClipWidth + 2; ++x0)
            for (std::int32_t y0 = -3; y0 <= kClipHeight + 2; ++y0)
                for (std::int32_t x1 = -3; x1 <= kClipWidth + 2; ++x1)
                    for (std::int32_t y1 = -3; y1 <= kClipHeight + 2; ++y1) {
                        const Pixels want =
                            InsideOnly(shape == Shape::kOutline ? ReferenceOutline(x0, y0, x1, y1)
                                                                : ReferenceFill(x0, y0, x1, y1),
                                       kClipWidth, kClipHeight);
                        const Pixels got = Walk(shape, x0, y0, x1, y1, kClipWidth, kClipHeight);
                        canvas.Reset();
                        Draw(shape, x0, y0, x1, y1, colour);
                        const std::string stored = canvas.Differences(want, colour);
                        if ((got != want || !stored.empty()) && failures++ < 10) {
                            ADD_FAILURE() << Name(shape) << '(' << x0 << ", " << y0 << ", " << x1
                                          << ", " << y1 << "): walked " << Show(got) << "expected "
                                          << Show(want) << stored;
                        }
                    }
    }
    EXPECT_EQ(failures, 0);
}

// Every line between two points of a grid reaching six pixels past each edge.
TEST(RasterClip, LinesKeepTheirInBufferPixelsInOrder)
{
    Canvas canvas(kClipWidth, kClipHeight);
    const CColor colour(0xFE, 0x01, 0x80, 0x00);
    Pixels points;
    for (std::int32_t x = -6; x < kClipWidth + 6; ++x)
        for (std::int32_t y = -6; y < kClipHeight + 6; ++y)
            points.emplace_back(x, y);
    int failures = 0;
    for (const Pixel& a : points) {
        for (const Pixel& b : points) {
            const Pixels want = InsideOnly(ReferenceLine(a.first, a.second, b.first, b.second),
                                           kClipWidth, kClipHeight);
            const Pixels got =
                Walk(Shape::kLine, a.first, a.second, b.first, b.second, kClipWidth, kClipHeight);
            canvas.Reset();
            DrawLine(a.first, a.second, b.first, b.second, colour);
            const std::string stored = canvas.Differences(want, colour);
            if ((got != want || !stored.empty()) && failures++ < 10) {
                ADD_FAILURE() << "DrawLine(" << a.first << ", " << a.second << ", " << b.first
                              << ", " << b.second << "): walked " << Show(got) << "expected "
                              << Show(want) << stored;
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

// Long lines at every slope: end points spread over a square 2000 pixels
// wide around the buffer, from a fixed pseudo-random sequence.
TEST(RasterClip, LongLinesMatchTheUnclippedWalk)
{
    Canvas canvas(kClipWidth, kClipHeight);
    const CColor colour(0x11, 0x22, 0x33, 0x44);
    std::uint32_t state = 12345;
    auto next = [&state](std::int32_t span) {
        state = state * 1664525u + 1013904223u;
        return static_cast<std::int32_t>((state >> 8) % static_cast<std::uint32_t>(span));
    };
    int failures = 0;
    int crossing = 0;
    for (int i = 0; i < 3000; ++i) {
        // Half the lines aim one end into the buffer, so many cross it.
        const std::int32_t x0 = next(2000) - 1000;
        const std::int32_t y0 = next(2000) - 1000;
        const std::int32_t x1 = i % 2 ? next(kClipWidth) : next(2000) - 1000;
        const std::int32_t y1 = i % 2 ? next(kClipHeight) : next(2000) - 1000;
        const Pixels want = InsideOnly(ReferenceLine(x0, y0, x1, y1), kClipWidth, kClipHeight);
        crossing += !want.empty();
        const Pixels got = Walk(Shape::kLine, x0, y0, x1, y1, kClipWidth, kClipHeight);
        const Pixels closed = ClosedFormLine(x0, y0, x1, y1, kClipWidth, kClipHeight);
        canvas.Reset();
        DrawLine(x0, y0, x1, y1, colour);
        const std::string stored = canvas.Differences(want, colour);
        if ((got != want || closed != want || !stored.empty()) && failures++ < 10) {
            ADD_FAILURE() << "DrawLine(" << x0 << ", " << y0 << ", " << x1 << ", " << y1
                          << "): walked " << Show(got) << "closed form " << Show(closed)
                          << "expected " << Show(want) << stored;
        }
    }
    EXPECT_EQ(failures, 0);
    EXPECT_GT(crossing, 1500); // the sample does exercise clipping
}

// The closed form that checks the extreme lines below is itself checked here
// against the step-by-step walk.
TEST(RasterClip, ClosedFormAgreesWithTheWalk)
{
    int failures = 0;
    for (std::int32_t x1 = -40; x1 <= 40; ++x1)
        for (std::int32_t y1 = -40; y1 <= 40; ++y1) {
            const Pixels want = InsideOnly(ReferenceLine(3, 2, x1, y1), kClipWidth, kClipHeight);
            const Pixels closed = ClosedFormLine(3, 2, x1, y1, kClipWidth, kClipHeight);
            if (closed != want && failures++ < 10)
                ADD_FAILURE() << "(3, 2) to (" << x1 << ", " << y1 << "): " << Show(closed)
                              << "expected " << Show(want);
        }
    EXPECT_EQ(failures, 0);
}

struct Extreme {
    std::int32_t x0, y0, x1, y1;
    bool crosses; // some pixel lands in the buffer
};

std::ostream& operator<<(std::ostream& os, const Extreme& e)
{
    return os << '(' << e.x0 << ", " << e.y0 << ", " << e.x1 << ", " << e.y1 << ')';
}

class ExtremeLine : public ::testing::TestWithParam<Extreme> {};

TEST_P(ExtremeLine, MatchesTheExactLineAndStaysInside)
{
    const Extreme& e = GetParam();
    const Pixels want = ClosedFormLine(e.x0, e.y0, e.x1, e.y1, kClipWidth, kClipHeight);
    EXPECT_EQ(!want.empty(), e.crosses) << Show(want);
    EXPECT_EQ(Show(Walk(Shape::kLine, e.x0, e.y0, e.x1, e.y1, kClipWidth, kClipHeight)),
              Show(want));
    Canvas canvas(kClipWidth, kClipHeight);
    const CColor colour(0x11, 0x22, 0x33, 0x44);
    DrawLine(e.x0, e.y0, e.x1, e.y1, colour);
    EXPECT_EQ(canvas.Differences(want, colour), "");
}

INSTANTIATE_TEST_SUITE_P(
    RasterClip, ExtremeLine,
    ::testing::Values(
        // Corner to corner of the coordinate range, both ways, both diagonals.
        Extreme{kMin, kMin, kMax, kMax, true}, Extreme{kMax, kMax, kMin, kMin, true},
        Extreme{kMin, kMax, kMax, kMin, false}, Extreme{kMax, kMin, kMin, kMax, false},
        // Shallow and steep lines over the whole range through the buffer.
        Extreme{kMin, 0, kMax, 3, true}, Extreme{kMax, 4, kMin, 1, true},
        Extreme{2, kMin, 5, kMax, true}, Extreme{6, kMax, 0, kMin, true},
        Extreme{kMin, -2, kMax, 7, true}, Extreme{-3, kMax, 9, kMin, true},
        // Horizontal and vertical across the range.
        Extreme{kMin, 2, kMax, 2, true}, Extreme{kMax, 0, kMin, 0, true},
        Extreme{3, kMin, 3, kMax, true}, Extreme{6, kMax, 6, kMin, true},
        Extreme{kMin, 5, kMax, 5, false}, Extreme{-1, kMin, -1, kMax, false},
        // From far away to a pixel inside, and out again.
        Extreme{kMin, kMin + 7, 3, 2, true}, Extreme{3, 2, kMax, kMin + 5, true},
        Extreme{kMax, -1234567, 0, 4, true}, Extreme{6, 0, kMin, kMax, true},
        Extreme{kMin + 1, 3, 4, 3, true}, Extreme{2, kMax - 1, 2, 0, true},
        // Near the buffer but missing it, and wholly outside.
        Extreme{kMin, -1, kMax, -1, false}, Extreme{kMin, kMin, kMin + 10, kMax, false},
        Extreme{kMax, kMin, kMax, kMax, false}, Extreme{kMax - 3, kMax, kMax, kMax - 9, false}));

// Outlines and fills over the whole coordinate range clip to the same pixels,
// in the same order, as the same shapes reaching just past the edges.
struct ExtremeRect {
    Shape shape;
    std::int32_t x0, y0, x1, y1;     // extreme
    std::int32_t nx0, ny0, nx1, ny1; // the same shape just past the edges
};

std::ostream& operator<<(std::ostream& os, const ExtremeRect& e)
{
    return os << Name(e.shape) << '(' << e.x0 << ", " << e.y0 << ", " << e.x1 << ", " << e.y1
              << ')';
}

class ExtremeRectangle : public ::testing::TestWithParam<ExtremeRect> {};

TEST_P(ExtremeRectangle, ClipsLikeTheNearbyShape)
{
    const ExtremeRect& e = GetParam();
    const Pixels want =
        InsideOnly(e.shape == Shape::kOutline ? ReferenceOutline(e.nx0, e.ny0, e.nx1, e.ny1)
                                              : ReferenceFill(e.nx0, e.ny0, e.nx1, e.ny1),
                   kClipWidth, kClipHeight);
    EXPECT_EQ(Show(Walk(e.shape, e.x0, e.y0, e.x1, e.y1, kClipWidth, kClipHeight)), Show(want));
    Canvas canvas(kClipWidth, kClipHeight);
    const CColor colour(0xFE, 0x01, 0x80, 0x00);
    Draw(e.shape, e.x0, e.y0, e.x1, e.y1, colour);
    EXPECT_EQ(canvas.Differences(want, colour), "");
}

constexpr std::int32_t W = kClipWidth;
constexpr std::int32_t H = kClipHeight;

INSTANTIATE_TEST_SUITE_P(
    RasterClip, ExtremeRectangle,
    ::testing::Values(ExtremeRect{Shape::kOutline, kMin, kMin, kMax, kMax, -1, -1, W, H},
                      ExtremeRect{Shape::kOutline, kMin, 1, kMax, 3, -1, 1, W, 3},
                      ExtremeRect{Shape::kOutline, 2, kMin, 5, kMax, 2, -1, 5, H},
                      ExtremeRect{Shape::kOutline, kMax, kMin, kMin, kMax, W, -1, -1, H},
                      ExtremeRect{Shape::kOutline, 2, kMax, 5, kMin, 2, H, 5, -1},
                      ExtremeRect{Shape::kOutline, kMax, kMax, kMax, kMax, W, H, W, H},
                      ExtremeRect{Shape::kOutline, kMin, kMin, kMin, kMin, -1, -1, -1, -1},
                      ExtremeRect{Shape::kOutline, 0, kMax, 3, kMax, 0, H, 3, H},
                      ExtremeRect{Shape::kOutline, 1, kMin, 4, 2, 1, -1, 4, 2},
                      ExtremeRect{Shape::kOutline, kMin, kMin, 3, 2, -1, -1, 3, 2},
                      ExtremeRect{Shape::kOutline, 4, 1, kMax, kMax, 4, 1, W, H},
                      ExtremeRect{Shape::kFill, kMin, kMin, kMax, kMax, -1, -1, W + 1, H + 1},
                      ExtremeRect{Shape::kFill, kMin, 2, 3, kMax, -1, 2, 3, H + 1},
                      ExtremeRect{Shape::kFill, kMax, kMax, kMin, kMin, W, H, -1, -1},
                      ExtremeRect{Shape::kFill, kMin, kMin, kMin, kMax, -1, -1, -1, H + 1},
                      ExtremeRect{Shape::kFill, 1, kMax - 1, 4, kMax, 1, H, 4, H + 1}));

// Buffers with no pixels at all, down to nonsense sizes: nothing may be
// stored.
TEST(RasterClip, EmptyBufferStoresNothing)
{
    for (const Pixel& size :
         {Pixel{0, 5}, Pixel{5, 0}, Pixel{0, 0}, Pixel{-3, 5}, Pixel{4, kMin}}) {
        Canvas canvas(size.first, size.second);
        const CColor colour(0x11, 0x22, 0x33, 0x44);
        DrawRect(-1, -1, 5, 5, colour);
        FillRect(-1, -1, 6, 6, colour);
        DrawLine(-1, -1, 6, 6, colour);
        DrawLine(0, 0, 4, 0, colour);
        DrawLine(0, 0, 0, 4, colour);
        EXPECT_EQ(canvas.Differences({}, colour), "") << size.first << " x " << size.second;
    }
}

// Without a frame buffer the calls return without touching memory; the
// screen's size alone must not lead them to store through a null pointer.
TEST(RasterClip, NoFrameBufferStoresNothing)
{
#if !GTEST_HAS_DEATH_TEST
    // In a browser page there is no child process to die in, and address 0
    // is ordinary memory there, so a stray store would not fault anyway.
    GTEST_SKIP() << "needs a death test";
#else
    EXPECT_EXIT(
        {
            g_screen.pixels = nullptr;
            g_screen.width = 64;
            g_screen.height = 48;
            const CColor colour(0x11, 0x22, 0x33, 0x44);
            DrawRect(0, 0, 63, 47, colour);
            FillRect(0, 0, 64, 48, colour);
            DrawLine(0, 0, 63, 47, colour);
            DrawLine(5, 5, 60, 5, colour);
            std::exit(g_screen.pixels == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
#endif
}

} // namespace
