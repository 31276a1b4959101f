/*
 * Compares a frame with an expected picture, pixel by pixel. FrameImage turns a raw buffer into an
 * opaque picture; CountDifferences then walks two pictures in step, judging red, green and blue
 * through Near and drawing the optional difference picture in the same pass.
 */
#include "platform/picture_check.h"

#include <cstdlib>

CImage FrameImage(const CColor* frame, std::int32_t w, std::int32_t h)
{
    CImage image(w, h);
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            // Indexed in 64 bits, since y * w can exceed what int32 holds in a large frame.
            CColor c = frame[static_cast<std::int64_t>(y) * w + x];
            c.a = 255;
            image.SetPixel(x, y, c);
        }
    }
    return image;
}

namespace {

bool Near(std::uint8_t a, std::uint8_t b, int tolerance)
{
    return std::abs(int{a} - int{b}) <= tolerance;
}

} // namespace

std::int64_t CountDifferences(const CImage& frame, const CImage& expected, int tolerance,
                              CImage* diff)
{
    const std::int32_t w = frame.Width();
    const std::int32_t h = frame.Height();
    if (diff != nullptr)
        *diff = CImage(w, h);
    std::int64_t count = 0;
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            const CColor got = frame.GetPixel(x, y);
            const CColor want = expected.GetPixel(x, y);
            // The tolerance is inclusive and applies per channel: at 2, a red of 12 matches 10,
            // but 13 does not.
            const bool same = Near(got.r, want.r, tolerance) && Near(got.g, want.g, tolerance) &&
                              Near(got.b, want.b, tolerance);
            if (!same)
                ++count;
            if (diff != nullptr)
                diff->SetPixel(x, y,
                               same ? CColor(static_cast<std::uint8_t>(got.r / 4),
                                             static_cast<std::uint8_t>(got.g / 4),
                                             static_cast<std::uint8_t>(got.b / 4), 255)
                                    : CColor(255, 0, 255, 255));
        }
    }
    return count;
}
