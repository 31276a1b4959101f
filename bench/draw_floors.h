#pragma once

#include <cstdint>

// The floors the circles, triangles, images and text are held against, in a
// file of their own so the compiler cannot fold them into the code timed
// beside them.

// A run of `length` pixels from buffer position `at`.
struct Span {
    std::int64_t at;
    std::int64_t length;
};

// Stores `word` into every pixel of `count` spans: a shape's rows, known
// beforehand.
void StoreSpansFloor(std::uint32_t* words, const Span* spans, std::int64_t count,
                     std::uint32_t word);

// Copies `rows` rows of `columns` pixels with memcpy, each stride apart.
void CopyRowsFloor(std::uint32_t* dst, std::int64_t dstStride, const std::uint32_t* src,
                   std::int64_t srcStride, std::int64_t rows, std::int64_t columns);

// The alpha blend over `rows` rows of `columns` pixels, as a plain loop over
// 0xAARRGGBB words that the compiler vectorises: each channel
// d = (s * a + d * (255 - a) + 127) / 255 in 16 bits, the alpha as if s were
// 255.
void BlendRowsFloor(std::uint32_t* dst, std::int64_t dstStride, const std::uint32_t* src,
                    std::int64_t srcStride, std::int64_t rows, std::int64_t columns);

// Blends `word`'s colour over `count` pixels, pixel at[i] with coverage
// coverage[i], as text in a font of the game's own is blended
// (<glowfield/font.h>): a = (c * A + 127) / 255, then the blend above.
void BlendCoverageFloor(std::uint32_t* words, const std::int64_t* at, const std::uint8_t* coverage,
                        std::int64_t count, std::uint32_t word);

// A plain loop over the box [left, right) x [top, bottom) of the target
// mapping each pixel centre back through a turn by (c, s) about the pivot
// (px, py) of a w x h sprite cornered at (x, y), as DrawSprite's rule does,
// and storing the source pixel where it lands inside.
void InverseMapFloor(std::uint32_t* dst, std::int64_t dstStride, std::int64_t left,
                     std::int64_t top, std::int64_t right, std::int64_t bottom,
                     const std::uint32_t* src, std::int64_t w, std::int64_t h, double x, double y,
                     double px, double py, double c, double s);
