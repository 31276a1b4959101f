#pragma once

#include <cstdint>

// The built-in font: 5 x 8 pixel glyphs, the project's own design, for the
// printable ASCII characters (U+0020 to U+007E), the Latin-1 Supplement
// (U+00A0 to U+00FF) and Latin Extended-A (U+0100 to U+017F), and a box for
// every other code point.
namespace font {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 8;

// The glyphs are numbered 0 to kGlyphCount - 1, the box last.
constexpr int kAsciiCount = 0x7F - 0x20;
constexpr int kLatinCount = 0x180 - 0xA0;
constexpr int kGlyphCount = kAsciiCount + kLatinCount + 1;
constexpr int kBoxIndex = kGlyphCount - 1;

constexpr int GlyphIndex(char32_t c)
{
    if (c >= 0x20 && c < 0x7F)
        return static_cast<int>(c - 0x20);
    if (c >= 0xA0 && c < 0x180)
        return kAsciiCount + static_cast<int>(c - 0xA0);
    return kBoxIndex;
}

// kGlyphHeight rows, top first; bit i of a row is the pixel in column i.
const std::uint8_t* GlyphRowsAt(int index);

inline const std::uint8_t* GlyphRowsOf(char32_t c)
{
    return GlyphRowsAt(GlyphIndex(c));
}

} // namespace font
