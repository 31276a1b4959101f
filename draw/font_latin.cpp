// The built-in font beyond ASCII: the Latin-1 Supplement and Latin
// Extended-A. A letter with a mark above is the letter's body on rows 2 to 6
// under a mark on rows 0 and 1: lower case as in ASCII, capitals as small
// capitals of five rows, the only way a mark fits in the cell. (So O with a
// mark looks like o with the same mark; C, S, W and Z have small capitals
// drawn apart from their lower case.) A mark below (cedilla, ogonek) takes
// the bottom row, which capitals and these letters leave free. The rest is drawn
// glyph by glyph.

#include "draw/font.h"

#include "draw/font_art.h"

#include <array>
#include <cstdint>

namespace font {

namespace {

// The two top rows of a cell, in the bit order of GlyphRows: bit 0 is the leftmost column. A mark
// carries no position of its own, since Over always puts it on rows 0 and 1.
struct Mark {
    std::uint8_t rows[2];
};

// Packs ten characters of art. Art<2> writes rows 0 and 1 of an otherwise empty glyph, and these
// two are copied out. Art with another number of characters fails Art's static_assert, so a
// dropped '.' stops the build instead of shifting the mark.
template <std::size_t N> constexpr Mark Above(const char (&art)[N])
{
    const GlyphRows g = Art<2>(art);
    return {{g.rows[0], g.rows[1]}};
}

// Packs a single row of five characters. The result is the bare byte that Under stores, so the
// same art can serve as a named mark or be written in place, as eng does.
template <std::size_t N> constexpr std::uint8_t Below(const char (&art)[N])
{
    return Art<1>(art).rows[0];
}

// Worked through Art: ".#..." sets bit 1, giving 2, and "..#.." sets bit 2, giving 4, so the rows
// are {2, 4}. Read as art, the stroke runs down to the right, although the higher bit is the pixel
// further right.
constexpr Mark kGrave = Above(".#..."
                              "..#..");
constexpr Mark kAcute = Above("...#."
                              "..#..");
constexpr Mark kCircumflex = Above("..#.."
                                   ".#.#.");
constexpr Mark kTilde = Above(".##.#"
                              "#..#.");
// The second row is blank on purpose: it keeps a clear line between the dots and a body that
// starts on row 2. The macron and the dot do the same; marks two rows high touch the row above the
// body.
constexpr Mark kDiaeresis = Above(".#.#."
                                  ".....");
// Closed by the top row of a and A.
constexpr Mark kRing = Above(".###."
                             ".#.#.");
constexpr Mark kMacron = Above(".###."
                               ".....");
constexpr Mark kBreve = Above("#...#"
                              ".###.");
constexpr Mark kDot = Above("..#.."
                            ".....");
constexpr Mark kCaron = Above(".#.#."
                              "..#..");
constexpr Mark kDoubleAcute = Above("..#.#"
                                    ".#.#.");
// The cedilla of g, which its tail leaves no room for below.
constexpr Mark kTurnedComma = Above("..#.."
                                    "..#..");
// Over j, whose stem is a column to the right.
constexpr Mark kCircumflexRight = Above("...#."
                                        "..#.#");
// Not the same as leaving a letter alone: put through Over, it clears rows 0 and 1. That is how
// the dotless i is made from the ordinary one.
constexpr Mark kNone = Above("....."
                             ".....");

// Bits 1 and 2, so the byte is 6. The ogonek below it sets bits 3 and 4, which is 24, and so sits
// at the right edge of the cell.
constexpr std::uint8_t kCedilla = Below(".##..");
constexpr std::uint8_t kOgonek = Below("...##");

// Replaces the two rows, it does not merge them: whatever the body had there is gone. This removes
// the dot of i before an accent goes on, but it would also cut the top off a full-height capital
// or a tall letter, which is why capitals come from Cap and letters such as h and l are drawn
// whole. The body is taken by value, so the shared ASCII glyph it was copied from does not change.
GlyphRows Over(GlyphRows body, const Mark& mark)
{
    body.rows[0] = mark.rows[0];
    body.rows[1] = mark.rows[1];
    return body;
}

// Replaces row 7 outright, so it suits bodies that have nothing there; a tail on that row would be
// lost. Rows 0 to 6 stay as they are, and full-height capitals can be used without shrinking them.
GlyphRows Under(GlyphRows body, std::uint8_t mark)
{
    body.rows[kGlyphHeight - 1] = mark;
    return body;
}

// Starts the art at row 2, so its five rows fill rows 2 to 6. Rows 0, 1 and 7 stay zero from Art's
// default glyph, ready for Over to fill the first two.
template <std::size_t N> constexpr GlyphRows SmallCapital(const char (&art)[N])
{
    return Art<5>(art, 2);
}

// The capitals that take a mark above, five rows high.
GlyphRows Cap(char c)
{
    // Each capital that is passed to Over needs a case here, whether it is named directly or comes
    // through pair. K has none because it takes just a cedilla, and pairBelow uses the full-height
    // ASCII capital.
    switch (c) {
    case 'A':
        return SmallCapital(".###."
                            "#...#"
                            "#####"
                            "#...#"
                            "#...#");
    case 'C':
        return SmallCapital(".###."
                            "#...#"
                            "#...."
                            "#...#"
                            ".###.");
    case 'D':
        return SmallCapital("####."
                            "#...#"
                            "#...#"
                            "#...#"
                            "####.");
    case 'E':
        return SmallCapital("#####"
                            "#...."
                            "####."
                            "#...."
                            "#####");
    case 'G':
        return SmallCapital(".####"
                            "#...."
                            "#..##"
                            "#...#"
                            ".###.");
    case 'H':
        return SmallCapital("#...#"
                            "#...#"
                            "#####"
                            "#...#"
                            "#...#");
    case 'I':
        return SmallCapital(".###."
                            "..#.."
                            "..#.."
                            "..#.."
                            ".###.");
    case 'J':
        return SmallCapital("..###"
                            "...#."
                            "...#."
                            "#..#."
                            ".##..");
    case 'L':
        return SmallCapital("#...."
                            "#...."
                            "#...."
                            "#...."
                            "#####");
    case 'N':
        return SmallCapital("#...#"
                            "##..#"
                            "#.#.#"
                            "#..##"
                            "#...#");
    case 'O':
        return SmallCapital(".###."
                            "#...#"
                            "#...#"
                            "#...#"
                            ".###.");
    case 'R':
        return SmallCapital("####."
                            "#...#"
                            "####."
                            "#..#."
                            "#...#");
    case 'S':
        return SmallCapital(".###."
                            "#...."
                            ".###."
                            "....#"
                            "####.");
    case 'T':
        return SmallCapital("#####"
                            "..#.."
                            "..#.."
                            "..#.."
                            "..#..");
    case 'U':
        return SmallCapital("#...#"
                            "#...#"
                            "#...#"
                            "#...#"
                            ".###.");
    case 'W':
        return SmallCapital("#...#"
                            "#...#"
                            "#.#.#"
                            "##.##"
                            "#...#");
    case 'Y':
        return SmallCapital("#...#"
                            ".#.#."
                            "..#.."
                            "..#.."
                            "..#..");
    case 'Z':
        return SmallCapital("#####"
                            "...##"
                            "..#.."
                            "##..."
                            "#####");
    // A capital without a case gives the box as its body. Nothing fails at build time or at run
    // time: Over then replaces the box's top two rows with the mark, so a forgotten letter shows
    // up only as a wrong picture.
    default:
        return Box();
    }
}

// Returns a copy of what Ascii refers to, so the callers can change rows freely without touching
// the ASCII font. Like Ascii, it is meant for ' ' to '~'.
GlyphRows Letter(char c)
{
    return Ascii(c);
}

using Glyphs = std::array<GlyphRows, kLatinCount>;

// U+00A0 to U+00FF.
void Latin1(Glyphs& g)
{
    // Gives a reference to the entry, so that a glyph can be assigned by its code point. The index
    // is not checked: c must lie from 0xA0 to 0x17F, which gives 0 to 223 in an array of 224. A
    // smaller c would wrap round, being unsigned, to a huge index.
    const auto at = [&g](char32_t c) -> GlyphRows& { return g[c - 0xA0]; };
    at(0xA0) = Letter(' '); // no-break space
    at(0xA1) = Glyph("....."
                     "....."
                     "..#.."
                     "....."
                     "..#.."
                     "..#.."
                     "..#.."
                     "..#.."); // inverted !
    at(0xA2) = Glyph("....."
                     "..#.."
                     ".####"
                     "#.#.."
                     "#.#.."
                     ".####"
                     "..#.."
                     "....."); // cent
    at(0xA3) = Glyph("..##."
                     ".#..#"
                     ".#..."
                     "###.."
                     ".#..."
                     ".#..#"
                     "#.##."
                     "....."); // pound
    at(0xA4) = Glyph("....."
                     "#...#"
                     ".###."
                     ".#.#."
                     ".###."
                     "#...#"
                     "....."
                     "....."); // currency
    at(0xA5) = Glyph("#...#"
                     ".#.#."
                     "#####"
                     "..#.."
                     "#####"
                     "..#.."
                     "..#.."
                     "....."); // yen
    at(0xA6) = Glyph("..#.."
                     "..#.."
                     "..#.."
                     "....."
                     "..#.."
                     "..#.."
                     "..#.."
                     "....."); // broken bar
    at(0xA7) = Glyph(".####"
                     "#...."
                     ".###."
                     "#...#"
                     ".###."
                     "....#"
                     "####."
                     "....."); // section
    // A mark standing alone is put over the space's body, so it sits at the same height as it does
    // over a letter. The acute accent at 0xB4 is made the same way.
    at(0xA8) = Over(Letter(' '), kDiaeresis);
    at(0xA9) = Glyph(".###."
                     "#...#"
                     "#.###"
                     "##..#"
                     "#.###"
                     "#...#"
                     ".###."
                     "....."); // copyright
    at(0xAA) = Glyph(".##.."
                     "...#."
                     ".###."
                     "#..#."
                     ".###."
                     "....."
                     "####."
                     "....."); // feminine ordinal
    at(0xAB) = Glyph("....."
                     "....."
                     "..#.#"
                     ".#.#."
                     "#.#.."
                     ".#.#."
                     "..#.#"
                     "....."); // <<
    at(0xAC) = Glyph("....."
                     "....."
                     "....."
                     "#####"
                     "....#"
                     "....#"
                     "....."
                     "....."); // not
    at(0xAD) = Letter('-');    // soft hyphen, shown where it stands
    at(0xAE) = Glyph(".###."
                     "###.#"
                     "##.##"
                     "###.#"
                     "##.##"
                     ".###."
                     "....."
                     "....."); // registered
    // Drawn apart from kMacron, which is three pixels wide: this one fills all five columns, so
    // neighbouring macrons are parted by nothing but the spacing between cells.
    at(0xAF) = Glyph("#####"
                     "....."
                     "....."
                     "....."
                     "....."
                     "....."
                     "....."
                     "....."); // macron
    at(0xB0) = Glyph(".##.."
                     "#..#."
                     "#..#."
                     ".##.."
                     "....."
                     "....."
                     "....."
                     "....."); // degree
    at(0xB1) = Glyph("....."
                     "..#.."
                     "..#.."
                     "#####"
                     "..#.."
                     "..#.."
                     "#####"
                     "....."); // plus-minus
    at(0xB2) = Glyph(".##.."
                     "...#."
                     "..#.."
                     ".#..."
                     ".###."
                     "....."
                     "....."
                     "....."); // superscript 2
    at(0xB3) = Glyph(".##.."
                     "...#."
                     "..#.."
                     "...#."
                     ".##.."
                     "....."
                     "....."
                     "....."); // superscript 3
    at(0xB4) = Over(Letter(' '), kAcute);
    // The left stem goes on into row 7, the row that marks below a letter use elsewhere.
    at(0xB5) = Glyph("....."
                     "....."
                     "#...#"
                     "#...#"
                     "#...#"
                     "#..##"
                     "###.#"
                     "#...."); // micro
    at(0xB6) = Glyph(".####"
                     "###.#"
                     "###.#"
                     ".##.#"
                     "..#.#"
                     "..#.#"
                     "..#.#"
                     "....."); // pilcrow
    at(0xB7) = Glyph("....."
                     "....."
                     "....."
                     "..#.."
                     "....."
                     "....."
                     "....."
                     "....."); // middle dot
    // The bottom row is the same as kCedilla. The pixel on row 6 is the joint that a letter's own
    // last row supplies when the mark is placed by Under.
    at(0xB8) = Glyph("....."
                     "....."
                     "....."
                     "....."
                     "....."
                     "....."
                     "..#.."
                     ".##.."); // cedilla
    at(0xB9) = Glyph("..#.."
                     ".##.."
                     "..#.."
                     "..#.."
                     ".###."
                     "....."
                     "....."
                     "....."); // superscript 1
    at(0xBA) = Glyph(".##.."
                     "#..#."
                     "#..#."
                     ".##.."
                     "....."
                     "....."
                     "####."
                     "....."); // masculine ordinal
    at(0xBB) = Glyph("....."
                     "....."
                     "#.#.."
                     ".#.#."
                     "..#.#"
                     ".#.#."
                     "#.#.."
                     "....."); // >>
    // Three fractions share one layout: the upper digit on rows 0 to 2 at the left, one pixel on
    // row 3, and the lower digit on rows 4 to 6 in columns 2 to 4. A 1 is a bare column here,
    // since three digit-wide shapes would not fit in five columns. The 4 of this glyph comes back
    // unchanged in 3/4.
    at(0xBC) = Glyph("#...."
                     "#...."
                     "#...."
                     "..#.."
                     "..#.#"
                     "..###"
                     "....#"
                     "....."); // 1/4
    at(0xBD) = Glyph("#...."
                     "#...."
                     "#...."
                     "..#.."
                     "..##."
                     "...#."
                     "...##"
                     "....."); // 1/2
    at(0xBE) = Glyph("##..."
                     ".#..."
                     "##..."
                     "..#.."
                     "..#.#"
                     "..###"
                     "....#"
                     "....."); // 3/4
    at(0xBF) = Glyph("..#.."
                     "....."
                     "..#.."
                     ".#..."
                     "#...."
                     "#...#"
                     ".###."
                     "....."); // inverted ?

    // The order is that of the code points, because the index is added to the first of each run.
    // For m = 3, the tilde, the loop fills 0xC3 and 0xE3 with A and a, and 0xD5 and 0xF5 with O
    // and o. Reordering the array would put the wrong accents on all four runs.
    const Mark vowelMarks[] = {kGrave, kAcute, kCircumflex, kTilde, kDiaeresis};
    for (char32_t m = 0; m < 5; ++m) {
        at(0xC0 + m) = Over(Cap('A'), vowelMarks[m]);
        at(0xE0 + m) = Over(Letter('a'), vowelMarks[m]);
        at(0xD2 + m) = Over(Cap('O'), vowelMarks[m]);
        at(0xF2 + m) = Over(Letter('o'), vowelMarks[m]);
    }
    // The ring comes right after the five shared marks in the A run, but O has no such letter:
    // 0xD7, which follows its run, is the multiplication sign. So it stays outside the loop.
    at(0xC5) = Over(Cap('A'), kRing);
    at(0xE5) = Over(Letter('a'), kRing);
    const Mark fourMarks[] = {kGrave, kAcute, kCircumflex, kDiaeresis};
    for (char32_t m = 0; m < 4; ++m) {
        at(0xC8 + m) = Over(Cap('E'), fourMarks[m]);
        at(0xE8 + m) = Over(Letter('e'), fourMarks[m]);
        at(0xCC + m) = Over(Cap('I'), fourMarks[m]);
        at(0xEC + m) = Over(Letter('i'), fourMarks[m]);
        at(0xD9 + m) = Over(Cap('U'), fourMarks[m]);
        at(0xF9 + m) = Over(Letter('u'), fourMarks[m]);
    }
    at(0xC6) = Glyph(".####"
                     "#.#.."
                     "#.#.."
                     "#####"
                     "#.#.."
                     "#.#.."
                     "#.###"
                     "....."); // AE
    // Letter, not Cap: with no mark above, the capital can keep its full height, and row 7 is the
    // one row that changes.
    at(0xC7) = Under(Letter('C'), kCedilla);
    // Also the source of 0x110, which LatinExtendedA copies from this entry, so a change to the
    // drawing changes both characters.
    at(0xD0) = Glyph(".###."
                     ".#..#"
                     ".#..#"
                     "###.#"
                     ".#..#"
                     ".#..#"
                     ".###."
                     "....."); // Eth
    at(0xD1) = Over(Cap('N'), kTilde);
    at(0xD7) = Glyph("....."
                     "....."
                     ".#.#."
                     "..#.."
                     ".#.#."
                     "....."
                     "....."
                     "....."); // multiplication
    // The small letter at 0xF8 is this same drawing moved down one row, so that its bowl stands on
    // rows 2 to 6 and its stroke ends on row 7. Change the two together.
    at(0xD8) = Glyph("....#"
                     ".###."
                     "#..##"
                     "#.#.#"
                     "##..#"
                     ".###."
                     "#...."
                     "....."); // O with stroke
    at(0xDD) = Over(Cap('Y'), kAcute);
    at(0xDE) = Glyph("#...."
                     "####."
                     "#...#"
                     "#...#"
                     "####."
                     "#...."
                     "#...."
                     "....."); // Thorn
    at(0xDF) = Glyph(".##.."
                     "#..#."
                     "#..#."
                     "#.#.."
                     "#..#."
                     "#...#"
                     "#.##."
                     "....."); // sharp s
    at(0xE6) = Glyph("....."
                     "....."
                     "##.#."
                     "..#.#"
                     ".####"
                     "#.#.."
                     ".#.##"
                     "....."); // ae
    at(0xE7) = Under(Letter('c'), kCedilla);
    at(0xF0) = Glyph(".#.#."
                     "..#.."
                     ".#.#."
                     "....#"
                     ".####"
                     "#...#"
                     ".###."
                     "....."); // eth
    at(0xF1) = Over(Letter('n'), kTilde);
    at(0xF7) = Glyph("....."
                     "..#.."
                     "....."
                     "#####"
                     "....."
                     "..#.."
                     "....."
                     "....."); // division
    at(0xF8) = Glyph("....."
                     "....#"
                     ".###."
                     "#..##"
                     "#.#.#"
                     "##..#"
                     ".###."
                     "#...."); // o with stroke
    // Over leaves rows 2 to 7 alone, so whatever tail the ASCII y has on the bottom row is kept
    // under the accent.
    at(0xFD) = Over(Letter('y'), kAcute);
    // The stem runs through all eight rows, above and below the bowl; the capital at 0xDE stops at
    // row 6.
    at(0xFE) = Glyph("#...."
                     "#...."
                     "####."
                     "#...#"
                     "#...#"
                     "####."
                     "#...."
                     "#...."); // thorn
    at(0xFF) = Over(Letter('y'), kDiaeresis);
}

// U+0100 to U+017F: mostly pairs, capital first.
void LatinExtendedA(Glyphs& g)
{
    // The base is still 0xA0, not 0x100, because both blocks share one array: 0x100 is entry 96,
    // right behind the 96 entries that Latin1 fills.
    const auto at = [&g](char32_t c) -> GlyphRows& { return g[c - 0xA0]; };
    // A letter and its capital with the same mark above, from `c` on.
    const auto pair = [&at](char32_t c, char letter, const Mark& mark) {
        // The letter is given in lower case and moved to its capital by the fixed distance between
        // 'a' and 'A'. So pair(0x106, 'c', kAcute) stores the small capital C at 0x106 and the
        // ASCII c at 0x107, both with the acute. Here c is the capital's code point, which may be
        // even or odd: the pairs of z start at 0x179.
        at(c) = Over(Cap(static_cast<char>(letter - 'a' + 'A')), mark);
        at(c + 1) = Over(Letter(letter), mark);
    };
    const auto pairBelow = [&at](char32_t c, char letter, std::uint8_t mark) {
        // Takes the capital from ASCII, not from Cap: the mark uses row 7, so nothing has to
        // shrink to make room at the top. It also leaves rows 0 and 1 as they were, so i with
        // ogonek keeps its dot.
        at(c) = Under(Letter(static_cast<char>(letter - 'a' + 'A')), mark);
        at(c + 1) = Under(Letter(letter), mark);
    };
    pair(0x100, 'a', kMacron);
    pair(0x102, 'a', kBreve);
    pairBelow(0x104, 'a', kOgonek);
    pair(0x106, 'c', kAcute);
    pair(0x108, 'c', kCircumflex);
    pair(0x10A, 'c', kDot);
    pair(0x10C, 'c', kCaron);
    // Not a pair, since the small d gets an apostrophe beside its stem instead of a caron on top;
    // Over would have replaced the upper stem.
    at(0x10E) = Over(Cap('D'), kCaron);
    // The bowl is four columns wide and the stem stands in column 3, which frees column 4 on row 0
    // for the apostrophe.
    at(0x10F) = Glyph("...##"
                      "...#."
                      ".###."
                      "#..#."
                      "#..#."
                      "#..#."
                      ".###."
                      "....."); // d with caron, as an apostrophe
    // Copies the entry as it is now, so Latin1 must have run on the same array first. Before that
    // the entry would still be blank, and so would this one.
    at(0x110) = at(0xD0);       // D with stroke, drawn as Eth
    at(0x111) = Glyph("....#"
                      "..###"
                      ".####"
                      "#...#"
                      "#...#"
                      "#...#"
                      ".####"
                      "....."); // d with stroke
    pair(0x112, 'e', kMacron);
    pair(0x114, 'e', kBreve);
    pair(0x116, 'e', kDot);
    pairBelow(0x118, 'e', kOgonek);
    pair(0x11A, 'e', kCaron);
    pair(0x11C, 'g', kCircumflex);
    pair(0x11E, 'g', kBreve);
    pair(0x120, 'g', kDot);
    // The two cases differ, so pairBelow does not fit: the capital takes the usual cedilla on row
    // 7, while the small letter needs rows 0 and 1 for its mark.
    at(0x122) = Under(Letter('G'), kCedilla);
    at(0x123) = Over(Letter('g'), kTurnedComma);
    at(0x124) = Over(Cap('H'), kCircumflex);
    // Drawn whole because the stem of h reaches into rows 0 and 1, where the mark goes. The
    // circumflex is moved to columns 2 to 4, beside the stem.
    at(0x125) = Glyph("#..#."
                      "#.#.#"
                      "####."
                      "#...#"
                      "#...#"
                      "#...#"
                      "#...#"
                      "....."); // h with circumflex
    // The stroke is a second full bar on row 1, above the crossbar on row 3, with a plain row
    // between them to keep the two apart.
    at(0x126) = Glyph("#...#"
                      "#####"
                      "#...#"
                      "#####"
                      "#...#"
                      "#...#"
                      "#...#"
                      "....."); // H with stroke
    at(0x127) = Glyph("#...."
                      "###.."
                      "####."
                      "#...#"
                      "#...#"
                      "#...#"
                      "#...#"
                      "....."); // h with stroke
    // For the small letter the new mark takes the place of the dot, since Over overwrites rows 0
    // and 1; no dotless body is needed.
    pair(0x128, 'i', kTilde);
    pair(0x12A, 'i', kMacron);
    pair(0x12C, 'i', kBreve);
    pairBelow(0x12E, 'i', kOgonek);
    // This code point and the next are not a capital and small letter with one mark: the capital
    // gains a dot and the small letter loses its own. Calling pair here would give 0x131 a dot.
    at(0x130) = Over(Cap('I'), kDot);
    at(0x131) = Over(Letter('i'), kNone); // dotless i
    at(0x132) = Glyph("#.###"
                      "#..#."
                      "#..#."
                      "#..#."
                      "#..#."
                      "#..#."
                      "#.##."
                      "....."); // IJ
    // Both dots are on row 0 and row 1 is clear, so they stay apart from the stems. Row 7 holds
    // the end of the j's tail, one column left of its stem.
    at(0x133) = Glyph("#..#."
                      "....."
                      "#..#."
                      "#..#."
                      "#..#."
                      "#..#."
                      "#..#."
                      "..#.."); // ij
    // Capital and small letter need the circumflex in different columns, so each is built on its
    // own and pair is not used.
    at(0x134) = Over(Cap('J'), kCircumflex);
    at(0x135) = Over(Letter('j'), kCircumflexRight);
    // Works although Cap has no K, because pairBelow takes both bodies from ASCII. A mark above K
    // would need a case in Cap first.
    pairBelow(0x136, 'k', kCedilla);
    at(0x138) = Glyph("....."
                      "....."
                      "#..#."
                      "#.#.."
                      "##..."
                      "#.#.."
                      "#..#."
                      "....."); // kra
    at(0x139) = Over(Cap('L'), kAcute);
    // The stem of l fills the top of the cell, so the accent is worked into the drawing: one pixel
    // on row 0, up and to the right of where the stem begins. The capital above is short enough to
    // go through Over.
    at(0x13A) = Glyph("...#."
                      ".##.."
                      "..#.."
                      "..#.."
                      "..#.."
                      "..#.."
                      ".###."
                      "....."); // l with acute
    pairBelow(0x13B, 'l', kCedilla);
    // Full height, unlike the small capital used for the acute at 0x139: the apostrophe stands to
    // the right of the stem in column 3, so rows 0 and 1 can hold both.
    at(0x13D) = Glyph("#..#."
                      "#..#."
                      "#...."
                      "#...."
                      "#...."
                      "#...."
                      "#####"
                      "....."); // L with caron, as an apostrophe
    // Column 3 stays clear on rows 0 and 1 so that the apostrophe in column 4 does not run into
    // the stem in column 2.
    at(0x13E) = Glyph(".##.#"
                      "..#.#"
                      "..#.."
                      "..#.."
                      "..#.."
                      "..#.."
                      ".###."
                      "....."); // l with caron
    at(0x13F) = Glyph("#...."
                      "#...."
                      "#...."
                      "#..#."
                      "#...."
                      "#...."
                      "#####"
                      "....."); // L with middle dot
    // The dot stands in column 4 on row 3, one clear column from the stem. In the capital before
    // it, the stem is in column 0 and the dot in column 3.
    at(0x140) = Glyph(".##.."
                      "..#.."
                      "..#.."
                      "..#.#"
                      "..#.."
                      "..#.."
                      ".###."
                      "....."); // l with middle dot
    at(0x141) = Glyph(".#..."
                      ".#..."
                      ".#..."
                      ".##.."
                      "##..."
                      ".#..."
                      ".####"
                      "....."); // L with stroke
    // The stroke slants across two rows: a pixel right of the stem on row 3 and one left of it on
    // row 4. The capital before it crosses its stem in the same way, one column further left.
    at(0x142) = Glyph(".##.."
                      "..#.."
                      "..#.."
                      "..##."
                      ".##.."
                      "..#.."
                      ".###."
                      "....."); // l with stroke
    pair(0x143, 'n', kAcute);
    pairBelow(0x145, 'n', kCedilla);
    pair(0x147, 'n', kCaron);
    // Rows 0 and 1 hold the apostrophe and rows 2 to 6 the n, the same division as for a letter
    // with a mark above.
    at(0x149) = Glyph(".#..."
                      "#...."
                      "####."
                      "#...#"
                      "#...#"
                      "#...#"
                      "#...#"
                      "....."); // n preceded by apostrophe
    at(0x14A) = Glyph("#...#"
                      "#...#"
                      "##..#"
                      "#.#.#"
                      "#..##"
                      "#...#"
                      "#...#"
                      "..##.");                     // Eng
    // The hook is the same bottom row as in the capital's drawing just before, bits 2 and 3, which
    // make 12. It is used once, so it has no name among the marks.
    at(0x14B) = Under(Letter('n'), Below("..##.")); // eng
    pair(0x14C, 'o', kMacron);
    pair(0x14E, 'o', kBreve);
    pair(0x150, 'o', kDoubleAcute);
    at(0x152) = Glyph(".####"
                      "#.#.."
                      "#.#.."
                      "#.###"
                      "#.#.."
                      "#.#.."
                      ".####"
                      "....."); // OE
    at(0x153) = Glyph("....."
                      "....."
                      ".#.#."
                      "#.#.#"
                      "#.###"
                      "#.#.."
                      ".#.##"
                      "....."); // oe
    pair(0x154, 'r', kAcute);
    pairBelow(0x156, 'r', kCedilla);
    pair(0x158, 'r', kCaron);
    pair(0x15A, 's', kAcute);
    pair(0x15C, 's', kCircumflex);
    pairBelow(0x15E, 's', kCedilla);
    pair(0x160, 's', kCaron);
    pairBelow(0x162, 't', kCedilla);
    // The capital takes the caron on top, but the small t, whose stem starts on row 0, gets an
    // apostrophe in column 3 beside it, as d and l do. Hence no pair.
    at(0x164) = Over(Cap('T'), kCaron);
    at(0x165) = Glyph(".#.#."
                      ".#.#."
                      "###.."
                      ".#..."
                      ".#..."
                      ".#..#"
                      "..##."
                      "....."); // t with caron, as an apostrophe
    at(0x166) = Glyph("#####"
                      "..#.."
                      "..#.."
                      ".###."
                      "..#.."
                      "..#.."
                      "..#.."
                      "....."); // T with stroke
    at(0x167) = Glyph(".#..."
                      ".#..."
                      "###.."
                      ".#..."
                      "###.."
                      ".#..#"
                      "..##."
                      "....."); // t with stroke
    pair(0x168, 'u', kTilde);
    pair(0x16A, 'u', kMacron);
    pair(0x16C, 'u', kBreve);
    pair(0x16E, 'u', kRing);
    pair(0x170, 'u', kDoubleAcute);
    pairBelow(0x172, 'u', kOgonek);
    pair(0x174, 'w', kCircumflex);
    pair(0x176, 'y', kCircumflex);
    // A capital alone: its small letter is 0xFF, filled in Latin1. That is why the pairs of z
    // after it begin on odd code points.
    at(0x178) = Over(Cap('Y'), kDiaeresis);
    pair(0x179, 'z', kAcute);
    pair(0x17B, 'z', kDot);
    pair(0x17D, 'z', kCaron);
    at(0x17F) = Glyph("..##."
                      ".#..#"
                      ".#..."
                      ".#..."
                      ".#..."
                      ".#..."
                      ".#..."
                      "....."); // long s
}

// All glyphs in the order GlyphIndex numbers them: 95 for ASCII, then 224 for the Latin blocks,
// then the box, 320 in all. With eight bytes for each glyph, that is 2560 bytes.
struct Table {
    GlyphRows glyph[kGlyphCount];
};

// Gathers the three sources into one array, so that a lookup is a plain index whatever the
// character. The places written here must agree with GlyphIndex in font.h; a new range of
// characters has to be added in both.
Table MakeTable()
{
    Table t{};
    // Stops at 0x7E: GlyphIndex sends 0x7F to the box, so going one further would write into the
    // box's entry.
    for (int c = 0x20; c < 0x7F; ++c)
        t.glyph[GlyphIndex(static_cast<char32_t>(c))] = Ascii(static_cast<char>(c));
    // Starts as all zero rows. A code point that neither of the next two calls assigns would
    // therefore be drawn blank, not as the box, because GlyphIndex counts the whole range as
    // present.
    Glyphs latin{};
    Latin1(latin);
    // Must follow Latin1, whose entry for 0xD0 it reads back for 0x110.
    LatinExtendedA(latin);
    // Entry i belongs to code point 0xA0 + i and goes behind the ASCII glyphs. For U+00E9, i is
    // 0xE9 - 0xA0 = 73, and its place is 95 + 73 = 168, the number GlyphIndex gives for it.
    for (int i = 0; i < kLatinCount; ++i)
        t.glyph[kAsciiCount + i] = latin[static_cast<std::size_t>(i)];
    t.glyph[kBoxIndex] = Box();
    return t;
}

} // namespace

// Builds the table on the first call and keeps it from then on; the language makes sure that it is
// built once even if several threads arrive together. The pointer leads into that table, to
// kGlyphHeight bytes, so it stays valid between calls and the caller must not free it.
const std::uint8_t* GlyphRowsAt(int index)
{
    static const Table table = MakeTable();
    // An index outside the table, negative or too large, gives the box, so the result is never
    // null and callers need no check of their own. For example, -1 and 320 both read entry 319.
    return table.glyph[index >= 0 && index < kGlyphCount ? index : kBoxIndex].rows;
}

} // namespace font
