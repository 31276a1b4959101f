#pragma once

// An image's pixels as a range, row after row from the top, for range-for
// and for indexing: Pixels() up to Pixels() + Width() * Height(). Beside it,
// an image of noise and a description of where two images differ.

#include <glowfield/image.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace testsupport {

template <class Pixel> class PixelRange {
public:
    PixelRange(Pixel* first, std::size_t count) : first_(first), count_(count) {}
    Pixel* begin() const { return first_; }
    Pixel* end() const { return first_ + count_; }
    std::size_t size() const { return count_; }
    Pixel& operator[](std::size_t i) const { return first_[i]; }

private:
    Pixel* first_;
    std::size_t count_;
};

inline std::size_t Area(const CImage& image)
{
    return static_cast<std::size_t>(image.Width()) * static_cast<std::size_t>(image.Height());
}

inline PixelRange<CColor> AllPixels(CImage& image)
{
    return {image.Pixels(), Area(image)};
}

inline PixelRange<const CColor> AllPixels(const CImage& image)
{
    return {image.Pixels(), Area(image)};
}

// Every pixel a word of the seeded generator, row after row: each store
// shows where it lands, and the PNG of it is about as large as its pixels.
inline CImage RandomImage(std::int32_t width, std::int32_t height, unsigned seed)
{
    std::mt19937 random(seed);
    CImage image(width, height);
    for (CColor& c : AllPixels(image))
        c = CColor(static_cast<std::uint32_t>(random()));
    return image;
}

// "" when the two are the same size and hold the same words; else the
// first eight pixels that differ, with both words, or "sizes differ".
inline std::string ImageDifferences(const CImage& want, const CImage& got)
{
    if (want.Width() != got.Width() || want.Height() != got.Height())
        return "sizes differ";
    std::string out;
    int listed = 0;
    for (std::int32_t y = 0; y < want.Height(); ++y)
        for (std::int32_t x = 0; x < want.Width(); ++x)
            if (want.GetPixel(x, y).Packed() != got.GetPixel(x, y).Packed() && listed++ < 8) {
                char line[96];
                std::snprintf(line, sizeof line, "(%d, %d) %08X not %08X; ", x, y,
                              got.GetPixel(x, y).Packed(), want.GetPixel(x, y).Packed());
                out += line;
            }
    return out;
}

} // namespace testsupport
