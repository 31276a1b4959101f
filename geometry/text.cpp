#include <glowfield/text.h>

#include "geometry/font.h"
#include "geometry/surface.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

using draw::Coord;
using draw::Surface;

std::int32_t Saturate(Coord v)
{
    return static_cast<std::int32_t>(std::min<Coord>(v, std::numeric_limits<std::int32_t>::max()));
}

// For each pattern of a glyph row, a mask word per column: all ones where
// the pixel is set.
struct RowMasks {
    std::uint32_t column[32][font::kGlyphWidth];
};

constexpr RowMasks MakeRowMasks()
{
    RowMasks m{};
    for (unsigned pattern = 0; pattern < 32; ++pattern)
        for (int c = 0; c < font::kGlyphWidth; ++c)
            m.column[pattern][c] = (pattern >> c & 1u) != 0 ? 0xFFFFFFFFu : 0u;
    return m;
}

constexpr RowMasks kRowMasks = MakeRowMasks();

// The glyph of c with its top-left pixel at (x, y). A glyph wholly inside
// is stored a row of five pixels at a time through masks, each pixel keeping
// its word or taking the colour's, with no branch on the bits, which depend
// on the text: 100 characters in 1191 ns against 1400 ns for a test and a
// store per set pixel (bench/draw_bench.cpp, two runs one after the other).
// A glyph on the edge tests each pixel.
void DrawGlyph(const Surface& s, Coord x, Coord y, unsigned char c, std::uint32_t word)
{
    const std::uint8_t* rows = font::GlyphRowsOf(c);
    if (x >= 0 && y >= 0 && x + font::kGlyphWidth <= s.width &&
        y + font::kGlyphHeight <= s.height) {
        CColor* p = s.Row(y) + x;
        for (int r = 0; r < font::kGlyphHeight; ++r, p += s.width) {
            const std::uint32_t* mask = kRowMasks.column[rows[r] & 31u];
            std::uint32_t old[font::kGlyphWidth];
            std::memcpy(old, static_cast<const void*>(p), sizeof old);
            for (int col = 0; col < font::kGlyphWidth; ++col)
                old[col] ^= (old[col] ^ word) & mask[col];
            std::memcpy(static_cast<void*>(p), old, sizeof old);
        }
        return;
    }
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

void Draw(const Surface& s, Coord x, Coord y, const char* text, CColor colour)
{
    if (text == nullptr || s.Empty())
        return;
    const std::uint32_t word = colour.Packed();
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
            DrawGlyph(s, cx, y, static_cast<unsigned char>(*p), word);
        cx += kTextAdvance;
    }
}

} // namespace

void DrawText(std::int32_t x, std::int32_t y, const char* text, CColor colour)
{
    Draw(draw::ScreenSurface(), x, y, text, colour);
}

void DrawText(CImage& target, std::int32_t x, std::int32_t y, const char* text, CColor colour)
{
    Draw(draw::ImageSurface(target), x, y, text, colour);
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
