#pragma once

#include "draw/surface.h"

#include "draw/font.h"
#include "draw/utf8.h"

#include <cstdint>

// The two ways text is stored. The plain one tests every pixel of every cell
// against the edges; the fast one stores a glyph wholly inside the target
// from a list of its set pixels made once from the font, and leaves the
// cells on an edge to the plain glyph. Both store the pixels of the rule in
// text.h, and the tests hold one against the other.
namespace glyphs {

using draw::Coord;
using draw::Surface;

void DrawPlain(const Surface& s, Coord x, Coord y, const char* text, std::uint32_t word);

// The plain way at `scale` (1 or more) times the size; DrawPlain is scale 1.
void DrawScaled(const Surface& s, Coord x, Coord y, const char* text, Coord scale,
                std::uint32_t word);

// Glyph `index` of the font with its top-left pixel at (x, y), clipped pixel
// by pixel.
void DrawClipped(const Surface& s, Coord x, Coord y, int index, std::uint32_t word);

// The speed trick: glyphs wholly inside from lists of their set pixels.
void DrawFast(const Surface& s, Coord x, Coord y, const char* text, std::uint32_t word);

// Walks `text` as DrawText reads it: calls cell(x, y, glyph index) for each
// character whose cell, `advance` wide and `line` high (in pixels), may
// touch the surface, from the first cell at (x, y). A line is left at its
// first cell past the right edge, or whole when it lies above the top, and
// the text at its first line below the bottom, so the walk costs no more
// than the characters up to there and no coordinate grows past the target.
template <typename Cell>
void Walk(const Surface& s, Coord x, Coord y, const char* text, Coord advance, Coord line,
          Cell&& cell)
{
    Coord cx = x;
    const char* p = text;
    while (*p != '\0') {
        if (y >= s.bottom)
            return;
        if (*p == '\n') {
            cx = x;
            y += line;
            ++p;
            continue;
        }
        if (cx >= s.right || y + line <= s.top) {
            while (*p != '\0' && *p != '\n')
                ++p;
            continue;
        }
        const utf8::Char c = utf8::Next(p);
        p += c.length;
        if (cx + advance > s.left)
            cell(cx, y, font::GlyphIndex(c.code));
        cx += advance;
    }
}

} // namespace glyphs
