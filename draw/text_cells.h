#pragma once

#include "draw/surface.h"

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

// The glyph of c with its top-left pixel at (x, y), clipped pixel by pixel.
void DrawClipped(const Surface& s, Coord x, Coord y, unsigned char c, std::uint32_t word);

// The speed trick: glyphs wholly inside from lists of their set pixels.
void DrawFast(const Surface& s, Coord x, Coord y, const char* text, std::uint32_t word);

} // namespace glyphs
