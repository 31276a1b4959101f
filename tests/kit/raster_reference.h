#pragma once

// The drawing rules of DrawRect, FillRect and DrawLine written out literally,
// unclipped, for tests to compare against: the pixels in the order they are
// stored. Shares no code with the drawing itself. Header only.

#include <cstdint>
#include <utility>
#include <vector>

namespace testsupport {

using Pixel = std::pair<std::int32_t, std::int32_t>;
using Pixels = std::vector<Pixel>;

inline Pixels ReferenceOutline(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
{
    Pixels out;
    auto add = [&out](std::int64_t x, std::int64_t y) {
        out.emplace_back(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
    };
    if (x0 <= x1) {
        for (std::int64_t x = x0; x <= x1; ++x) {
            add(x, y0);
            add(x, y1);
        }
    }
    for (std::int64_t y = y0 + 1; y <= y1 - 1; ++y) {
        add(x0, y);
        add(x1, y);
    }
    return out;
}

inline Pixels ReferenceFill(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
{
    Pixels out;
    for (std::int64_t y = y0; y < y1; ++y)
        for (std::int64_t x = x0; x < x1; ++x)
            out.emplace_back(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
    return out;
}

inline int Sign(std::int64_t v)
{
    return (v > 0) - (v < 0);
}

// The Bresenham walk step by step, as the drawing rule gives it.
inline Pixels ReferenceLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
{
    Pixels out;
    auto add = [&out](std::int64_t x, std::int64_t y) {
        out.emplace_back(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
    };
    const std::int64_t dx = x1 - x0;
    const std::int64_t dy = y1 - y0;
    const int sx = Sign(dx);
    const int sy = Sign(dy);
    const std::int64_t ax = dx < 0 ? -dx : dx;
    const std::int64_t ay = dy < 0 ? -dy : dy;
    if (dy == 0) {
        for (std::int64_t x = x0; x != x1 + sx; x += sx)
            add(x, y0);
    } else if (dx == 0) {
        for (std::int64_t y = y0;; y += sy) {
            add(x0, y);
            if (y == y1)
                break;
        }
    } else if (ax >= ay) {
        std::int64_t y = y0;
        std::int64_t err = -ax;
        for (std::int64_t x = x0;; x += sx) {
            err += 2 * ay;
            add(x, y);
            if (err >= 0) {
                y += sy;
                err -= 2 * ax;
            }
            if (x == x1)
                break;
        }
    } else {
        std::int64_t x = x0;
        std::int64_t err = -ay;
        for (std::int64_t y = y0;; y += sy) {
            err += 2 * ax;
            add(x, y);
            if (err >= 0) {
                x += sx;
                err -= 2 * ay;
            }
            if (y == y1)
                break;
        }
    }
    return out;
}

} // namespace testsupport
