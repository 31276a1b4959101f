#include <glowfield/text.h>

#include "draw/font.h"
#include "draw/text_cells.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

using draw::Coord;

std::int32_t Saturate(Coord v)
{
    return static_cast<std::int32_t>(std::min<Coord>(v, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

namespace glyphs {

void DrawClipped(const Surface& s, Coord x, Coord y, unsigned char c, std::uint32_t word)
{
    const std::uint8_t* rows = font::GlyphRowsOf(c);
    for (int r = 0; r < font::kGlyphHeight; ++r) {
        const Coord py = y + r;
        if (py < 0 || py >= s.height)
            continue;
        for (int col = 0; col < font::kGlyphWidth; ++col) {
            const Coord px = x + col;
            if ((rows[r] >> col & 1u) && px >= 0 && px < s.width)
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
    Coord cx = x;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\n') {
            cx = x;
            y += kTextLineHeight;
            continue;
        }
        // Cells wholly left of, right of, above or below the target cost
        // only the step to the next.
        if (cx < s.width && cx + kTextAdvance > 0 && y < s.height && y + kTextLineHeight > 0)
            DrawClipped(s, cx, y, static_cast<unsigned char>(*p), word);
        cx += kTextAdvance;
    }
}

} // namespace glyphs

void DrawText(std::int32_t x, std::int32_t y, const char* text, CColor colour)
{
    glyphs::DrawFast(draw::ScreenSurface(), x, y, text, colour.Packed());
}

void DrawText(CImage& target, std::int32_t x, std::int32_t y, const char* text, CColor colour)
{
    glyphs::DrawFast(draw::ImageSurface(target), x, y, text, colour.Packed());
}

std::int32_t TextWidth(const char* text)
{
    if (text == nullptr)
        return 0;
    Coord longest = 0;
    Coord line = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\n') {
            line = 0;
            continue;
        }
        longest = std::max(longest, ++line);
    }
    return Saturate(longest * kTextAdvance);
}

std::int32_t TextHeight(const char* text)
{
    if (text == nullptr || *text == '\0')
        return 0;
    Coord lines = 1;
    for (const char* p = text; *p != '\0'; ++p)
        lines += *p == '\n' ? 1 : 0;
    return Saturate(lines * kTextLineHeight);
}
