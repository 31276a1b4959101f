#pragma once

// A picture a test works out for itself, pixel by pixel, to compare with a
// window's capture: words 0xRRGGBB, as the X server shows them.

#include "tests/harness/x11.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// "" when the capture shows the width x height picture whose word at (x, y)
// is rgbAt(x, y), each of its pixels a `scale` x `scale` block; else the
// capture's size, or the first few pixels that differ and how many do.
template <class RgbAt>
std::string PictureDifferences(const WindowImage& image, int width, int height, int scale,
                               RgbAt rgbAt)
{
    if (image.width != width * scale || image.height != height * scale)
        return "window is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
               ", not " + std::to_string(width * scale) + " x " + std::to_string(height * scale);
    std::ostringstream out;
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t want = rgbAt(x / scale, y / scale);
            if (image.At(x, y) != want && count++ < 6)
                out << "(" << x << ", " << y << ") is 0x" << std::hex << image.At(x, y) << " not 0x"
                    << want << std::dec << "; ";
        }
    if (count > 0)
        out << count << " pixels differ";
    return out.str();
}

class ExpectedPicture {
public:
    ExpectedPicture(int width, int height, std::uint32_t rgb)
        : width_(width), height_(height),
          pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), rgb)
    {
    }

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Only what lies inside the picture is kept, as a window shows only that.
    void Set(int x, int y, std::uint32_t rgb)
    {
        if (x >= 0 && x < width_ && y >= 0 && y < height_)
            pixels_[Index(x, y)] = rgb;
    }
    std::uint32_t At(int x, int y) const { return pixels_[Index(x, y)]; }

    // "" when the capture is this picture, else its size or the first few
    // pixels that differ and how many do.
    std::string Differences(const WindowImage& image) const
    {
        return PictureDifferences(image, width_, height_, 1,
                                  [this](int x, int y) { return At(x, y); });
    }

private:
    std::size_t Index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
};

} // namespace testsupport
