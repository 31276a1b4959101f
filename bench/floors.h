#pragma once

#include <cstdint>

// What the hardware allows, to hold the shading against: `count` independent
// double square roots, as wide as the vector unit goes, and a plain fill of
// `count` 32-bit pixels. The sums are returned so nothing is optimised away.

// Vector widths of the square-root floor, in doubles.
enum class SqrtWidth {
    kScalar = 1,
    kSse2 = 2,
    kAvx = 4,
};

// Whether this build and this CPU can run that width.
bool SqrtWidthSupported(SqrtWidth width);

// The widest width supported here.
SqrtWidth WidestSqrtWidth();

const char* SqrtWidthName(SqrtWidth width);

// `count` square roots (rounded up to a whole number of vectors).
double SqrtFloor(SqrtWidth width, std::int64_t count);

// Stores `word` into `count` elements of `words`: the C library's word fill
// where it has one that is as fast as the machine stores (glibc's wmemset),
// a plain loop elsewhere.
void FillFloor(std::uint32_t* words, std::int64_t count, std::uint32_t word);

// Stores `word` into `rows` rows of `columns` elements each, the rows
// `stride` elements apart, starting at `first`: the pixels of a box.
void FillRowsFloor(std::uint32_t* first, std::int64_t rows, std::int64_t columns,
                   std::int64_t stride, std::uint32_t word);

// Stores `word` into `count` elements `stride` apart: a column of pixels.
void FillColumnFloor(std::uint32_t* first, std::int64_t count, std::int64_t stride,
                     std::uint32_t word);

// Two columns `gap` elements apart, in one pass down the rows: both of a
// row's stores, then the next row's.
void FillColumnPairFloor(std::uint32_t* first, std::int64_t gap, std::int64_t count,
                         std::int64_t stride, std::uint32_t word);

// Stores `word` at each of the `count` positions listed in `at`: the pixels
// of a line, in the order it stores them.
void StoreListFloor(std::uint32_t* words, const std::int64_t* at, std::int64_t count,
                    std::uint32_t word);
