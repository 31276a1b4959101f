#include "bench/draw_floors.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void StoreSpansFloor(std::uint32_t* words, const Span* spans, std::int64_t count,
                     std::uint32_t word)
{
    for (std::int64_t i = 0; i < count; ++i)
        std::fill(words + spans[i].at, words + spans[i].at + spans[i].length, word);
}

void CopyRowsFloor(std::uint32_t* dst, std::int64_t dstStride, const std::uint32_t* src,
                   std::int64_t srcStride, std::int64_t rows, std::int64_t columns)
{
    for (std::int64_t y = 0; y < rows; ++y, dst += dstStride, src += srcStride)
        std::memcpy(dst, src, static_cast<std::size_t>(columns) * sizeof *dst);
}

void BlendRowsFloor(std::uint32_t* dst, std::int64_t dstStride, const std::uint32_t* src,
                    std::int64_t srcStride, std::int64_t rows, std::int64_t columns)
{
    for (std::int64_t y = 0; y < rows; ++y, dst += dstStride, src += srcStride)
        for (std::int64_t i = 0; i < columns; ++i) {
            const std::uint32_t s = src[i];
            const std::uint32_t d = dst[i];
            const std::uint32_t a = s >> 24;
            std::uint32_t out = 0;
            for (unsigned shift = 0; shift < 32; shift += 8) {
                const std::uint32_t sv = shift == 24 ? 255u : (s >> shift) & 255u;
                const std::uint32_t dv = (d >> shift) & 255u;
                const auto sum = static_cast<std::uint16_t>(sv * a + dv * (255u - a) + 127u);
                out |= static_cast<std::uint32_t>(sum / 255u) << shift;
            }
            dst[i] = out;
        }
}

void BlendCoverageFloor(std::uint32_t* words, const std::int64_t* at, const std::uint8_t* coverage,
                        std::int64_t count, std::uint32_t word)
{
    const std::uint32_t alpha = word >> 24;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::uint32_t a = (coverage[i] * alpha + 127u) / 255u;
        const std::uint32_t d = words[at[i]];
        std::uint32_t out = 0;
        for (unsigned shift = 0; shift < 32; shift += 8) {
            const std::uint32_t sv = shift == 24 ? 255u : (word >> shift) & 255u;
            const std::uint32_t dv = (d >> shift) & 255u;
            out |= ((sv * a + dv * (255u - a) + 127u) / 255u) << shift;
        }
        words[at[i]] = out;
    }
}

void InverseMapFloor(std::uint32_t* dst, std::int64_t dstStride, std::int64_t left,
                     std::int64_t top, std::int64_t right, std::int64_t bottom,
                     const std::uint32_t* src, std::int64_t w, std::int64_t h, double x, double y,
                     double px, double py, double c, double s)
{
    const double fw = static_cast<double>(w);
    const double fh = static_cast<double>(h);
    for (std::int64_t ty = top; ty < bottom; ++ty)
        for (std::int64_t tx = left; tx < right; ++tx) {
            const double dx = static_cast<double>(tx) + (0.5 - x - px);
            const double dy = static_cast<double>(ty) + (0.5 - y - py);
            const double qx = px + c * dx + s * dy;
            const double qy = py - s * dx + c * dy;
            if (qx >= 0 && qx < fw && qy >= 0 && qy < fh)
                // Inside, both are positive: truncation is the floor.
                dst[ty * dstStride + tx] = src[static_cast<std::int64_t>(qy * fh / fh) * w +
                                               static_cast<std::int64_t>(qx * fw / fw)];
        }
}
