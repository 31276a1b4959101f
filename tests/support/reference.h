#pragma once

// The picture the program must show, worked out here on its own terms
// (integers only) so tests do not share any code with the program.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

constexpr int kPictureSize = 600;
constexpr int kPictureCentre = 300;

// min(255, floor(sqrt((x-300)^2 + (y-300)^2))), exactly: the largest g with
// g*g <= d2, found by integer arithmetic.
std::uint8_t ReferenceGrey(int x, int y);

// The whole 600x600 picture as 0xRRGGBB words, row after row.
std::vector<std::uint32_t> ReferencePicture();

// Empty if `got` (width x height, 0xRRGGBB) equals the reference picture;
// otherwise a description naming the size mismatch or the count of differing
// pixels and the first `maxListed` of them with expected and actual colours.
std::string DescribeDifferences(const std::vector<std::uint32_t>& got, int width, int height,
                                int maxListed = 10);

} // namespace testsupport
