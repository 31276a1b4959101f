#pragma once

// What the tests of circles, triangles, text and images share: pictures
// written as text, a frame buffer behind g_screen that shows what was drawn
// as such a picture, and the ends of the 32-bit range. Header only.

#include "tests/kit/ends.h"
#include "tests/kit/guarded.h"
#include <glowfield/color.h>
#include <glowfield/image.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace drawtest {

using testsupport::kMax;
using testsupport::kMin;

constexpr std::uint32_t kBackground = 0x00000000u;
const CColor kInk(0x12, 0x34, 0x56, 0x78);

// Rows of '#' (ink) and '.' (background), top row first.
using Art = std::vector<std::string>;

// A guarded frame buffer of w x h behind g_screen, cleared to kBackground.
class Canvas {
public:
    Canvas(std::int32_t w, std::int32_t h) : buffer_(w, h, kBackground), w_(w), h_(h)
    {
        buffer_.AttachToScreen();
    }

    std::uint32_t At(std::int32_t x, std::int32_t y) const { return buffer_.At(x, y); }
    bool Inked(std::int32_t x, std::int32_t y) const { return At(x, y) == kInk.Packed(); }

    // What the buffer holds as art: '#' ink, '.' background, '?' anything
    // else; with a note when a guard word was hit.
    Art Picture() const
    {
        Art out;
        for (std::int32_t y = 0; y < h_; ++y) {
            std::string row;
            for (std::int32_t x = 0; x < w_; ++x)
                row += At(x, y) == kInk.Packed() ? '#' : At(x, y) == kBackground ? '.' : '?';
            out.push_back(row);
        }
        const std::string guards = buffer_.Differences([this](std::int32_t x, std::int32_t y) {
            return At(x, y); // only the guards can differ
        });
        if (!guards.empty())
            out.push_back("guards: " + guards);
        return out;
    }

    testsupport::GuardedBuffer& Buffer() { return buffer_; }

private:
    testsupport::GuardedBuffer buffer_;
    std::int32_t w_;
    std::int32_t h_;
};

inline std::string Show(const Art& art)
{
    std::ostringstream out;
    out << '\n';
    for (const std::string& row : art)
        out << "  " << row << '\n';
    return out.str();
}

// An image's pixels as art, the same way.
inline Art ImageArt(const CImage& image)
{
    Art out;
    for (std::int32_t y = 0; y < image.Height(); ++y) {
        std::string row;
        for (std::int32_t x = 0; x < image.Width(); ++x) {
            const std::uint32_t word = image.GetPixel(x, y).Packed();
            row += word == kInk.Packed() ? '#' : word == kBackground ? '.' : '?';
        }
        out.push_back(row);
    }
    return out;
}

} // namespace drawtest
