#include "tests/support/reference.h"

#include <cstdio>

namespace testsupport {

std::uint8_t ReferenceGrey(int x, int y)
{
    const long dx = x - kPictureCentre;
    const long dy = y - kPictureCentre;
    const long d2 = dx * dx + dy * dy;
    if (d2 >= 255L * 255L)
        return 255;
    long g = 0;
    while ((g + 1) * (g + 1) <= d2)
        ++g;
    return static_cast<std::uint8_t>(g);
}

std::vector<std::uint32_t> ReferencePicture()
{
    std::vector<std::uint32_t> out;
    out.reserve(static_cast<std::size_t>(kPictureSize) * kPictureSize);
    for (int y = 0; y < kPictureSize; ++y) {
        for (int x = 0; x < kPictureSize; ++x) {
            const std::uint32_t g = ReferenceGrey(x, y);
            out.push_back(g << 16 | g << 8 | g);
        }
    }
    return out;
}

std::string DescribeDifferences(const std::vector<std::uint32_t>& got, int width, int height,
                                int maxListed)
{
    char line[160];
    if (width != kPictureSize || height != kPictureSize ||
        got.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        std::snprintf(line, sizeof line, "size %dx%d (%zu pixels), expected %dx%d", width, height,
                      got.size(), kPictureSize, kPictureSize);
        return line;
    }
    const std::vector<std::uint32_t> want = ReferencePicture();
    std::string listed;
    long differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * kPictureSize + x;
            if (got[i] == want[i])
                continue;
            if (differing < maxListed) {
                std::snprintf(line, sizeof line, "  (%d, %d): got 0x%06x, expected 0x%06x\n", x, y,
                              got[i], want[i]);
                listed += line;
            }
            ++differing;
        }
    }
    if (differing == 0)
        return {};
    std::snprintf(line, sizeof line, "%ld of %d pixels differ; first ones:\n", differing,
                  kPictureSize * kPictureSize);
    return line + listed;
}

} // namespace testsupport
