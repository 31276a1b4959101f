#pragma once

// The ends of the 32-bit range: where coordinates, sizes and their sums
// overflow if anything does, so the drawing tests place shapes there.

#include <cstdint>
#include <limits>

namespace testsupport {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

} // namespace testsupport
