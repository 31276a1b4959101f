#include "bench/draw_floors.h"

#include <algorithm>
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
    for (std::int64_t y = 0; y < rows; ++y, dst += dstStride, src += srcStride) {
        auto* d = reinterpret_cast<unsigned char*>(dst);
        const auto* s = reinterpret_cast<const unsigned char*>(src);
        for (std::int64_t i = 0; i < 4 * columns; i += 4) {
            const unsigned a = s[i + 3];
            for (int c = 0; c < 4; ++c) {
                const unsigned sv = c == 3 ? 255u : s[i + c];
                d[i + c] = static_cast<unsigned char>((sv * a + d[i + c] * (255 - a) + 127) / 255);
            }
        }
    }
}
