// Text with each glyph wholly inside the target stored from a list of its
// set pixels made once from the font; a cell on an edge takes the plain
// glyph of text.cpp.

#include "draw/font.h"
#include "draw/text_cells.h"
#include <glowfield/text.h>

#include <cstdint>

namespace glyphs {

namespace {

constexpr int kCells = font::kGlyphWidth * font::kGlyphHeight;

// A glyph's set pixels, row by row, each as row * kGlyphWidth + column: an
// index into the offsets of the cell's pixels in the target. The list is
// padded to a multiple of 4 with its last pixel again (stored twice, it
// changes nothing), so that the loop steps 4 at a time and ends, at a count
// that depends on the text, after fewer steps.
struct PixelList {
    std::uint8_t count;
    std::uint8_t at[kCells + 3];
};

struct PixelLists {
    PixelList of[font::kGlyphCount];
};

PixelLists MakeLists()
{
    PixelLists lists{};
    for (int index = 0; index < font::kGlyphCount; ++index) {
        const std::uint8_t* rows = font::GlyphRowsAt(index);
        PixelList& list = lists.of[index];
        for (unsigned r = 0; r < font::kGlyphHeight; ++r)
            for (unsigned col = 0; col < font::kGlyphWidth; ++col)
                if ((rows[r] >> col & 1u) != 0)
                    list.at[list.count++] = static_cast<std::uint8_t>(r * font::kGlyphWidth + col);
        for (; list.count % 4 != 0; ++list.count)
            list.at[list.count] = list.at[list.count - 1];
    }
    return lists;
}

// Made once from the font, for every glyph.
const PixelLists& Lists()
{
    static const PixelLists lists = MakeLists();
    return lists;
}

} // namespace

void DrawFast(const Surface& s, Coord x, Coord y, const char* text, std::uint32_t word)
{
    if (text == nullptr || s.Empty())
        return;
    const PixelLists& lists = Lists();
    // Where each pixel of a cell is, from the cell's top-left pixel.
    Coord offset[kCells];
    for (int r = 0; r < font::kGlyphHeight; ++r)
        for (int col = 0; col < font::kGlyphWidth; ++col)
            offset[r * font::kGlyphWidth + col] = r * s.width + col;
    const auto cell = [&](Coord cx, Coord cy, int index) {
        if (cy >= s.top && cy + font::kGlyphHeight <= s.bottom && cx >= s.left &&
            cx + font::kGlyphWidth <= s.right) {
            CColor* origin = s.Row(cy) + cx;
            const PixelList& list = lists.of[index];
            for (int i = 0; i < list.count; i += 4)
                for (int k = 0; k < 4; ++k) {
                    const unsigned at = list.at[i + k];
                    draw::StoreWord(origin + offset[at], word);
                }
        } else {
            DrawClipped(s, cx, cy, index, word); // on an edge
        }
    };
    Walk(s, x, y, text, kTextAdvance, kTextLineHeight, cell);
}

} // namespace glyphs
