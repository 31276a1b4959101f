#pragma once

#include <glowfield/color.h>
#include <glowfield/image.h>

#include <cstdint>

// Text in the built-in font, drawn into the frame buffer of g_screen (or, in
// the form taking one, into an image). Each character is a cell kTextAdvance
// pixels wide and kTextLineHeight high; its glyph is 5 x 8 pixels at the
// cell's top-left, so there is one clear column between characters, and
// capitals and digits stand on the top 7 rows, with the 8th for the tails of
// g, j, p, q, y. Lines touch: a tail may meet the line below.
constexpr std::int32_t kTextAdvance = 6;
constexpr std::int32_t kTextLineHeight = 8;

// Draws `text` (bytes, not UTF-8 characters) with the first cell's top-left
// pixel at (x, y). Only the glyphs' set pixels are stored, in the colour's
// word; the rest of each cell is left as it was. '\n' starts a new line at x,
// kTextLineHeight lower. Every printable ASCII character (' ' to '~') has its
// glyph; any other byte is a box the size of a capital, so a character the
// font lacks is seen. A null or empty text draws nothing. Clipped to the
// target; any 32-bit position and any length work out in 64 bits.
void DrawText(std::int32_t x, std::int32_t y, const char* text, CColor colour);
void DrawText(CImage& target, std::int32_t x, std::int32_t y, const char* text, CColor colour);

// kTextAdvance times the number of bytes in the longest line (the width of
// its cells, the clear column after the last character included), and
// kTextLineHeight times the number of lines ('\n' count + 1). Both are 0 for
// a null or empty text; they saturate at INT32_MAX.
std::int32_t TextWidth(const char* text);
std::int32_t TextHeight(const char* text);
