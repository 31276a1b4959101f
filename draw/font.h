#pragma once

#include <cstdint>

// The built-in font: 5 x 8 pixel glyphs, the project's own design, one for
// every printable ASCII character and a box for every other byte.
namespace font {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 8;

// kGlyphHeight rows, top first; bit i of a row is the pixel in column i.
const std::uint8_t* GlyphRowsOf(unsigned char c);

} // namespace font
