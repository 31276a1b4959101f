/*
 * Checks that the bytes of a TrueType font hold together, in the way stb_truetype will read them,
 * and gives the first problem found as text, or an empty string. The check goes from the header
 * and table directory to the fixed-size tables, then the character map, then the glyphs; each
 * stage relies on lengths that the ones before it have proved, so the order matters. Compound
 * glyphs are checked recursively through their parts, with a state and an outline kept for each
 * glyph so that a shared part is worked out once. The boxes of glyphs with contours are merged
 * into the bounds on the way.
 */
#include "draw/truetype_check.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace truetype {

namespace {

using U64 = std::uint64_t;

// A table's bytes, [offset, offset + length) of the file.
struct Span {
    U64 offset = 0;
    U64 length = 0;
    bool found = false;
};

// Big-endian reads from bytes it does not own, which must outlive it. The reads themselves test
// nothing: the caller first proves the range, with Has or against the length of a table already
// known to lie in the file.
class Reader {
public:
    Reader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    // Written without at + bytes, which could wrap; the first test keeps size_ - at from going
    // below zero.
    bool Has(U64 at, U64 bytes) const { return at <= size_ && bytes <= size_ - at; }
    unsigned U8(U64 at) const { return data_[at]; }
    unsigned U16(U64 at) const { return unsigned{data_[at]} << 8 | data_[at + 1]; }
    // The cast brings back the sign: 0xFFFE reads as -2.
    int S16(U64 at) const { return static_cast<std::int16_t>(U16(at)); }
    std::uint32_t U32(U64 at) const
    {
        return std::uint32_t{data_[at]} << 24 | std::uint32_t{data_[at + 1]} << 16 |
               std::uint32_t{data_[at + 2]} << 8 | data_[at + 3];
    }
    const unsigned char* Data() const { return data_; }

private:
    const unsigned char* data_;
    std::size_t size_;
};

// A glyph's outline as stb_truetype will see it: how many vertices it makes
// and how far from the origin its coordinates reach.
struct Outline {
    U64 vertices = 0;
    double reach = 0;
    // Levels of parts below the glyph: 0 for a simple one, one more than its deepest part for a
    // compound.
    int depth = 0;
};

constexpr int kMaxNesting = 8;
// Counts a part each time it is used, so a small font whose glyphs repeat one another level after
// level cannot grow into a huge outline.
constexpr U64 kMaxVertices = U64{1} << 20;
// Below 32767 with room for stb_truetype's sums in float.
constexpr double kMaxReach = 32000;

class Checker {
public:
    Checker(const unsigned char* data, std::size_t size) : r_(data, size) {}

    std::string Run(Bounds* bounds)
    {
        if (!r_.Has(0, 12))
            return "not a TrueType font (too short)";
        const std::uint32_t version = r_.U32(0);
        if (version == 0x4F54544Fu) // "OTTO"
            return "not a TrueType font (CFF outlines are not supported)";
        if (version == 0x74746366u) // "ttcf"
            return "not a TrueType font (font collections are not supported)";
        if (version != 0x00010000u && version != 0x74727565u) // "true"
            return "not a TrueType font (unknown signature)";
        const unsigned tables = r_.U16(4);
        if (!r_.Has(12, U64{16} * tables))
            return "corrupt font (the table directory is cut short)";
        // Every record is tested, also those of tables not used here, so whatever Find returns
        // later lies inside the file and offsets below a table's length can be read without
        // another test.
        for (unsigned i = 0; i < tables; ++i) {
            const U64 record = 12 + U64{16} * i;
            if (!r_.Has(r_.U32(record + 8), r_.U32(record + 12)))
                return "corrupt font (a table lies outside the file)";
        }
        Span cmap = Find("cmap"), head = Find("head"), hhea = Find("hhea"), hmtx = Find("hmtx"),
             loca = Find("loca"), glyf = Find("glyf"), maxp = Find("maxp");
        // Comes before the search for missing tables, so that a font with CFF outlines is named as
        // such and not reported as lacking glyf.
        if (!glyf.found && Find("CFF ").found)
            return "not a TrueType font (CFF outlines are not supported)";
        for (const auto& [span, name] : {std::pair<Span*, const char*>{&cmap, "cmap"},
                                         {&head, "head"},
                                         {&hhea, "hhea"},
                                         {&hmtx, "hmtx"},
                                         {&loca, "loca"},
                                         {&glyf, "glyf"},
                                         {&maxp, "maxp"}})
            if (!span->found)
                return std::string("corrupt font (no ") + name + " table)";
        if (head.length < 54)
            return "corrupt font (the head table is too short)";
        locaLong_ = r_.U16(head.offset + 50);
        if (locaLong_ > 1)
            return "corrupt font (unknown glyph location format)";
        const unsigned unitsPerEm = r_.U16(head.offset + 18);
        if (unitsPerEm < 16 || unitsPerEm > 16384)
            return "corrupt font (units per em out of range)";
        if (maxp.length < 6)
            return "corrupt font (the maxp table is too short)";
        glyphs_ = r_.U16(maxp.offset + 4);
        if (glyphs_ == 0)
            return "corrupt font (it has no glyphs)";
        if (hhea.length < 36)
            return "corrupt font (the hhea table is too short)";
        // Both are signed, the descent usually negative: 1900 and -500 give a height of 2400.
        if (r_.S16(hhea.offset + 4) - r_.S16(hhea.offset + 6) <= 0)
            return "corrupt font (its ascent is not above its descent)";
        const unsigned longMetrics = r_.U16(hhea.offset + 34);
        if (longMetrics == 0 || longMetrics > glyphs_)
            return "corrupt font (bad count of horizontal metrics)";
        // The first longMetrics glyphs take 4 bytes each and the rest 2: with 3 long ones among 10
        // glyphs, 12 + 14 = 26 bytes.
        if (hmtx.length < U64{4} * longMetrics + U64{2} * (glyphs_ - longMetrics))
            return "corrupt font (the hmtx table is too short)";
        // One entry more than there are glyphs, since a glyph ends where the next entry starts;
        // GlyphRange reads entry glyph + 1 even for the last.
        if (loca.length < (U64{glyphs_} + 1) * (locaLong_ ? 4 : 2))
            return "corrupt font (the loca table is too short)";
        // Set before CheckGlyphs runs, as GlyphRange reads both; glyphs_ and locaLong_ are in
        // place by now too.
        loca_ = loca;
        glyf_ = glyf;
        const std::string cmapProblem = CheckCmap(cmap);
        if (!cmapProblem.empty())
            return cmapProblem;
        return CheckGlyphs(bounds);
    }

private:
    // The first table of that tag, as stb_truetype takes it.
    Span Find(const char* tag) const
    {
        // Reads the directory without tests, so it may only be called once Run has proved that the
        // whole directory is in the file.
        const unsigned tables = r_.U16(4);
        for (unsigned i = 0; i < tables; ++i) {
            const U64 record = 12 + U64{16} * i;
            if (std::memcmp(r_.Data() + record, tag, 4) == 0)
                return {r_.U32(record + 8), r_.U32(record + 12), true};
        }
        return {};
    }

    std::string CheckCmap(const Span& cmap) const
    {
        if (cmap.length < 4)
            return "corrupt font (the cmap table is too short)";
        const unsigned records = r_.U16(cmap.offset + 2);
        if (cmap.length < 4 + U64{8} * records)
            return "corrupt font (the cmap table is cut short)";
        // The last record of a Unicode encoding, as stb_truetype picks it.
        U64 chosen = 0;
        // Kept apart from chosen, because 0 is also an offset that a record can hold.
        bool any = false;
        for (unsigned i = 0; i < records; ++i) {
            const U64 record = cmap.offset + 4 + U64{8} * i;
            const unsigned platform = r_.U16(record);
            const unsigned encoding = r_.U16(record + 2);
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
                chosen = r_.U32(record + 4);
                any = true;
            }
        }
        if (!any)
            return "not a usable font (no Unicode character map)";
        // Two bytes are enough to read the format; each case below then proves the room for its
        // own header before reading more of it.
        if (chosen + 2 > cmap.length)
            return "corrupt font (the character map lies outside its table)";
        const U64 at = cmap.offset + chosen;
        const U64 room = cmap.length - chosen; // bytes from the subtable to the table's end
        const unsigned format = r_.U16(at);
        switch (format) {
        case 0: {
            if (room < 6 || r_.U16(at + 2) > room)
                return "corrupt font (the character map is cut short)";
            return "";
        }
        case 6: {
            // A header of 10 bytes and 2 for each entry: 100 entries need 210 bytes.
            if (room < 10 || 10 + U64{2} * r_.U16(at + 8) > room)
                return "corrupt font (the character map is cut short)";
            return "";
        }
        case 12:
        case 13: {
            // A header of 16 bytes and 12 for each group. The 32-bit count is multiplied in 64
            // bits, so a huge one fails the test instead of wrapping round to a small size.
            if (room < 16 || 16 + U64{12} * r_.U32(at + 12) > room)
                return "corrupt font (the character map is cut short)";
            return "";
        }
        case 4:
            return CheckFormat4(at, room);
        default:
            return "not a usable font (unsupported character map format " + std::to_string(format) +
                   ")";
        }
    }

    // The segments' search fields must be the ones the format defines, which
    // keep stb_truetype's binary search inside the segment arrays; a segment
    // that maps through the glyph array must stay inside the table.
    std::string CheckFormat4(U64 at, U64 room) const
    {
        const char* cut = "corrupt font (the character map is cut short)";
        if (room < 14)
            return cut;
        // The field holds twice the number of segments, so an odd value is refused below.
        const unsigned segments = r_.U16(at + 6) / 2;
        if (segments == 0 || r_.U16(at + 6) % 2 != 0)
            return "corrupt font (bad character map segments)";
        // The 14-byte header, four arrays of 2 bytes a segment and 2 bytes of padding after the
        // first array.
        if (room < 16 + U64{8} * segments)
            return cut;
        // The largest power of two not above segments, and its exponent. For 39 segments that is
        // 32 and 5, so the three fields must read 64, 5 and 78 - 64 = 14.
        unsigned power = 1;
        unsigned selector = 0;
        while (power * 2 <= segments) {
            power *= 2;
            ++selector;
        }
        if (r_.U16(at + 8) != 2 * power || r_.U16(at + 10) != selector ||
            r_.U16(at + 12) != 2 * segments - 2 * power)
            return "corrupt font (bad character map search fields)";
        for (unsigned i = 0; i < segments; ++i) {
            const unsigned end = r_.U16(at + 14 + 2 * U64{i});
            const unsigned start = r_.U16(at + 16 + 2 * U64{segments} + 2 * U64{i});
            const U64 rangeAt = at + 16 + 6 * U64{segments} + 2 * U64{i};
            const unsigned rangeOffset = r_.U16(rangeAt);
            // With offset 0 the segment does not use the glyph array, and one that ends before it
            // starts maps nothing; skipping the latter also keeps end - start below from wrapping.
            if (rangeOffset == 0 || end < start)
                continue;
            // A range offset counts from its own place in the table. With 2 segments the first
            // offset is at byte 28, so a value of 4 points to byte 32, just after the arrays; a
            // segment of 10 characters then has its last entry at 28 + 4 + 18 = 50 and needs a
            // room of 52.
            const U64 last = rangeAt - at + rangeOffset + 2 * U64{end - start};
            if (last + 2 > room)
                return "corrupt font (a character map segment points outside its table)";
        }
        return "";
    }

    // Gives the glyph's bytes as [start, end) of the file. For an empty glyph the two stay equal
    // and relative to the table, and the caller must not read there.
    std::string GlyphRange(unsigned glyph, U64& start, U64& end) const
    {
        if (locaLong_) {
            start = r_.U32(loca_.offset + 4 * U64{glyph});
            end = r_.U32(loca_.offset + 4 * U64{glyph} + 4);
        } else {
            // The short form stores half the offset: 100 stands for byte 200.
            start = U64{r_.U16(loca_.offset + 2 * U64{glyph})} * 2;
            end = U64{r_.U16(loca_.offset + 2 * U64{glyph} + 2)} * 2;
        }
        if (start == end)
            return "";
        if (start > end || end > glyf_.length)
            return "corrupt font (glyph " + std::to_string(glyph) + " lies outside its table)";
        // The glyph's header, its contour count and box, takes 10 bytes, which Check and the
        // functions it calls read without another test.
        if (end - start < 10)
            return "corrupt font (glyph " + std::to_string(glyph) + " is cut short)";
        start += glyf_.offset;
        end += glyf_.offset;
        return "";
    }

    std::string CheckSimple(unsigned glyph, U64 at, U64 end, int contours, Outline& out) const
    {
        const std::string cut = "corrupt font (glyph " + std::to_string(glyph) + " is cut short)";
        const std::string bad = "corrupt font (glyph " + std::to_string(glyph) + " is malformed)";
        const U64 ends = at + 10;
        // The end points of the contours and the 2-byte instruction length after them.
        if (ends + 2 * U64(contours) + 2 > end)
            return cut;
        // Each contour ends after the one before; stb_truetype reads one
        // point past a contour that starts off the curve, so the last
        // contour of one point must be on it (checked below).
        unsigned previous = 0;
        for (int c = 0; c < contours; ++c) {
            const unsigned e = r_.U16(ends + 2 * U64(c));
            // Strictly rising ends give each contour at least one point and make the last end the
            // highest, so the number of points follows from it.
            if (c > 0 && e <= previous)
                return bad;
            previous = e;
        }
        // At most 65536: small enough to count in a size_t anywhere.
        const std::size_t points = std::size_t{previous} + 1;
        // The first point of the last contour: with ends 3 and 7 it is 4, of 8 points in all.
        const U64 lastStart = contours > 1 ? U64{r_.U16(ends + 2 * U64(contours - 2))} + 1 : 0;
        U64 p = ends + 2 * U64(contours);
        const unsigned instructions = r_.U16(p);
        p += 2 + U64{instructions};
        if (p > end)
            return cut;
        // The flags, with their repeats, as stb_truetype reads them.
        std::vector<unsigned char> flags(points);
        unsigned repeat = 0;
        unsigned flag = 0;
        for (std::size_t i = 0; i < points; ++i) {
            if (repeat == 0) {
                if (p >= end)
                    return cut;
                flag = r_.U8(p++);
                // The next byte tells how many more points share this flag: 3 fills four points in
                // all. A repeat that runs past the last point is cut off by the loop.
                if ((flag & 8) != 0) {
                    if (p >= end)
                        return cut;
                    repeat = r_.U8(p++);
                }
            } else {
                --repeat;
            }
            flags[i] = static_cast<unsigned char>(flag);
        }
        if (points - lastStart == 1 && (flags[points - 1] & 1) == 0)
            return bad;
        double reach = 0;
        // All x steps are stored before the first y step, so p runs on from one axis into the
        // other and the order of the axes cannot change.
        for (int axis = 0; axis < 2; ++axis) {
            const unsigned shortBit = axis == 0 ? 2 : 4;
            const unsigned sameBit = axis == 0 ? 16 : 32;
            std::int32_t v = 0;
            for (std::size_t i = 0; i < points; ++i) {
                if ((flags[i] & shortBit) != 0) {
                    if (p >= end)
                        return cut;
                    const std::int32_t d = static_cast<std::int32_t>(r_.U8(p++));
                    // The same bit has two meanings. For a one-byte step it is the sign: 20 moves
                    // by +20 when set and by -20 when clear. Without the short bit, set means that
                    // the coordinate stays and no byte is read, and clear means a signed two-byte
                    // step.
                    v += (flags[i] & sameBit) != 0 ? d : -d;
                } else if ((flags[i] & sameBit) == 0) {
                    if (p + 2 > end)
                        return cut;
                    v += r_.S16(p);
                    p += 2;
                }
                // The sum fits in 32 bits, with at most 65536 steps of at most 32768 each. It is
                // measured as the 16-bit value that gets stored, so 40000 counts as -25536.
                reach =
                    std::max(reach, std::fabs(static_cast<double>(static_cast<std::int16_t>(v))));
            }
        }
        // Two more than the points for each contour: 8 points in two contours count as 12.
        out.vertices = points + 2 * U64(contours);
        out.reach = reach;
        out.depth = 0;
        return "";
    }

    // Walks the part records one after another and joins the parts' outlines into one: vertices
    // add up, while reach and depth take the largest. The caller's outline is written only when
    // every part has passed.
    std::string CheckCompound(unsigned glyph, U64 at, U64 end, int depth, Outline& out)
    {
        const std::string cut = "corrupt font (glyph " + std::to_string(glyph) + " is cut short)";
        U64 p = at + 10;
        Outline total;
        for (bool more = true; more;) {
            if (p + 4 > end)
                return cut;
            const unsigned flags = r_.U16(p);
            const unsigned component = r_.U16(p + 2);
            p += 4;
            if ((flags & 2) == 0)
                return "not a usable font (glyph " + std::to_string(glyph) +
                       " places a part by its points)";
            // The first four are the 2 x 2 matrix, the last two the move; a part without a scale
            // keeps the identity.
            double m[6] = {1, 0, 0, 1, 0, 0};
            if ((flags & 1) != 0) {
                if (p + 4 > end)
                    return cut;
                m[4] = r_.S16(p);
                m[5] = r_.S16(p + 2);
                p += 4;
            } else {
                if (p + 2 > end)
                    return cut;
                m[4] = static_cast<std::int8_t>(r_.U8(p));
                m[5] = static_cast<std::int8_t>(r_.U8(p + 1));
                p += 2;
            }
            // Signed fixed point with 14 bits of fraction: 0x4000 is 1.0 and 0xC000 is -1.0.
            const auto f2dot14 = [this](U64 q) { return r_.S16(q) / 16384.0; };
            if ((flags & 8) != 0) {
                if (p + 2 > end)
                    return cut;
                m[0] = m[3] = f2dot14(p);
                p += 2;
            } else if ((flags & 64) != 0) {
                if (p + 4 > end)
                    return cut;
                m[0] = f2dot14(p);
                m[3] = f2dot14(p + 2);
                p += 4;
            } else if ((flags & 128) != 0) {
                if (p + 8 > end)
                    return cut;
                m[0] = f2dot14(p);
                m[1] = f2dot14(p + 2);
                m[2] = f2dot14(p + 4);
                m[3] = f2dot14(p + 6);
                p += 8;
            }
            // Must be set before the continue below, or a skipped last part would leave it true
            // and the loop would read past the final record.
            more = (flags & 32) != 0;
            if (component >= glyphs_)
                continue; // stb_truetype draws nothing for it
            Outline part;
            // depth + 1 bounds the recursion itself. A part already done returns at once with its
            // stored outline, so its own levels are counted through part.depth instead.
            const std::string problem = Check(component, depth + 1, part);
            if (!problem.empty())
                return problem;
            // stb_truetype's transform, and the 16-bit coordinates it stores.
            const double sx = std::sqrt(m[0] * m[0] + m[1] * m[1]);
            const double sy = std::sqrt(m[2] * m[2] + m[3] * m[3]);
            // The farthest any point can land, taking both coordinates at full reach with the
            // worst signs. A reach of 1000, a scale of 0.5 and a move of 100 give 0.5 * (500 +
            // 100) = 300.
            const double rx =
                sx * ((std::fabs(m[0]) + std::fabs(m[2])) * part.reach + std::fabs(m[4]));
            const double ry =
                sy * ((std::fabs(m[1]) + std::fabs(m[3])) * part.reach + std::fabs(m[5]));
            total.reach = std::max({total.reach, rx, ry});
            total.vertices += part.vertices;
            total.depth = std::max(total.depth, part.depth + 1);
            if (total.reach > kMaxReach)
                return "corrupt font (glyph " + std::to_string(glyph) + " reaches too far)";
            if (total.vertices > kMaxVertices)
                return "corrupt font (glyph " + std::to_string(glyph) + " has too many points)";
            // Catches nesting that the recursion did not see: a stored part of depth 8 makes this
            // glyph 9 deep.
            if (total.depth > kMaxNesting)
                return "corrupt font (glyph " + std::to_string(glyph) + " nests too deep)";
        }
        out = total;
        return "";
    }

    // Each glyph once; a glyph met again while its own parts are checked is
    // a cycle.
    std::string Check(unsigned glyph, int depth, Outline& out)
    {
        if (depth > kMaxNesting)
            return "corrupt font (glyph " + std::to_string(glyph) + " nests too deep)";
        if (state_[glyph] == kDone) {
            out = outlines_[glyph];
            return "";
        }
        if (state_[glyph] == kBusy)
            return "corrupt font (glyph " + std::to_string(glyph) + " contains itself)";
        // Stays set when a problem is found, which does no harm as the first problem ends the
        // whole check.
        state_[glyph] = kBusy;
        U64 start = 0;
        U64 end = 0;
        std::string problem = GlyphRange(glyph, start, end);
        Outline o;
        if (problem.empty() && start != end) {
            const int contours = r_.S16(start);
            const int x0 = r_.S16(start + 2), y0 = r_.S16(start + 4);
            const int x1 = r_.S16(start + 6), y1 = r_.S16(start + 8);
            if (x0 > x1 || y0 > y1)
                problem = "corrupt font (glyph " + std::to_string(glyph) + " has an inverted box)";
            else if (contours > 0)
                problem = CheckSimple(glyph, start, end, contours, o);
            else if (contours < 0)
                problem = CheckCompound(glyph, start, end, depth, o);
            // A glyph that has no bytes or no contours draws nothing, so its box is left out. The
            // box is the one in the glyph's header, not one worked out from the points.
            if (problem.empty() && contours != 0) {
                bounds_.xMin = std::min(bounds_.xMin, x0);
                bounds_.yMin = std::min(bounds_.yMin, y0);
                bounds_.xMax = std::max(bounds_.xMax, x1);
                bounds_.yMax = std::max(bounds_.yMax, y1);
            }
        }
        if (!problem.empty())
            return problem;
        state_[glyph] = kDone;
        outlines_[glyph] = o;
        out = o;
        return "";
    }

    std::string CheckGlyphs(Bounds* bounds)
    {
        state_.assign(glyphs_, kNew);
        outlines_.assign(glyphs_, Outline{});
        // Starts at the origin, so the bounds always contain it: if the lowest yMin of a font is
        // 50, the result is still 0.
        bounds_ = {0, 0, 0, 0};
        for (unsigned g = 0; g < glyphs_; ++g) {
            Outline o;
            const std::string problem = Check(g, 0, o);
            if (!problem.empty())
                return problem;
        }
        // Written only after every glyph has passed; the caller may pass null when it does not
        // need the bounds.
        if (bounds != nullptr)
            *bounds = bounds_;
        return "";
    }

    enum State : unsigned char { kNew, kBusy, kDone };

    Reader r_;
    unsigned locaLong_ = 0;
    unsigned glyphs_ = 0;
    Span loca_, glyf_;
    std::vector<State> state_;
    std::vector<Outline> outlines_;
    Bounds bounds_{0, 0, 0, 0};
};

} // namespace

std::string CheckStructure(const unsigned char* data, std::size_t size, Bounds* bounds)
{
    // Null data counts as size 0, whatever size says, and so fails the first length test before
    // any byte is read.
    Checker checker(data, data == nullptr ? 0 : size);
    return checker.Run(bounds);
}

} // namespace truetype
