// DrawRect, FillRect and DrawLine into an image: the very pixels the screen's
// forms store on a frame buffer of the image's size, for shapes inside,
// across each edge, outside, at the ends of int32_t and degenerate, on images
// down to 1 x 1; nothing outside the image is touched, and an empty image
// gets nothing.

#include <glowfield/raster.h>

#include "tests/kit/ends.h"
#include "tests/kit/exact.h"
#include "tests/kit/guarded.h"
#include "tests/kit/image_pixels.h"
#include "tests/kit/raster_shapes.h"
#include <glowfield/image.h>
#include <glowfield/screen.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace testsupport;
using raster_test::Name;
using raster_test::Shape;

constexpr std::uint32_t kBackground = 0x01020304u;
const CColor kInk(0x12, 0x34, 0x56, 0x78);

struct Size {
    std::int32_t width;
    std::int32_t height;
};

const Size kSizes[] = {{1, 1}, {1, 6}, {6, 1}, {2, 2}, {13, 11}, {40, 7}, {7, 40}};

struct Coords {
    std::int32_t x0, y0, x1, y1;
    const char* what;
};

// The four numbers of every case, placed for a w x h target.
std::vector<Coords> CasesFor(Size size)
{
    const std::int32_t w = size.width;
    const std::int32_t h = size.height;
    const std::int32_t mx = w / 2;
    const std::int32_t my = h / 2;
    return {
        {0, 0, w - 1, h - 1, "corner to corner"},
        {0, 0, w, h, "the whole target"},
        {1, 1, w - 2, h - 2, "inside, off the edges"},
        {mx, my, mx + 1, my + 1, "one step"},
        {mx, my, mx, my, "equal corners"},
        {mx + 2, my, mx - 1, my + 3, "x reversed"},
        {mx, my + 2, mx + 3, my - 1, "y reversed"},
        {mx + 3, my + 3, mx - 2, my - 2, "both reversed"},
        {mx, 0, mx, h - 1, "one column"},
        {0, my, w - 1, my, "one row"},
        {-3, my, mx, my + 1, "across the left edge"},
        {mx, my, w + 2, my + 1, "across the right edge"},
        {mx, -4, mx + 1, my, "across the top edge"},
        {mx, my, mx + 1, h + 5, "across the bottom edge"},
        {-2, -3, w + 1, h + 2, "across every edge"},
        {w + 3, -2, -5, h + 1, "across every edge, reversed"},
        {-7, 2, w + 6, h - 1, "a shallow line across"},
        {1, -9, w - 1, h + 8, "a steep line across"},
        {-10, -10, -2, -1, "outside, above and left"},
        {w, 0, w + 5, h, "outside, right"},
        {0, h, w, h + 3, "outside, below"},
        {-6, h + 2, w + 6, h + 9, "outside, below, wide"},
        {kMin, kMin, kMax, kMax, "int32 ends, diagonal"},
        {kMax, kMin, kMin, kMax, "int32 ends, the other diagonal"},
        {kMin, my, kMax, my, "int32 ends, a row"},
        {mx, kMin, mx, kMax, "int32 ends, a column"},
        {kMin, kMin, kMin, kMin, "int32 minimum, equal corners"},
        {kMax, kMax, kMax, kMax, "int32 maximum, equal corners"},
        {kMin, kMin, 1, 1, "from the int32 minimum to the first pixel"},
        {w - 1, h - 1, kMax, kMax, "from the last pixel to the int32 maximum"},
        {kMax, 0, kMin, h - 1, "int32 ends, reversed"},
        {kMin, kMin + 1, kMax, kMin + 3, "int32 ends, far above"},
    };
}

// An image of w x h background pixels. Its own size bounds what it holds,
// so no guard words can follow its pixels: a store past them is a heap
// overflow, which the AddressSanitizer build of this test reports, and the
// image's forms share their bodies with the screen's, whose buffer is
// guarded on both sides in every build.
CImage BackgroundImage(Size size)
{
    return CImage(size.width, size.height, CColor(kBackground));
}

std::string Describe(Shape shape, Size size, const Coords& c)
{
    std::ostringstream out;
    out << Name(shape) << "(" << c.x0 << ", " << c.y0 << ", " << c.x1 << ", " << c.y1 << ") on "
        << size.width << " x " << size.height << ": " << c.what;
    return out.str();
}

// Every shape of the table into an image and onto a screen buffer of its
// size: the image holds what the screen holds, pixel for pixel, and that is
// what the walk of the shape covers; no guard of the screen's is touched.
TEST(RasterIntoImage, StoresWhatTheScreenStoresOnABufferOfItsSize)
{
    for (const Size size : kSizes) {
        for (const Coords& c : CasesFor(size)) {
            for (const Shape shape : raster_test::kShapes) {
                const std::string what = Describe(shape, size, c);
                GuardedBuffer screen(size.width, size.height, kBackground);
                screen.AttachToScreen();
                raster_test::Draw(shape, c.x0, c.y0, c.x1, c.y1, kInk);
                CImage target = BackgroundImage(size);
                raster_test::Draw(shape, target, c.x0, c.y0, c.x1, c.y1, kInk);

                std::set<std::pair<std::int32_t, std::int32_t>> covered;
                raster_test::WalkShape(shape, c.x0, c.y0, c.x1, c.y1, size.width, size.height,
                                       [&](std::int32_t x, std::int32_t y) {
                                           covered.insert({x, y});
                                       });
                const auto want = [&](std::int32_t x, std::int32_t y) {
                    return covered.count({x, y}) != 0 ? kInk.Packed() : kBackground;
                };
                ASSERT_EQ(screen.Differences(want), "") << what;
                for (std::int32_t y = 0; y < size.height; ++y)
                    for (std::int32_t x = 0; x < size.width; ++x)
                        ASSERT_EQ(MemoryWord(target.GetPixel(x, y)), screen.At(x, y))
                            << what << ", at (" << x << ", " << y << ")";
            }
        }
    }
}

// Drawing into an image neither needs the screen nor touches it: with no
// frame buffer the image is drawn all the same, and with one the frame
// buffer keeps every pixel.
TEST(RasterIntoImage, NeedsNoScreenAndLeavesItAlone)
{
    const Size size{9, 5};
    for (const Shape shape : raster_test::kShapes) {
        g_screen.pixels = nullptr;
        g_screen.width = 0;
        g_screen.height = 0;
        CImage alone = BackgroundImage(size);
        raster_test::Draw(shape, alone, 1, 1, 7, 3, kInk);

        GuardedBuffer screen(size.width, size.height, kBackground);
        screen.AttachToScreen();
        CImage beside = BackgroundImage(size);
        raster_test::Draw(shape, beside, 1, 1, 7, 3, kInk);
        EXPECT_EQ(screen.Differences([](std::int32_t, std::int32_t) { return kBackground; }), "")
            << Name(shape);

        // What the screen stores from the same call.
        raster_test::Draw(shape, 1, 1, 7, 3, kInk);
        for (std::int32_t y = 0; y < size.height; ++y)
            for (std::int32_t x = 0; x < size.width; ++x) {
                EXPECT_EQ(MemoryWord(alone.GetPixel(x, y)), screen.At(x, y))
                    << Name(shape) << " at (" << x << ", " << y << ")";
                EXPECT_EQ(MemoryWord(beside.GetPixel(x, y)), screen.At(x, y))
                    << Name(shape) << " at (" << x << ", " << y << ")";
            }
    }
}

// Images with no pixels: the empty image, sizes of zero or less, and an
// image moved from. Nothing is stored and nothing changes.
TEST(RasterIntoImage, EmptyImagesGetNothing)
{
    CImage movedFrom(4, 3);
    const CImage taken = std::move(movedFrom);
    ASSERT_EQ(taken.Width(), 4);
    CImage images[] = {CImage(),      CImage(0, 5),       CImage(5, 0),
                       CImage(-3, 4), CImage(kMin, kMin), std::move(movedFrom)};
    for (CImage& image : images) {
        const std::int32_t width = image.Width();
        const std::int32_t height = image.Height();
        for (const Shape shape : raster_test::kShapes)
            for (const Coords& c : CasesFor({4, 3}))
                raster_test::Draw(shape, image, c.x0, c.y0, c.x1, c.y1, kInk);
        EXPECT_TRUE(image.Empty()) << width << " x " << height;
        EXPECT_EQ(image.Width(), 0);
        EXPECT_EQ(image.Height(), 0);
    }
}

// Every pixel stored holds the colour's full word, alpha included, whatever
// it held before; the others keep theirs.
TEST(RasterIntoImage, ReplacesWhateverThePixelHeld)
{
    const CColor colours[] = {CColor(0, 0, 0, 0), CColor(255, 255, 255, 255),
                              CColor(0x9A, 0xBC, 0xDE, 0x01)};
    for (const Shape shape : raster_test::kShapes)
        for (const CColor colour : colours) {
            CImage image(6, 4);
            for (std::size_t i = 0; i < testsupport::Area(image); ++i)
                image.Pixels()[i] = CColor(0x80000000u + static_cast<std::uint32_t>(i));
            raster_test::Draw(shape, image, 0, 0, 5, 2, colour);
            std::set<std::pair<std::int32_t, std::int32_t>> covered;
            raster_test::WalkShape(shape, 0, 0, 5, 2, 6, 4, [&](std::int32_t x, std::int32_t y) {
                covered.insert({x, y});
            });
            for (std::int32_t y = 0; y < 4; ++y)
                for (std::int32_t x = 0; x < 6; ++x) {
                    const std::uint32_t before =
                        0x80000000u + static_cast<std::uint32_t>(x + y * 6);
                    EXPECT_EQ(MemoryWord(image.GetPixel(x, y)),
                              covered.count({x, y}) != 0 ? colour.Packed() : before)
                        << Name(shape) << " at (" << x << ", " << y << ")";
                }
        }
}

} // namespace
