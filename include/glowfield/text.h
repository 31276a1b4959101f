#pragma once

#include <glowfield/color.h>
#include <glowfield/image.h>

#include <cstdint>

// Text in the built-in font, drawn into the frame buffer of g_screen (or, in
// the forms taking one, into an image). Each character is a cell
// kTextAdvance pixels wide and kTextLineHeight high; its glyph is 5 x 8
// pixels at the cell's top-left, so there is one clear column between
// characters, and capitals and digits stand on the top 7 rows, with the 8th
// for the tails of g, j, p, q, y. Lines touch: a tail may meet the line
// below.
constexpr std::int32_t kTextAdvance = 6;
constexpr std::int32_t kTextLineHeight = 8;

// Draws `text`, UTF-8, with the first cell's top-left pixel at (x, y). A
// character is one code point: the font has glyphs for ASCII (U+0020 to
// U+007E), the Latin-1 Supplement (U+00A0 to U+00FF) and Latin Extended-A
// (U+0100 to U+017F: é, ü, ñ, ß, ł, ő ...); any other code point is one box
// the size of a capital, so a character the font lacks is seen. A byte that
// does not begin a well-formed UTF-8 sequence (an overlong form, a
// surrogate, a sequence cut short, a stray continuation byte, F5 to FF) is
// one box of its own, and the next character starts at the byte after it.
// '\n' starts a new line at x, kTextLineHeight lower. Only the glyphs' set
// pixels are stored, in the colour's word; the rest of each cell is left as
// it was. A null or empty text draws nothing. Clipped to the target; any
// 32-bit position and any length work out in 64 bits.
void DrawText(std::int32_t x, std::int32_t y, const char* text, CColor colour);
void DrawText(CImage& target, std::int32_t x, std::int32_t y, const char* text, CColor colour);

// The same at `scale` times the size: each pixel of a glyph a square of
// scale x scale pixels, cells kTextAdvance * scale apart and lines
// kTextLineHeight * scale. A scale below 1 draws nothing.
void DrawText(std::int32_t x, std::int32_t y, const char* text, std::int32_t scale, CColor colour);
void DrawText(CImage& target, std::int32_t x, std::int32_t y, const char* text, std::int32_t scale,
              CColor colour);

// kTextAdvance * scale times the number of characters (as DrawText counts
// them: code points and bad bytes) in the longest line, the clear column
// after the last character included; kTextLineHeight * scale times the
// number of lines ('\n' count + 1). Both are 0 for a null or empty text or
// a scale below 1; they saturate at INT32_MAX.
std::int32_t TextWidth(const char* text, std::int32_t scale = 1);
std::int32_t TextHeight(const char* text, std::int32_t scale = 1);
