// CImage's size and its pixels cannot disagree: no caller can reach the
// pixel store to resize it, and every way of making an image, or of loading
// into one, leaves Pixels() covering exactly Width() * Height() pixels (the
// AddressSanitizer build of this test reports any access past them), so the
// drawing, which clips to that size, never stores outside the image.

#include <glowfield/image.h>

#include "tests/image/png_fixtures.h"
#include "tests/kit/image_pixels.h"
#include <glowfield/raster.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// Whether a caller can name the member `pixels`, `width` or `height` of T: a
// public field could be resized or set on its own.
template <class T, class = void> struct HasPixelsField : std::false_type {
};
template <class T>
struct HasPixelsField<T, std::void_t<decltype(std::declval<T&>().pixels)>> : std::true_type {
};
template <class T, class = void> struct HasWidthField : std::false_type {
};
template <class T>
struct HasWidthField<T, std::void_t<decltype(std::declval<T&>().width)>> : std::true_type {
};
template <class T, class = void> struct HasHeightField : std::false_type {
};
template <class T>
struct HasHeightField<T, std::void_t<decltype(std::declval<T&>().height)>> : std::true_type {
};

static_assert(!HasPixelsField<CImage>::value, "CImage's pixels must be private");
static_assert(!HasWidthField<CImage>::value, "CImage's width must be private");
static_assert(!HasHeightField<CImage>::value, "CImage's height must be private");
static_assert(std::is_same<decltype(std::declval<CImage&>().Pixels()), CColor*>::value,
              "Pixels() hands out the pixels, not their store");

constexpr std::uint32_t kBackground = 0x5A3C1E0Fu;

// "" when the image's size and pixels agree: the size is 0 x 0 exactly when
// it is empty, and every one of its Width() * Height() pixels can be written
// through Pixels() and read back through GetPixel, and through a copy; a
// FillRect over more than the whole image then stores each of them, and only
// them.
std::string Agrees(const CImage& image)
{
    const std::int32_t w = image.Width();
    const std::int32_t h = image.Height();
    const std::string size = std::to_string(w) + " x " + std::to_string(h);
    if (w < 0 || h < 0 || (w == 0) != (h == 0))
        return "a size of " + size;
    if (image.Empty() != (w == 0))
        return size + (image.Empty() ? " but empty" : " but not empty");
    if (image.Empty())
        return "";
    CImage copy = image;
    const auto pixels = testsupport::AllPixels(copy);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = CColor(static_cast<std::uint32_t>(i) * 0x9E3779B9u);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(x) +
                                  static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
            if (copy.GetPixel(x, y).Packed() != pixels[i].Packed())
                return size + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                       ") is not element x + y * width";
        }
    FillRect(copy, -4, -4, w + 4, h + 4, CColor(kBackground));
    for (const CColor& c : pixels)
        if (c.Packed() != kBackground)
            return size + ": FillRect over the whole image missed a pixel";
    return "";
}

template <std::size_t N> std::vector<unsigned char> Bytes(const unsigned char (&data)[N])
{
    return std::vector<unsigned char>(data, data + N);
}

TEST(ImageSize, EveryConstructorGivesPixelsForItsSize)
{
    struct Size {
        std::int32_t w, h;
    };
    EXPECT_EQ(Agrees(CImage()), "");
    for (const Size s : {Size{1, 1}, Size{7, 3}, Size{3, 7}, Size{0, 5}, Size{5, 0}, Size{0, 0},
                         Size{-2, 4}, Size{4, -2}, Size{-2, -2}}) {
        EXPECT_EQ(Agrees(CImage(s.w, s.h)), "") << s.w << " x " << s.h;
        EXPECT_EQ(Agrees(CImage(s.w, s.h, CColor(1, 2, 3, 4))), "") << s.w << " x " << s.h;
    }
}

// Copies and moves, both ways round, into images of other sizes; what is
// moved from is left empty, its size with its pixels.
TEST(ImageSize, CopiesAndMovesKeepSizeAndPixelsTogether)
{
    const CImage original(6, 4, CColor(9, 8, 7, 6));
    CImage copied(original);
    EXPECT_EQ(Agrees(copied), "");
    EXPECT_EQ(copied.Width(), 6);

    CImage assigned(2, 9);
    assigned = original;
    EXPECT_EQ(Agrees(assigned), "");
    EXPECT_EQ(assigned.Height(), 4);
    assigned = CImage();
    EXPECT_EQ(Agrees(assigned), "");
    EXPECT_TRUE(assigned.Empty());

    CImage source(5, 3);
    CImage moved(std::move(source));
    EXPECT_EQ(Agrees(moved), "");
    EXPECT_EQ(moved.Width(), 5);
    EXPECT_EQ(Agrees(source), ""); // moved from, on purpose
    EXPECT_EQ(source.Width(), 0);

    CImage target(8, 8);
    target = std::move(moved);
    EXPECT_EQ(Agrees(target), "");
    EXPECT_EQ(target.Width(), 5);
    EXPECT_EQ(Agrees(moved), "");
    EXPECT_TRUE(moved.Empty());

    CImage& self = target;
    target = std::move(self);
    EXPECT_EQ(Agrees(target), "");
    EXPECT_EQ(target.Width(), 5);
}

// Loading: a picture that loads gives its own size and pixels, whatever the
// image held before; one that does not leaves the image as it was.
TEST(ImageSize, LoadingKeepsSizeAndPixelsTogether)
{
    const std::vector<unsigned char> good = Bytes(kPng_rgba); // 3 x 2
    std::vector<unsigned char> bad = good;
    bad.resize(bad.size() / 2);
    const char* path = "image_size_test.png";
    for (const CImage& before : {CImage(), CImage(2, 3, CColor(kBackground)), CImage(40, 1)}) {
        const std::string was =
            std::to_string(before.Width()) + " x " + std::to_string(before.Height());
        CImage fromMemory = before;
        std::string error;
        ASSERT_TRUE(fromMemory.LoadPngFromMemory(good.data(), good.size(), &error)) << error;
        EXPECT_EQ(Agrees(fromMemory), "") << "from " << was;
        EXPECT_EQ(fromMemory.Width(), 3);
        EXPECT_EQ(fromMemory.Height(), 2);

        CImage refused = before;
        EXPECT_FALSE(refused.LoadPngFromMemory(bad.data(), bad.size(), &error));
        EXPECT_EQ(Agrees(refused), "") << "from " << was;
        EXPECT_EQ(refused.Width(), before.Width());
        EXPECT_EQ(refused.Height(), before.Height());

        std::FILE* file = std::fopen(path, "wb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(std::fwrite(good.data(), 1, good.size(), file), good.size());
        ASSERT_EQ(std::fclose(file), 0);
        CImage fromFile = before;
        ASSERT_TRUE(fromFile.LoadPng(path, &error)) << error;
        EXPECT_EQ(Agrees(fromFile), "") << "from " << was;
        EXPECT_EQ(fromFile.Width(), 3);
        std::remove(path);

        CImage missing = before;
        EXPECT_FALSE(missing.LoadPng(path, &error));
        EXPECT_EQ(Agrees(missing), "") << "from " << was;
        EXPECT_EQ(missing.Width(), before.Width());
    }
}

} // namespace
