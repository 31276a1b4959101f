// CFont of <glowfield/font.h>: bitmap fonts from sheets of cells, TrueType
// fonts through stb_truetype, their glyph masks cached, and text in them.

#include <glowfield/font.h>

#include "draw/surface.h"
#include "draw/truetype_check.h"
#include "draw/utf8.h"
#include "platform/whole_file.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using draw::Coord;

// The result is false whatever happens, so a caller can report and leave in one statement, "return
// Fail(...)". A null error only drops the message.
bool Fail(std::string* error, const std::string& message)
{
    if (error != nullptr)
        *error = message;
    return false;
}

// A coverage mask with its top-left pixel at (x0, y0) from the glyph's
// origin, and how far the pen moves after it.
struct Glyph {
    Coord x0 = 0, y0 = 0;
    std::int32_t w = 0, h = 0;
    double advance = 0;
    // One byte a pixel, row after row with no padding, so pixel (i, j) is at j * w + i. A TrueType
    // glyph with nothing to draw leaves this empty and w and h at 0, which gives DrawMask no
    // pixels to visit.
    std::vector<std::uint8_t> mask;
};

// One TrueType height: its metrics in pixels, and each glyph once drawn.
struct Height {
    // Pixels per font unit; multiply a TrueType metric by this to get pixels.
    float scale = 0;
    Coord ascent = 0;
    Coord lineHeight = 0;
    // Every mask lies within these of its origin (from the glyph boxes).
    Coord left = 0, top = 0, right = 0, bottom = 0;
    std::unordered_map<char32_t, Glyph> glyphs;
};

// The messages that quote this limit spell out "64 MiB" themselves, so change them along with it.
constexpr std::size_t kMaxFontFileBytes = std::size_t{64} << 20;
constexpr std::int32_t kMaxCell = 1024;

} // namespace

// A load fills a fresh Data and hands it to the font as its last step, so a load that fails leaves
// the font as it was.
struct CFont::Data {
    bool trueType = false;
    // TrueType: the file, as checked, and stb_truetype's view of it.
    std::vector<unsigned char> file;
    // This points into the buffer of `file`, which must not be resized or replaced once
    // stbtt_InitFont has run.
    stbtt_fontinfo info{};
    truetype::Bounds bounds{};
    int glyphCount = 0;
    // Keyed by the exact height asked for. Map nodes stay put when others are added, so a Height&
    // stays good while the map grows, and going back to an earlier height finds its glyphs already
    // drawn.
    std::map<float, Height> heights;
    // Bitmap: a glyph for each cell from `first` on, and the box.
    char32_t first = 0;
    std::int32_t cellWidth = 0, cellHeight = 0;
    std::vector<Glyph> cells;
    Glyph box;
};

// What the free functions need of a font's insides.
struct FontAccess {
    // Hands out a mutable Data from a const font: drawing and measuring add to the TrueType caches
    // even though the font they are given is const.
    static CFont::Data* DataOf(const CFont& font) { return font.data_.get(); }
    static float HeightOf(const CFont& font) { return font.pixelHeight_; }
};

namespace {

// NaN must not get through: the height becomes a key of an ordered map, which needs keys that
// compare consistently.
bool ValidHeight(float h)
{
    return std::isfinite(h) && h >= 1.0f && h <= kFontMaxPixelHeight;
}

// Works out the metrics the first time a height is used and keeps them. Glyphs are not drawn here
// but one by one in TrueTypeGlyph.
Height& HeightFor(CFont::Data& d, float pixelHeight)
{
    const auto found = d.heights.find(pixelHeight);
    if (found != d.heights.end())
        return found->second;
    Height h;
    h.scale = stbtt_ScaleForPixelHeight(&d.info, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&d.info, &ascent, &descent, &gap);
    h.ascent = std::lround(ascent * double{h.scale});
    // The descent is negative below the baseline, so subtracting it adds to the height. With
    // ascent 1900, descent -500, gap 0 and 24 pixels, the scale is 0.01, the ascent 19 and the
    // line height 24. The minimum of 1 makes every newline move down, which Walk relies on when it
    // stops at the bottom edge.
    h.lineHeight = std::max<Coord>(1, std::lround((ascent - descent + gap) * double{h.scale}));
    // As stb_truetype rounds each glyph's box outward, with a pixel to
    // spare for the rounding of its float products.
    const auto scaled = [&h](std::int32_t units) {
        return static_cast<double>(units) * double{h.scale};
    };
    h.left = static_cast<Coord>(std::floor(scaled(d.bounds.xMin))) - 1;
    h.right = static_cast<Coord>(std::ceil(scaled(d.bounds.xMax))) + 1;
    // Font units run upwards and pixels downwards, so yMax gives the top and yMin the bottom. With
    // scale 0.01, ascent 19 and yMax 1850, the floor of -18.5 is -19, and the top is 19 - 19 - 1 =
    // -1.
    h.top = h.ascent + static_cast<Coord>(std::floor(-scaled(d.bounds.yMax))) - 1;
    h.bottom = h.ascent + static_cast<Coord>(std::ceil(-scaled(d.bounds.yMin))) + 1;
    return d.heights.emplace(pixelHeight, std::move(h)).first->second;
}

// The reference stays valid as more glyphs are added, since an unordered_map does not move its
// elements when it rehashes.
const Glyph& TrueTypeGlyph(CFont::Data& d, Height& h, char32_t c)
{
    const auto found = h.glyphs.find(c);
    if (found != h.glyphs.end())
        return found->second;
    int index = stbtt_FindGlyphIndex(&d.info, static_cast<int>(c));
    // Glyph 0 is the font's own "missing" glyph, which characters the font lacks get as well.
    if (index < 0 || index >= d.glyphCount)
        index = 0;
    Glyph g;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&d.info, index, &advance, &bearing);
    g.advance = advance * double{h.scale};
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&d.info, index, h.scale, h.scale, &x0, &y0, &x1, &y1);
    // A space has an empty box: it keeps its advance but gets no mask.
    if (x1 > x0 && y1 > y0) {
        g.x0 = x0;
        // stb_truetype measures the box from the baseline; adding the ascent makes it relative to
        // the top of the line. With ascent 19, a box starting at -14 begins 5 pixels down.
        g.y0 = h.ascent + y0;
        g.w = x1 - x0;
        g.h = y1 - y0;
        g.mask.assign(static_cast<std::size_t>(g.w) * static_cast<std::size_t>(g.h), 0);
        stbtt_MakeGlyphBitmap(&d.info, g.mask.data(), g.w, g.h, g.w, h.scale, h.scale, index);
    }
    return h.glyphs.emplace(c, std::move(g)).first->second;
}

const Glyph& BitmapGlyph(const CFont::Data& d, char32_t c)
{
    // The first test keeps the unsigned subtraction from wrapping round. With first = 32 and 96
    // cells, 'A' (65) is cell 33, and anything below 32 or above 127 gets the box.
    if (c >= d.first && c - d.first < d.cells.size())
        return d.cells[c - d.first];
    return d.box;
}

inline std::uint32_t Load(const CColor* p)
{
    return p->Packed();
}

// The blend of the header, for one pixel of coverage c.
inline void Blend(CColor* p, CColor colour, unsigned c)
{
    // Coverage scales the colour's alpha, rounded to nearest: 128 of 255 with alpha 128 gives 64.
    const unsigned a = (c * colour.a + 127u) / 255u;
    if (a == 0)
        return;
    // This takes both full coverage and an opaque colour, so the packed word can be stored without
    // reading the pixel beneath.
    if (a == 255) {
        draw::StoreWord(p, colour.Packed());
        return;
    }
    // The old pixel is copied before the write, as its alpha is needed too. With a = 64 over an
    // alpha of 128 the new alpha is 160; an opaque pixel stays opaque.
    const CColor d(Load(p));
    *p = CColor(BlendChannel(colour.r, d.r, static_cast<std::uint8_t>(a)),
                BlendChannel(colour.g, d.g, static_cast<std::uint8_t>(a)),
                BlendChannel(colour.b, d.b, static_cast<std::uint8_t>(a)),
                static_cast<std::uint8_t>((255u * a + unsigned{d.a} * (255u - a) + 127u) / 255u));
}

// A mask with its top-left pixel at (x, y), what of it is inside.
void DrawMask(const draw::Surface& s, Coord x, Coord y, const Glyph& g, CColor colour)
{
    // The ranges are in mask coordinates. A mask 8 wide at x = -3 on a surface whose left is 0
    // starts at column 3. A mask wholly outside gives an empty range, and the loops do nothing.
    const Coord i0 = std::max<Coord>(0, s.left - x);
    const Coord j0 = std::max<Coord>(0, s.top - y);
    const Coord i1 = std::min<Coord>(g.w, s.right - x);
    const Coord j1 = std::min<Coord>(g.h, s.bottom - y);
    for (Coord j = j0; j < j1; ++j) {
        const std::uint8_t* m = g.mask.data() + j * g.w;
        CColor* row = s.Row(y + j) + x;
        for (Coord i = i0; i < i1; ++i)
            if (m[i] != 0)
                Blend(row + i, colour, m[i]);
    }
}

// The layout of a font at its height: each line `lineHeight` below the one
// before, and every glyph's mask within [left, right) x [top, bottom) of
// the origin at the line's left.
struct Metrics {
    Coord lineHeight, left, top, right, bottom;
};

// Walks the text as DrawText reads it, calling glyph(originX, lineTop, g)
// for each character whose mask may be in sight; lines wholly above the
// top, and the rest of a line once past the right edge, cost only the step
// over their bytes, and the walk ends at the first line below the bottom.
template <typename LookUp, typename Each>
void Walk(const draw::Surface& s, const Metrics& m, Coord x, Coord y, const char* text,
          LookUp&& lookUp, Each&& each)
{
    // The pen keeps its fraction and only each origin is rounded, so errors do not add up.
    // Advances of 7.4 put glyphs at 0, 7, 15 and 22; rounding each advance first would give 0, 7,
    // 14 and 21.
    double pen = 0;
    const char* p = text;
    while (*p != '\0') {
        if (y + m.top >= s.bottom)
            return;
        if (*p == '\n') {
            pen = 0;
            y += m.lineHeight;
            ++p;
            continue;
        }
        const Coord origin = x + static_cast<Coord>(std::llround(pen));
        if (origin + m.left >= s.right || y + m.bottom <= s.top) {
            // Stopping at the newline lets the branch above handle it. The pen may be left behind,
            // since a newline resets it and otherwise the text is over. Looking at single bytes is
            // enough, as UTF-8 never uses the newline byte inside a longer character.
            while (*p != '\0' && *p != '\n')
                ++p;
            continue;
        }
        const utf8::Char c = utf8::Next(p);
        p += c.length;
        const Glyph& g = lookUp(c.code);
        // A glyph left of the surface is not drawn, but its advance still counts for those after
        // it.
        if (origin + m.right > s.left)
            each(origin, y, g);
        pen += g.advance;
    }
}

void DrawIn(const draw::Surface& s, const CFont& font, std::int32_t x, std::int32_t y,
            const char* text, CColor colour)
{
    CFont::Data* d = FontAccess::DataOf(font);
    if (d == nullptr || text == nullptr || s.Empty())
        return;
    const auto each = [&](Coord ox, Coord oy, const Glyph& g) {
        DrawMask(s, ox + g.x0, oy + g.y0, g, colour);
    };
    if (d->trueType) {
        Height& h = HeightFor(*d, FontAccess::HeightOf(font));
        const Metrics m{h.lineHeight, h.left, h.top, h.right, h.bottom};
        Walk(
            s, m, x, y, text, [&](char32_t c) -> const Glyph& { return TrueTypeGlyph(*d, h, c); },
            each);
    } else {
        // Cell masks start at the origin and fill the cell, so the cell itself is the bound.
        const Metrics m{d->cellHeight, 0, 0, d->cellWidth, d->cellHeight};
        Walk(
            s, m, x, y, text, [&](char32_t c) -> const Glyph& { return BitmapGlyph(*d, c); }, each);
    }
}

// The limit is tested before the cast, because converting an out-of-range double to an integer is
// undefined. Callers pass values of zero or more.
std::int32_t Saturate(double v)
{
    return v >= std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                         : static_cast<std::int32_t>(v);
}

bool ReadFile(const char* path, std::vector<unsigned char>& bytes, std::string* error)
{
    const std::string why = ReadFileWhole(path, kMaxFontFileBytes, "64 MiB", bytes);
    return why.empty() ? true : Fail(error, why);
}

} // namespace

CFont::CFont() : pixelHeight_(0) {}

bool CFont::Empty() const
{
    return data_ == nullptr;
}

bool CFont::LoadTrueType(const char* path, float pixelHeight, std::string* error)
{
    // Tested before the file is read, so a bad height costs no disk access.
    if (!ValidHeight(pixelHeight))
        return Fail(error, "cannot load a font at a height of " + std::to_string(pixelHeight) +
                               " pixels (1 to 1024)");
    std::vector<unsigned char> bytes;
    if (!ReadFile(path, bytes, error))
        return false;
    // The reason is collected apart from the caller's error so that the path can be put in front
    // of it.
    std::string why;
    if (LoadTrueTypeFromMemory(bytes.data(), bytes.size(), pixelHeight, &why))
        return true;
    return Fail(error, "cannot load '" + std::string(path) + "': " + why);
}

bool CFont::LoadTrueTypeFromMemory(const void* data, std::size_t size, float pixelHeight,
                                   std::string* error)
{
    if (!ValidHeight(pixelHeight))
        return Fail(error,
                    "a font height must be 1 to 1024 pixels, not " + std::to_string(pixelHeight));
    if (data == nullptr && size != 0)
        return Fail(error, "no data given");
    if (size > kMaxFontFileBytes)
        return Fail(error, "the font is larger than 64 MiB");
    auto d = std::make_shared<Data>();
    try {
        const auto* bytes = static_cast<const unsigned char*>(data);
        // The font keeps its own copy, so the caller may release its data after the call.
        d->file.assign(bytes, bytes + size);
    } catch (const std::bad_alloc&) {
        return Fail(error, "out of memory");
    }
    // This has to come before stb_truetype, which does not check the offsets it follows against
    // the file's size. It also supplies the bounds that HeightFor scales.
    const std::string problem =
        truetype::CheckStructure(d->file.data(), d->file.size(), &d->bounds);
    if (!problem.empty())
        return Fail(error, problem);
    if (stbtt_InitFont(&d->info, d->file.data(), 0) == 0)
        return Fail(error, "not a usable font (stb_truetype refused it)");
    d->glyphCount = d->info.numGlyphs;
    // Kerning is never asked for; with no tables it never could be.
    d->info.kern = 0;
    d->info.gpos = 0;
    d->trueType = true;
    data_ = std::move(d);
    pixelHeight_ = pixelHeight;
    return true;
}

// Only the number changes here; metrics and glyphs for a new height are made on first use. Bitmap
// fonts are refused, as their size is that of the cell.
bool CFont::SetPixelHeight(float pixelHeight)
{
    if (data_ == nullptr || !data_->trueType || !ValidHeight(pixelHeight))
        return false;
    pixelHeight_ = pixelHeight;
    return true;
}

bool CFont::LoadBitmap(const char* path, std::int32_t cellWidth, std::int32_t cellHeight,
                       char32_t first, std::string* error)
{
    CImage sheet;
    if (!sheet.LoadPng(path, error))
        return false;
    std::string why;
    if (LoadBitmap(sheet, cellWidth, cellHeight, first, &why))
        return true;
    return Fail(error, "cannot use '" + std::string(path) + "' as a font: " + why);
}

bool CFont::LoadBitmap(const CImage& sheet, std::int32_t cellWidth, std::int32_t cellHeight,
                       char32_t first, std::string* error)
{
    // This must precede the remainders and divisions below, which need cell sides other than zero.
    if (cellWidth < 1 || cellHeight < 1 || cellWidth > kMaxCell || cellHeight > kMaxCell)
        return Fail(error, "a cell must be 1 to 1024 pixels a side, not " +
                               std::to_string(cellWidth) + " x " + std::to_string(cellHeight));
    if (sheet.Empty())
        return Fail(error, "the sheet is empty");
    if (sheet.Width() % cellWidth != 0 || sheet.Height() % cellHeight != 0)
        return Fail(error, "the sheet (" + std::to_string(sheet.Width()) + " x " +
                               std::to_string(sheet.Height()) +
                               ") is not a whole number of cells of " + std::to_string(cellWidth) +
                               " x " + std::to_string(cellHeight));
    // Cells count from left to right, then down. A 128 x 48 sheet of 8 x 8 cells has 16 columns
    // and 6 rows; row 2, column 1 is cell 33.
    const std::int32_t columns = sheet.Width() / cellWidth;
    const std::int32_t rows = sheet.Height() / cellHeight;
    auto d = std::make_shared<Data>();
    d->first = first;
    d->cellWidth = cellWidth;
    d->cellHeight = cellHeight;
    const auto makeCell = [&](std::int32_t left, std::int32_t top) {
        Glyph g;
        g.w = cellWidth;
        g.h = cellHeight;
        g.advance = cellWidth;
        g.mask.resize(static_cast<std::size_t>(cellWidth) * static_cast<std::size_t>(cellHeight));
        for (std::int32_t j = 0; j < cellHeight; ++j)
            for (std::int32_t i = 0; i < cellWidth; ++i) {
                const CColor p = sheet.GetPixel(left + i, top + j);
                // Coverage is the brightest channel times alpha, so light glyphs work on black or
                // on transparency. Opaque (0, 200, 0) gives 200, and white at alpha 128 gives 128.
                const unsigned bright = std::max({p.r, p.g, p.b});
                g.mask[static_cast<std::size_t>(j * cellWidth + i)] =
                    static_cast<std::uint8_t>((unsigned{p.a} * bright + 127u) / 255u);
            }
        return g;
    };
    try {
        for (std::int32_t r = 0; r < rows; ++r)
            for (std::int32_t c = 0; c < columns; ++c)
                d->cells.push_back(makeCell(c * cellWidth, r * cellHeight));
    } catch (const std::bad_alloc&) {
        return Fail(error, "out of memory");
    }
    // The box: an outline of the cell less its last column and row.
    Glyph& box = d->box;
    box.w = cellWidth;
    box.h = cellHeight;
    box.advance = cellWidth;
    box.mask.assign(static_cast<std::size_t>(cellWidth) * static_cast<std::size_t>(cellHeight), 0);
    // The blank last column and row keep neighbouring boxes apart: an 8 x 8 cell gets a 7 x 7
    // outline. The minimum of 1 leaves something to see in a cell one pixel wide.
    const std::int32_t bw = std::max(1, cellWidth - 1);
    const std::int32_t bh = std::max(1, cellHeight - 1);
    for (std::int32_t j = 0; j < bh; ++j)
        for (std::int32_t i = 0; i < bw; ++i)
            if (i == 0 || j == 0 || i == bw - 1 || j == bh - 1)
                box.mask[static_cast<std::size_t>(j * cellWidth + i)] = 255;
    data_ = std::move(d);
    pixelHeight_ = 0;
    return true;
}

std::int32_t CFont::LineHeight() const
{
    if (data_ == nullptr)
        return 0;
    if (!data_->trueType)
        return data_->cellHeight;
    return static_cast<std::int32_t>(HeightFor(*data_, pixelHeight_).lineHeight);
}

void DrawText(const CFont& font, std::int32_t x, std::int32_t y, const char* text, CColor colour)
{
    DrawIn(draw::ScreenSurface(), font, x, y, text, colour);
}

void DrawText(CImage& target, const CFont& font, std::int32_t x, std::int32_t y, const char* text,
              CColor colour)
{
    DrawIn(draw::ImageSurface(target), font, x, y, text, colour);
}

// Measures how far the pen goes on the longest line, not the ink, so trailing spaces count.
// TrueType glyphs are drawn into the cache on the way, ready for DrawText.
std::int32_t TextWidth(const CFont& font, const char* text)
{
    CFont::Data* d = FontAccess::DataOf(font);
    if (d == nullptr || text == nullptr)
        return 0;
    Height* h = d->trueType ? &HeightFor(*d, FontAccess::HeightOf(font)) : nullptr;
    double longest = 0;
    double pen = 0;
    for (const char* p = text; *p != '\0';) {
        if (*p == '\n') {
            pen = 0;
            ++p;
            continue;
        }
        const utf8::Char c = utf8::Next(p);
        p += c.length;
        pen += h != nullptr ? TrueTypeGlyph(*d, *h, c.code).advance : d->cellWidth;
        // Rounded as Walk rounds an origin, so the width is where a next glyph would start: three
        // advances of 7.4 give 22.
        longest = std::max(longest, std::round(pen));
    }
    return Saturate(longest);
}

std::int32_t TextHeight(const CFont& font, const char* text)
{
    if (font.Empty() || text == nullptr || *text == '\0')
        return 0;
    // Each newline adds a line, even at the end: "a\nb\n" is three lines, or 72 pixels at a line
    // height of 24. Counting in double lets the product pass the 32-bit range before Saturate caps
    // it.
    double lines = 1;
    for (const char* p = text; *p != '\0'; ++p)
        lines += *p == '\n' ? 1 : 0;
    return Saturate(lines * font.LineHeight());
}
