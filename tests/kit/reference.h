#pragma once

// The picture the program must show, worked out here on its own terms
// (integers only) so tests share no code with the program, and the pixels
// where the shading is easiest to get wrong. Header only.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace testsupport {

constexpr int kPictureSize = 600;
constexpr int kPictureCentre = 300;

// min(255, floor(sqrt((x-cx)^2 + (y-cy)^2))), exactly: the largest g with
// g*g <= d2, found by integer arithmetic.
inline std::uint8_t ReferenceGrey(int x, int y, int cx = kPictureCentre, int cy = kPictureCentre)
{
    const long long dx = x - cx;
    const long long dy = y - cy;
    const long long d2 = dx * dx + dy * dy;
    if (d2 >= 255LL * 255LL)
        return 255;
    long long g = 0;
    while ((g + 1) * (g + 1) <= d2)
        ++g;
    return static_cast<std::uint8_t>(g);
}

// The pixels to look at first, with their grey levels worked out by hand.
struct EdgePixel {
    int x;
    int y;
    int grey;
    const char* why;
};

inline const EdgePixel kEdgePixels[] = {
    {300, 300, 0, "the centre"},
    {301, 300, 1, "length 1"},
    {301, 301, 1, "length 1.414..."},
    {303, 304, 5, "length exactly 5"},
    {300, 45, 255, "length exactly 255"},
    {300, 46, 254, "length 254"},
    {556, 300, 255, "length 256, clamped"},
    {0, 0, 255, "length 424.26..., clamped"},
    {599, 599, 255, "the far corner"},
    {299, 299, 1, "left of and above the centre alike"},
    {120, 300, 180, "length 180 along a row"},
    {300, 555, 255, "length 255 below the centre"},
};

// The whole 600x600 picture as 0xRRGGBB words, row after row.
inline std::vector<std::uint32_t> ReferencePicture()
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

// Empty if `got` (width x height, 0xRRGGBB) equals the reference picture;
// otherwise a description naming the size mismatch or the count of differing
// pixels and the first `maxListed` of them with expected and actual colours.
inline std::string DescribeDifferences(const std::vector<std::uint32_t>& got, int width, int height,
                                       int maxListed = 10)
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
            const std::size_t i =
                static_cast<std::size_t>(y) * kPictureSize + static_cast<std::size_t>(x);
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
