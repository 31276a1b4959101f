#pragma once

// What the plasma example shows at a pixel in a given frame, worked out from
// its waves written out once more (not taken from the example). Shared by
// the tests that run it natively and under Wine.

#include <cstdint>

namespace testsupport {

inline std::uint32_t PlasmaWave(std::uint32_t phase)
{
    const int i = static_cast<int>(phase & 255u);
    const int p = i % 128;
    const int bump = p * (128 - p) / 33;
    return static_cast<std::uint32_t>(i < 128 ? 128 + bump : 127 - bump);
}

// The pixel (x, y) of frame t as 0xRRGGBB.
inline std::uint32_t PlasmaAt(std::uint32_t x, std::uint32_t y, std::uint32_t t)
{
    const std::uint32_t v = (PlasmaWave(x + 2 * t) + PlasmaWave(2 * y - 3 * t) +
                             PlasmaWave((x + y) / 2 + t) + PlasmaWave(PlasmaWave(x / 2 + t) + y)) /
                            4;
    return PlasmaWave(v + t) << 16 | PlasmaWave(v + 85) << 8 | PlasmaWave(2 * v + 170);
}

} // namespace testsupport
