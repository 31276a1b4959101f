#pragma once

#include <glowfield/color.h>
#include <glowfield/image.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// A font of the game's own: a bitmap font cut from a sheet of glyph cells,
// or a TrueType font at any pixel height. Text is UTF-8 and read as by the
// built-in font's DrawText (<glowfield/text.h>): a character is a code
// point, each byte that does not begin a well-formed sequence is U+FFFD on
// its own, and '\n' starts a new line.
//
// Each glyph is a coverage mask (0 clear to 255 ink) blended over the
// target in the text's colour: with coverage c and the colour's alpha A the
// glyph pixel's alpha is a = (c * A + 127) / 255, and it is blended with
// a exactly as DrawImageAlpha blends a pixel of that alpha (<glowfield/image.h>):
// BlendChannel(colour's channel, target's channel, a) for red, green and
// blue, and (255 * a + d * (255 - a) + 127) / 255 for the alpha d. A pixel
// of coverage 255 in an opaque colour stores the colour's word.
//
// Loading never ends the program: a missing, unreadable, truncated or
// corrupt file, or bad arguments, returns false, leaves the font as it was
// and, when `error` is given, puts there one line the caller can print.
// Copies of a font share its file and its cache of glyphs.
class CFont {
public:
    // The empty font: draws nothing, and measures 0.
    CFont();

    // A sheet of cells, each cellWidth x cellHeight, row after row from the
    // top-left, holding the glyphs of the code points from `first` on. A
    // cell's coverage at each pixel is alpha * max(red, green, blue) / 255,
    // rounded to nearest: white or any bright ink on a transparent or black
    // sheet. Every character advances cellWidth; lines are cellHeight apart;
    // a code point without a cell (and a bad byte) is a box outline of
    // cellWidth - 1 x cellHeight - 1 pixels. The sheet's sides must be whole
    // numbers of cells, each side of a cell 1 to 1024 pixels.
    bool LoadBitmap(const char* path, std::int32_t cellWidth, std::int32_t cellHeight,
                    char32_t first, std::string* error = nullptr);
    bool LoadBitmap(const CImage& sheet, std::int32_t cellWidth, std::int32_t cellHeight,
                    char32_t first, std::string* error = nullptr);

    // A TrueType (glyf outline) font file at `pixelHeight` pixels from its
    // highest ascent to its lowest descent, 1 to kFontMaxPixelHeight. The
    // whole file is checked before it is used. Glyphs are rasterised by
    // stb_truetype when first drawn at a height, antialiased, and kept. Each
    // glyph's mask (stb_truetype's, for the glyph at its integer origin) has
    // its origin at (x + round(pen), y + round(ascent)): pen is the sum of the
    // advances before it on the line, in pixels, unrounded; ascent is the
    // font's, scaled. There is no kerning. A code point the font lacks (and
    // a bad byte, where the font lacks U+FFFD) shows the font's own glyph
    // for that, glyph 0.
    bool LoadTrueType(const char* path, float pixelHeight, std::string* error = nullptr);
    bool LoadTrueTypeFromMemory(const void* data, std::size_t size, float pixelHeight,
                                std::string* error = nullptr);

    // A TrueType font at another height; its glyphs at each height are
    // rasterised once. False, and nothing changed, for a height out of range
    // or a font that is not TrueType.
    bool SetPixelHeight(float pixelHeight);

    bool Empty() const;
    // The distance between lines: for TrueType ascent - descent + line gap,
    // scaled and rounded; for a bitmap font the cell height.
    std::int32_t LineHeight() const;

    struct Data;

private:
    std::shared_ptr<Data> data_;
    float pixelHeight_;

    friend struct FontAccess;
};

constexpr float kFontMaxPixelHeight = 1024.0f;

// `text` in `font` with the first line's top-left corner at (x, y); lines
// LineHeight() apart. Clipped to the target; any 32-bit position works out.
// An empty font, or a null or empty text, draws nothing.
void DrawText(const CFont& font, std::int32_t x, std::int32_t y, const char* text, CColor colour);
void DrawText(CImage& target, const CFont& font, std::int32_t x, std::int32_t y, const char* text,
              CColor colour);

// The longest line's width (for TrueType its advances summed and rounded;
// for a bitmap font the cell width times its characters) and LineHeight()
// times the number of lines. 0 for an empty font or a null or empty text;
// they saturate at INT32_MAX.
std::int32_t TextWidth(const CFont& font, const char* text);
std::int32_t TextHeight(const CFont& font, const char* text);
