#pragma once

#include "draw/font.h"

#include <cstddef>
#include <cstdint>

// How the built-in font's glyphs are written in its sources: each one as
// text, '#' a set pixel and '.' a clear one, kGlyphWidth characters a row.
namespace font {

struct GlyphRows {
    std::uint8_t rows[kGlyphHeight];
};

// `Rows` rows of art from row `first` down; row bit i is column i, so the
// leftmost pixel is bit 0.
template <int Rows, std::size_t N>
constexpr GlyphRows Art(const char (&art)[N], int first = 0, GlyphRows g = {})
{
    static_assert(N == kGlyphWidth * Rows + 1, "each row is 5 characters");
    for (int y = 0; y < Rows; ++y) {
        unsigned row = 0;
        for (int x = 0; x < kGlyphWidth; ++x)
            if (art[y * kGlyphWidth + x] == '#')
                row |= 1u << x;
        g.rows[first + y] = static_cast<std::uint8_t>(row);
    }
    return g;
}

// A whole glyph: kGlyphHeight rows.
template <std::size_t N> constexpr GlyphRows Glyph(const char (&art)[N])
{
    return Art<kGlyphHeight>(art);
}

// The printable ASCII glyph of c (' ' to '~').
const GlyphRows& Ascii(char c);
// Every code point the font lacks.
const GlyphRows& Box();

} // namespace font
