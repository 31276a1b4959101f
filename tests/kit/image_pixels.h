#pragma once

// An image's pixels as a range, row after row from the top, for range-for
// and for indexing: Pixels() up to Pixels() + Width() * Height().

#include <glowfield/image.h>

#include <cstddef>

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

} // namespace testsupport
