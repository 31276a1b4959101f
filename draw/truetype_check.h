#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The structure of a TrueType file, checked whole before stb_truetype reads
// it. stb_truetype trusts every offset and count in a font (its own notes
// say so), so a damaged or hostile file would make it read outside the
// file, recurse without end or allocate without bound. This check walks
// everything stb_truetype reads for the calls the fonts make: the table
// directory; head, maxp, hhea, hmtx, loca; the cmap subtable it picks; and
// every glyph's outline (contours, flags, coordinates; components, their
// nesting and the coordinates their transforms reach). Kerning tables are
// never read. Returns "" for a sound file, else why not.
namespace truetype {

struct Bounds {
    // The union of every glyph's box, in font units.
    std::int32_t xMin, yMin, xMax, yMax;
};

std::string CheckStructure(const unsigned char* data, std::size_t size, Bounds* bounds);

} // namespace truetype
