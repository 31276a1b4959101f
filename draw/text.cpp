/*
 * Draws UTF-8 text in a bitmap font on the screen or an image, and measures the room a text takes.
 * The public forms make a Surface and hand it to Draw, which takes the fast way at scale 1 and
 * scaled squares otherwise. Both ways leave it to Walk to find the cells in sight and give it a
 * function that stores one glyph. Measuring needs no surface, but breaks lines and steps over
 * characters as Walk does.
 */
#include <glowfield/text.h>

#include "draw/font.h"
#include "draw/text_cells.h"
#include "draw/utf8.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

using draw::Coord;

// Caps from above only: the callers multiply counts by a scale of at least 1, and a product such
// as 3000000000 comes out as 2147483647.
std::int32_t Saturate(Coord v)
{
    return static_cast<std::int32_t>(std::min<Coord>(v, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

namespace glyphs {

void DrawClipped(const Surface& s, Coord x, Coord y, int index, std::uint32_t word)
{
    const std::uint8_t* rows = font::GlyphRowsAt(index);
    for (int r = 0; r < font::kGlyphHeight; ++r) {
        const Coord py = y + r;
        if (py < s.top || py >= s.bottom)
            continue;
        for (int col = 0; col < font::kGlyphWidth; ++col) {
            const Coord px = x + col;
            // Bit 0 of a row is its leftmost column: 0b101 sets columns 0 and 2.
            if ((rows[r] >> col & 1u) && px >= s.left && px < s.right)
                draw::StoreWord(s.Row(py) + px, word);
        }
    }
}

// The plain way: every pixel of every cell in sight tested against the edges.
// DrawText takes the faster way of text_fast.cpp, which stores the same.
void DrawPlain(const Surface& s, Coord x, Coord y, const char* text, std::uint32_t word)
{
    if (text == nullptr || s.Empty())
        return;
    Walk(s, x, y, text, kTextAdvance, kTextLineHeight,
         [&](Coord cx, Coord cy, int index) { DrawClipped(s, cx, cy, index, word); });
}

// Each set pixel of a glyph as a square, clipped to the surface: a cell on
// the edge costs what of it is inside.
void DrawScaled(const Surface& s, Coord x, Coord y, const char* text, Coord scale,
                std::uint32_t word)
{
    if (text == nullptr || s.Empty() || scale < 1)
        return;
    const auto cell = [&](Coord cx, Coord cy, int index) {
        const std::uint8_t* rows = font::GlyphRowsAt(index);
        for (int r = 0; r < font::kGlyphHeight; ++r) {
            const Coord top = draw::ClipLow(cy + r * scale, s.top);
            // ClipHigh takes the last row itself, hence the - 1: at scale 3, glyph row 2 covers cy
            // + 6 to cy + 8. For a square off the surface top is greater than bottom, so StoreSpan
            // only gets rows inside, as it requires.
            const Coord bottom = draw::ClipHigh(cy + (r + 1) * scale - 1, s.bottom);
            for (int col = 0; col < font::kGlyphWidth; ++col) {
                if ((rows[r] >> col & 1u) == 0)
                    continue;
                const Coord left = cx + col * scale;
                for (Coord py = top; py <= bottom; ++py)
                    draw::StoreSpan(s, py, left, left + scale - 1, word);
            }
        }
    };
    Walk(s, x, y, text, kTextAdvance * scale, kTextLineHeight * scale, cell);
}

} // namespace glyphs

namespace {

void Draw(const draw::Surface& s, std::int32_t x, std::int32_t y, const char* text,
          std::int32_t scale, CColor colour)
{
    // A scale below 1 also goes to DrawScaled, which stores nothing for it.
    if (scale == 1)
        glyphs::DrawFast(s, x, y, text, colour.Packed());
    else
        glyphs::DrawScaled(s, x, y, text, scale, colour.Packed());
}

} // namespace

void DrawText(std::int32_t x, std::int32_t y, const char* text, CColor colour)
{
    Draw(draw::ScreenSurface(), x, y, text, 1, colour);
}

void DrawText(CImage& target, std::int32_t x, std::int32_t y, const char* text, CColor colour)
{
    Draw(draw::ImageSurface(target), x, y, text, 1, colour);
}

void DrawText(std::int32_t x, std::int32_t y, const char* text, std::int32_t scale, CColor colour)
{
    Draw(draw::ScreenSurface(), x, y, text, scale, colour);
}

void DrawText(CImage& target, std::int32_t x, std::int32_t y, const char* text, std::int32_t scale,
              CColor colour)
{
    Draw(draw::ImageSurface(target), x, y, text, scale, colour);
}

// Counts characters, not bytes, on the longest line, each a full advance wide, the last one too.
std::int32_t TextWidth(const char* text, std::int32_t scale)
{
    if (text == nullptr || scale < 1)
        return 0;
    Coord longest = 0;
    Coord line = 0;
    for (const char* p = text; *p != '\0';) {
        if (*p == '\n') {
            line = 0;
            ++p;
            continue;
        }
        p += utf8::Next(p).length;
        longest = std::max(longest, ++line);
    }
    return Saturate(longest * kTextAdvance * scale);
}

// A newline at the end opens one more line: "a" and a newline count as two.
std::int32_t TextHeight(const char* text, std::int32_t scale)
{
    if (text == nullptr || *text == '\0' || scale < 1)
        return 0;
    Coord lines = 1;
    for (const char* p = text; *p != '\0'; ++p)
        lines += *p == '\n' ? 1 : 0;
    return Saturate(lines * kTextLineHeight * scale);
}
