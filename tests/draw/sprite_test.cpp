// DrawSprite: each transform against literal pictures of small images (a
// table of cases), the sampling rule against a pixel-by-pixel reading of
// the header, and the properties: four quarter turns and two flips give
// the original, an integer scale repeats pixels, no turn is the plain blit,
// a white tint is no tint. Then bad and extreme arguments.

#include <glowfield/sprite.h>

#include "tests/kit/ends.h"
#include "tests/kit/guarded.h"
#include "tests/kit/image_pixels.h"
#include <glowfield/image.h>
#include <glowfield/screen.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using testsupport::kMax;
using testsupport::kMin;
// Pi / 2 as a float is about 4e-8 too large, so sums of quarter turns miss the exact angle by a
// little: 4 * kQuarter is about 1e-7 quarter turns past a whole turn. The tests that expect whole
// pixels from it rest on the 1e-6 tolerance that ByTheRule also applies.
constexpr float kQuarter = 1.57079632679489661923f;
// Its green of 2 differs from the 20 that Letter gives, so the background can't be mistaken for a
// letter in ToArt.
const CColor kBack(1, 2, 3, 255);

// An image whose pixels are letters: 'a' + n is the colour (10 n, 20, 30 + n, 255).
CColor Letter(char c)
{
    // Works for 'a' to 'z' only: 'z' gives n = 25 and a red of 250, the last step of 10 that fits
    // in 8 bits. The reds differ from letter to letter, so a colour names one letter; 'd' is (30,
    // 20, 33, 255).
    const int n = c - 'a';
    return CColor(static_cast<std::uint8_t>(10 * n), 20, static_cast<std::uint8_t>(30 + n), 255);
}

// The first row sets the width, so the art needs at least one row and no row may be shorter than
// the first. A '.' becomes an opaque kBack pixel, not a transparent one.
CImage FromArt(const std::vector<std::string>& art)
{
    CImage image(static_cast<std::int32_t>(art[0].size()), static_cast<std::int32_t>(art.size()));
    for (std::int32_t y = 0; y < image.Height(); ++y)
        for (std::int32_t x = 0; x < image.Width(); ++x) {
            // The row comes first: art[y] is a line of the picture and [x] a letter in it.
            const char c = art[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            image.SetPixel(x, y, c == '.' ? kBack : Letter(c));
        }
    return image;
}

// Reverses FromArt. A pixel that is neither kBack nor a letter's colour, such as a mix of two
// source pixels, comes out as '?', which matches no expected picture.
std::vector<std::string> ToArt(const CImage& image)
{
    std::vector<std::string> art;
    for (std::int32_t y = 0; y < image.Height(); ++y) {
        std::string row;
        for (std::int32_t x = 0; x < image.Width(); ++x) {
            const CColor p = image.GetPixel(x, y);
            char c = '?';
            if (p.Packed() == kBack.Packed())
                c = '.';
            for (char l = 'a'; l <= 'z'; ++l)
                if (p.Packed() == Letter(l).Packed())
                    c = l;
            row += c;
        }
        art.push_back(row);
    }
    return art;
}

// Joins the rows into one string that starts on a new line, so a failed comparison prints both
// pictures as they would be drawn and not as lists of strings.
std::string Show(const std::vector<std::string>& art)
{
    std::string out = "\n";
    for (const std::string& row : art)
        out += "  " + row + "\n";
    return out;
}

// The kit's noise image and comparison, by this file's names.
constexpr auto Random = &testsupport::RandomImage;
constexpr auto Differences = &testsupport::ImageDifferences;

// Gives the cases a fresh style to start from, so that a field set for one case doesn't carry over
// into the next.
CSpriteStyle Style()
{
    return CSpriteStyle{};
}

// The size of want is also the size of the target, so the '.' border in it checks that nothing is
// drawn outside the sprite. x and y place the sprite's unturned corner in that target.
struct PictureCase {
    const char* name;
    std::vector<std::string> source;
    std::int32_t x, y;
    CSpriteStyle style;
    std::vector<std::string> want;
};

std::vector<PictureCase> PictureCases()
{
    const std::vector<std::string> abc = {"abc", "def"};
    std::vector<PictureCase> cases;
    // The style is taken by value, so s can be changed for the next case without touching those
    // already stored.
    const auto add = [&cases](const char* name, std::vector<std::string> source, std::int32_t x,
                              std::int32_t y, CSpriteStyle style, std::vector<std::string> want) {
        cases.push_back({name, std::move(source), x, y, style, std::move(want)});
    };
    CSpriteStyle s = Style();
    add("plain", abc, 1, 1, s, {".....", ".abc.", ".def.", "....."});
    s = Style();
    s.flipX = true;
    add("flip x", abc, 1, 1, s, {".....", ".cba.", ".fed.", "....."});
    s = Style();
    s.flipY = true;
    add("flip y", abc, 1, 1, s, {".....", ".def.", ".abc.", "....."});
    // Here s is not reset: flipY is still set from the case before, and flipX is added to it.
    s.flipX = true;
    add("flip both", abc, 1, 1, s, {".....", ".fed.", ".cba.", "....."});
    s = Style();
    s.scale = 2;
    add("scale 2", abc, 0, 0, s, {"aabbcc", "aabbcc", "ddeeff", "ddeeff"});
    s = Style();
    // Five columns sample three at their centres: (x + 0.5) * 3 / 5 is 0.3, 0.9, 1.5, 2.1, 2.7,
    // which gives columns 0, 0, 1, 2, 2 and so "aabcc".
    s.width = 5;
    s.height = 2;
    add("width 5", abc, 0, 1, s, {".....", "aabcc", "ddeff", "....."});
    s = Style();
    // The middle of the three rows samples at 1.5 * 2 / 3 = 1, right on the border of the two
    // source rows, and belongs to the lower one. That is why "df" comes twice and "ac" once.
    s.width = 2;
    s.height = 3;
    add("narrower, taller", abc, 0, 0, s, {"ac", "df", "df"});
    s = Style();
    // Halving keeps one pixel of each 2 x 2 block and averages nothing. The centre of target pixel
    // 0 maps to 0.5 * 4 / 2 = 1, likewise row 1, so the lower right pixel of the block is taken:
    // f, then h.
    s.scale = 0.5f;
    add("half", {"abcd", "efgh"}, 1, 0, s, {".fh.", "...."});
    s = Style();
    s.sx = 1;
    s.sw = 2;
    add("part", abc, 0, 0, s, {"bc.", "ef."});
    s = Style();
    // Columns -1 to 1 are asked for and only 0 and 1 exist. What is left after the cut starts at x
    // = 0 of the target; no gap is kept for the missing column.
    s.sx = -1;
    s.sy = 1;
    s.sw = 3;
    add("part cut to the image", abc, 0, 0, s, {"de.", "..."});
    s = Style();
    // With y pointing down a positive angle turns clockwise, so the sprite swings to the left of
    // its corner. That is why x is 2: the two source rows fill columns 1 and 0, with 'a' next to
    // the corner.
    s.angle = kQuarter;
    add("quarter turn about the corner", abc, 2, 0, s, {"da", "eb", "fc"});
    s = Style();
    s.angle = 2 * kQuarter;
    // (1.5, 1) is the centre of the 3 x 2 image, so the picture must equal that of "flip both".
    s.pivotX = 1.5f;
    s.pivotY = 1;
    add("half turn about the centre", abc, 1, 1, s, {".....", ".fed.", ".cba.", "....."});
    s = Style();
    s.angle = -kQuarter;
    s.pivotX = 1;
    s.pivotY = 1;
    add("quarter turn back", abc, 1, 1, s, {".cf.", ".be.", ".ad.", "...."});
    s = Style();
    s.angle = kQuarter;
    // The mirror acts on the sprite before the turn: "cba" is what gets turned, so 'c' and not 'a'
    // ends up next to the corner at the top right.
    s.flipX = true;
    s.scale = 2;
    add("turned, mirrored, scaled", abc, 4, 0, s, {"ffcc", "ffcc", "eebb", "eebb", "ddaa", "ddaa"});
    s = Style();
    // Off the quarter turns a target pixel still takes one whole source pixel. Some are then hit
    // twice (b, k) and others not at all (a, c, j, l), but no mixed colour may appear.
    s.angle = 0.5f;
    s.pivotX = 2;
    s.pivotY = 1.5f;
    add("0.5 rad about the centre", {"abcd", "efgh", "ijkl"}, 2, 2, s,
        {"........", "........", "..ebb...", "..ifgd..", "...kkh..", "........", "........"});
    s = Style();
    s.angle = 2.5f;
    // Only the width is given, so the height still follows the scale and stays 3.
    s.width = 8;
    s.flipX = true;
    add("2.5 rad, widened, mirrored", {"abcd", "efgh", "ijkl"}, 6, 4, s,
        {"..........", "..........", "...ll.....", "..khhd....", "jkggd.....", "jfcc......",
         "fbb.......", "a.........", "..........", ".........."});
    s = Style();
    s.keyed = true;
    s.key = CColor(Letter('e').r, Letter('e').g, Letter('e').b, 0); // alpha not compared
    add("colour key", abc, 0, 0, s, {"abc", "d.f"});
    return cases;
}

TEST(Sprite, TransformsAgainstLiteralPictures)
{
    for (const PictureCase& c : PictureCases()) {
        const std::size_t h = c.want.size();
        const std::size_t w = c.want[0].size();
        // The target starts as kBack throughout, which ToArt shows as '.' wherever the sprite
        // leaves a pixel alone.
        CImage target(static_cast<std::int32_t>(w), static_cast<std::int32_t>(h), kBack);
        DrawSprite(target, c.x, c.y, FromArt(c.source), c.style);
        EXPECT_EQ(Show(c.want), Show(ToArt(target))) << c.name;
    }
}

// The header's rule read literally, pixel by pixel over the whole target.
// Q - corner = P + R(-angle) (D - P) - corner is taken from the corner, as
// R(-angle) (D - corner) + (I - R(-angle)) (P - corner), so that a pivot far
// off costs no precision where the turn leaves it out.
CImage ByTheRule(const CImage& target, std::int32_t x, std::int32_t y, const CImage& image,
                 const CSpriteStyle& st)
{
    // Pixels the sprite doesn't cover keep the target's colour. Key, tint and blend are not
    // modelled, so this serves only for styles without them.
    CImage out = target;
    // A negative size means from sx to the image's edge. Unlike DrawSprite this does not cut the
    // part to the image, so callers must pass a part that lies inside it.
    const double sw = st.sw < 0 ? image.Width() - st.sx : st.sw;
    const double sh = st.sh < 0 ? image.Height() - st.sy : st.sh;
    // A given width or height replaces the scale on its own axis only; 0 counts as given and makes
    // the sprite empty.
    const double w = st.width >= 0 ? st.width : sw * double{st.scale};
    const double h = st.height >= 0 ? st.height : sh * double{st.scale};
    double c = std::cos(double{st.angle});
    double s = std::sin(double{st.angle});
    const double turns = st.angle / std::acos(0.0);
    // Near a whole number of quarter turns the sine and cosine are set to exact 0, 1 or -1.
    // Otherwise a cosine of about -4e-8 in place of 0 could push a point on a pixel border to the
    // wrong side, and a far pivot would magnify the error.
    if (std::fabs(turns - std::round(turns)) <= 1e-6) {
        // The remainder keeps the sign of the dividend, so one quarter back is -1 and not 3; the
        // two lines below accept both forms.
        const auto quarter = static_cast<long long>(std::round(turns)) % 4;
        c = quarter == 0 ? 1 : (quarter == 2 || quarter == -2 ? -1 : 0);
        s = quarter == 1 || quarter == -3 ? 1 : (quarter == 3 || quarter == -1 ? -1 : 0);
    }
    const double px0 = st.pivotX, py0 = st.pivotY;
    // The pivot's share of the mapping is the same for the whole target. With c = 1 and s = 0 both
    // terms are exactly 0, even for a pivot of 1e30.
    const double kx = (1 - c) * px0 - s * py0;
    const double ky = s * px0 + (1 - c) * py0;
    for (std::int32_t py = 0; py < out.Height(); ++py)
        for (std::int32_t px = 0; px < out.Width(); ++px) {
            // The distance is taken in 64 bits because px - x can overflow 32 bits for an x near
            // the ends of the range. The 0.5 moves it to the pixel's centre.
            const double dx = static_cast<double>(std::int64_t{px} - x) + 0.5;
            const double dy = static_cast<double>(std::int64_t{py} - y) + 0.5;
            const double qx = c * dx + s * dy + kx;
            const double qy = -s * dx + c * dy + ky;
            // The left and top borders belong to the sprite, the right and bottom ones do not. An
            // empty sprite (w or h of 0) lets no pixel through, so the divisions below have no
            // zero divisor.
            if (!(qx >= 0 && qx < w && qy >= 0 && qy < h))
                continue;
            auto i = static_cast<std::int32_t>(std::floor(qx * sw / w));
            auto j = static_cast<std::int32_t>(std::floor(qy * sh / h));
            // Rounding in qx * sw / w can reach sw itself when qx lies just under w; the clamp
            // keeps the index inside the part.
            i = std::max(0, std::min(i, static_cast<std::int32_t>(sw) - 1));
            j = std::max(0, std::min(j, static_cast<std::int32_t>(sh) - 1));
            if (st.flipX)
                i = static_cast<std::int32_t>(sw) - 1 - i;
            if (st.flipY)
                j = static_cast<std::int32_t>(sh) - 1 - j;
            // i and j count from the part's corner, and the flips above mirror within the part:
            // with sw = 5, column 0 becomes 4, whatever lies beside the part.
            out.SetPixel(px, py, image.GetPixel(st.sx + i, st.sy + j));
        }
    return out;
}

TEST(Sprite, TurnedSpritesFollowTheRulePixelByPixel)
{
    // The fixed seed repeats the same sequence in each run, so a failing round can be found again
    // by its number.
    std::mt19937 random(7);
    // The angles pass a whole turn (about 6.28) both ways, and the pivots fall inside the 9 x 7
    // image as well as outside it.
    std::uniform_real_distribution<float> angle(-7, 7), pivot(-6, 12), scale(0.3f, 3.5f);
    const CImage image = Random(9, 7, 11);
    for (int round = 0; round < 300; ++round) {
        CSpriteStyle st;
        st.angle = angle(random);
        st.pivotX = pivot(random);
        st.pivotY = pivot(random);
        st.scale = scale(random);
        // Periods of 2 and 3 bring up the four flip combinations within any six rounds: neither in
        // round 0, both in 1, x alone in 3, y alone in 4.
        st.flipX = round % 2 == 1;
        st.flipY = round % 3 == 1;
        if (round % 4 == 0) {
            // The part ends at column 7 and row 5, inside the 9 x 7 image, as ByTheRule needs.
            st.sx = 2;
            st.sy = 1;
            st.sw = 5;
            st.sh = 4;
        }
        if (round % 5 == 0) {
            st.width = 3 + round % 13;
            st.height = 2 + round % 7;
        }
        // The cast comes before the subtraction because the generator's values are unsigned and
        // would wrap below zero. x runs from -10 to 29, so sprites also cross the edges of the 31
        // x 23 target.
        const std::int32_t x = static_cast<std::int32_t>(random() % 40) - 10;
        const std::int32_t y = static_cast<std::int32_t>(random() % 30) - 8;
        const CImage back(31, 23, kBack);
        CImage target = back;
        DrawSprite(target, x, y, image, st);
        EXPECT_EQ("", Differences(ByTheRule(back, x, y, image, st), target))
            << "round " << round << " angle " << st.angle;
    }
}

// Unturned (an angle of 0, or within the header's 1e-6 quarter turns of a
// whole turn), the pivot leaves the picture as it is, however far off it
// lies: each case drawn about pivots near 1e16 and beyond is the same drawn
// about (0, 0), and both are the rule's.
TEST(Sprite, FarPivotsOfAnUnturnedSpriteChangeNothing)
{
    const CImage image = Random(7, 5, 13);
    struct Case {
        const char* name;
        std::int32_t x, y;
        CSpriteStyle style;
    };
    std::vector<Case> cases(6);
    cases[0] = {"plain", 3, 2, Style()};
    cases[1] = {"mirrored", -2, 4, Style()};
    cases[1].style.flipX = true;
    cases[2] = {"scaled 2, flipped", 5, -3, Style()};
    cases[2].style.scale = 2;
    cases[2].style.flipY = true;
    cases[3] = {"part, stretched", 1, 1, Style()};
    cases[3].style.sx = 1;
    cases[3].style.sw = 4;
    cases[3].style.width = 11;
    cases[3].style.height = 9;
    cases[4] = {"blended, tinted", 0, 0, Style()};
    cases[4].style.blend = true;
    cases[4].style.tint = CColor(200, 100, 255, 180);
    cases[5] = {"scaled 1.5, both flips", 2, 3, Style()};
    cases[5].style.scale = 1.5f;
    cases[5].style.flipX = cases[5].style.flipY = true;
    const CImage back = Random(19, 15, 14);
    for (const Case& c : cases) {
        CImage want = back;
        DrawSprite(want, c.x, c.y, image, c.style);
        // ByTheRule places pixels; it neither tints nor blends.
        if (!c.style.blend) {
            // An assertion and not an expectation: if the picture used as the standard is wrong,
            // comparing the far pivots with it would tell nothing.
            ASSERT_EQ("", Differences(ByTheRule(back, c.x, c.y, image, c.style), want)) << c.name;
        }
        // The last pair is close to the largest float; adding its two numbers as floats would
        // already give infinity.
        for (const auto& [pivotX, pivotY] : {std::pair<float, float>{1.0e16f, 1.0e16f},
                                             {-3.0e16f, 5.0e15f},
                                             {9.0e15f + 0.5f, -1.0e16f},
                                             {1.0e30f, -1.0e30f},
                                             {3.0e38f, 3.0e38f}})
            for (float angle : {0.0f, 4 * kQuarter, 1.0e-7f, -8 * kQuarter}) {
                // 1e-7 radians is about 6e-8 quarter turns, within the tolerance. Taken literally,
                // with a pivot at 1e16 it would shift the sprite by about 1e9 pixels, clean off
                // the target.
                CSpriteStyle st = c.style;
                st.pivotX = pivotX;
                st.pivotY = pivotY;
                st.angle = angle;
                CImage got = back;
                DrawSprite(got, c.x, c.y, image, st);
                EXPECT_EQ("", Differences(want, got))
                    << c.name << ", pivot " << pivotX << ", " << pivotY << ", angle " << angle;
            }
    }
}

TEST(Sprite, FourQuarterTurnsAndTwoFlipsGiveTheOriginal)
{
    // With an odd side the pivot is the centre of a pixel, with an even side the corner between
    // four; 1 and 2 are the smallest of each kind.
    for (std::int32_t n : {5, 6, 1, 2}) {
        const CImage original = Random(n, n, static_cast<unsigned>(n));
        const float half = static_cast<float>(n) / 2;
        for (float turn : {kQuarter, -kQuarter, 2 * kQuarter, 3 * kQuarter}) {
            CSpriteStyle st;
            st.angle = turn;
            st.pivotX = st.pivotY = half;
            CImage image = original;
            // Two half turns make a whole one. Three quarters need four steps as well: 12
            // quarters, or three whole turns.
            const int times = turn == 2 * kQuarter ? 2 : 4;
            for (int k = 0; k < times; ++k) {
                // A fresh background for each step: a pixel the turn fails to cover shows up as
                // kBack and doesn't keep a plausible old colour.
                CImage turned(n, n, kBack);
                DrawSprite(turned, 0, 0, image, st);
                // Four turns the wrong way would also give the original, so the direction is
                // checked once against a picture built by hand.
                if (k == 0 && turn == kQuarter) {
                    // One quarter clockwise: target (x, y) is source (y, n - 1 - x).
                    CImage want(n, n);
                    for (std::int32_t y = 0; y < n; ++y)
                        for (std::int32_t x = 0; x < n; ++x)
                            want.SetPixel(x, y, image.GetPixel(y, n - 1 - x));
                    EXPECT_EQ("", Differences(want, turned)) << n;
                }
                image = turned;
            }
            EXPECT_EQ("", Differences(original, image)) << n << " turn " << turn;
        }
        for (bool x : {false, true}) {
            CSpriteStyle st;
            // Exactly one flip is set in each pass: x true mirrors left to right, x false top to
            // bottom.
            st.flipX = x;
            st.flipY = !x;
            CImage once(n, n, kBack);
            DrawSprite(once, 0, 0, original, st);
            CImage twice(n, n, kBack);
            DrawSprite(twice, 0, 0, once, st);
            EXPECT_EQ("", Differences(original, twice)) << n;
            // Two flips that did nothing would pass the check above, so a single flip is compared
            // with its own expected picture too.
            CImage want(n, n);
            for (std::int32_t j = 0; j < n; ++j)
                for (std::int32_t i = 0; i < n; ++i)
                    want.SetPixel(i, j, original.GetPixel(x ? n - 1 - i : i, x ? j : n - 1 - j));
            EXPECT_EQ("", Differences(want, once)) << n;
        }
    }
}

TEST(Sprite, IntegerScaleRepeatsEachPixel)
{
    const CImage image = Random(7, 5, 3);
    for (std::int32_t k : {1, 2, 3, 4, 7})
        for (bool flip : {false, true})
            for (bool bySize : {false, true})
                for (const auto& at : {std::pair<int, int>{0, 0}, {-5, -3}, {11, 9}}) {
                    CSpriteStyle st;
                    // The same enlargement asked for in two ways, as a size in pixels and as a
                    // factor, must give the same picture.
                    if (bySize) {
                        st.width = 7 * k;
                        st.height = 5 * k;
                    } else {
                        st.scale = static_cast<float>(k);
                    }
                    st.flipX = flip;
                    CImage target(40, 30, kBack);
                    DrawSprite(target, at.first, at.second, image, st);
                    CImage want(40, 30, kBack);
                    for (std::int32_t y = 0; y < 30; ++y)
                        for (std::int32_t x = 0; x < 40; ++x) {
                            const std::int32_t u = x - at.first;
                            const std::int32_t v = y - at.second;
                            // Negative offsets must be dropped before the division below, which
                            // rounds towards zero: -1 / 3 is 0 and would draw column 0 left of the
                            // sprite.
                            if (u < 0 || v < 0 || u >= 7 * k || v >= 5 * k)
                                continue;
                            // For k = 3, u = 7 lies in the third block and takes column 2, or 6 -
                            // 2 = 4 when mirrored.
                            const std::int32_t i = flip ? 6 - u / k : u / k;
                            want.SetPixel(x, y, image.GetPixel(i, v / k));
                        }
                    EXPECT_EQ("", Differences(want, target)) << "scale " << k;
                }
}

TEST(Sprite, NoTurnIsThePlainBlitAndWhiteTintIsNoTint)
{
    CImage image = Random(13, 9, 5);
    const CImage back = Random(30, 20, 6);
    for (bool blend : {false, true})
        for (const auto& at : {std::pair<int, int>{2, 3}, {-4, -2}, {25, 15}, {kMin, 0}, {0, kMax}})
            for (bool part : {false, true}) {
                CSpriteStyle st;
                st.blend = blend;
                if (part) {
                    st.sx = 3;
                    st.sy = 2;
                    st.sw = 6;
                    st.sh = 5;
                }
                // The plain blits are the standard here. At kMin and kMax the sprite lies wholly
                // off the target, and both ways must leave the background as it was.
                CImage plain = back;
                if (blend)
                    DrawImageAlpha(plain, at.first, at.second, image, st.sx, st.sy, part ? 6 : 13,
                                   part ? 5 : 9);
                else
                    DrawImage(plain, at.first, at.second, image, st.sx, st.sy, part ? 6 : 13,
                              part ? 5 : 9);
                for (float angle : {0.0f, 4 * kQuarter, -8 * kQuarter}) {
                    st.angle = angle;
                    // A pivot away from the corner on purpose: without a turn it must not move the
                    // picture.
                    st.pivotX = 3.5f;
                    st.pivotY = -2;
                    CImage sprite = back;
                    DrawSprite(sprite, at.first, at.second, image, st);
                    EXPECT_EQ("", Differences(plain, sprite)) << blend << " " << angle;
                }
                // White tint is no tint, turned or not.
                for (float angle : {0.0f, 0.3f, kQuarter}) {
                    st.angle = angle;
                    CImage untinted = back;
                    DrawSprite(untinted, at.first, at.second, image, st);
                    st.tint = CColor(255, 255, 255, 255);
                    CImage white = back;
                    DrawSprite(white, at.first, at.second, image, st);
                    EXPECT_EQ("", Differences(untinted, white));
                }
            }
}

TEST(Sprite, TintMultipliesEachChannel)
{
    CImage image(2, 1);
    image.SetPixel(0, 0, CColor(200, 100, 50, 255));
    image.SetPixel(1, 0, CColor(255, 255, 255, 128));
    CSpriteStyle st;
    st.tint = CColor(128, 255, 0, 51);
    CImage target(2, 1, CColor(0, 0, 0, 255));
    DrawSprite(target, 0, 0, image, st);
    // The product over 255, rounded to nearest: 200 * 128 = 25600, plus 127 and divided by 255,
    // gives 100. A tint of 255 keeps the channel and 0 clears it.
    const auto tinted = [](unsigned c, unsigned t) {
        return static_cast<std::uint8_t>((c * t + 127) / 255);
    };
    EXPECT_EQ(CColor(tinted(200, 128), 100, 0, tinted(255, 51)).Packed(),
              target.GetPixel(0, 0).Packed());
    // Without blending the tinted alpha is stored in the target, here (128 * 51 + 127) / 255 = 26,
    // although the target was opaque.
    EXPECT_EQ(CColor(128, 255, 0, tinted(128, 51)).Packed(), target.GetPixel(1, 0).Packed());
    // Blended, the tinted alpha is the blend's.
    st.blend = true;
    // A new target, since the first one already holds the colours stored without blending.
    CImage blended(2, 1, CColor(0, 0, 0, 255));
    DrawSprite(blended, 0, 0, image, st);
    const std::uint8_t a = tinted(255, 51);
    EXPECT_EQ(
        CColor(BlendChannel(tinted(200, 128), 0, a), BlendChannel(100, 0, a), 0, 255).Packed(),
        blended.GetPixel(0, 0).Packed());
    // A tint strictly between 0 and 255 on every channel, over many colours:
    // each channel scaled on its own, none leaking into its neighbour.
    const CImage colours = Random(8, 4, 5);
    CSpriteStyle mid;
    mid.tint = CColor(200, 100, 37, 173);
    CImage got(8, 4, CColor(0, 0, 0, 255));
    DrawSprite(got, 0, 0, colours, mid);
    for (std::int32_t y = 0; y < 4; ++y)
        for (std::int32_t x = 0; x < 8; ++x) {
            const CColor c = colours.GetPixel(x, y);
            const CColor g = got.GetPixel(x, y);
            EXPECT_EQ(tinted(c.r, 200), g.r) << x << "," << y;
            EXPECT_EQ(tinted(c.g, 100), g.g) << x << "," << y;
            EXPECT_EQ(tinted(c.b, 37), g.b) << x << "," << y;
            EXPECT_EQ(tinted(c.a, 173), g.a) << x << "," << y;
        }
}

TEST(Sprite, BadArgumentsDrawNothingAndExtremesDrawOnlyWhatIsInside)
{
    const CImage image = Random(4, 4, 9);
    const CImage back(12, 10, kBack);
    const float nan = std::nanf("");
    const float inf = INFINITY;
    // One bad field per style, so the case number in a failure names the field that was let
    // through.
    std::vector<CSpriteStyle> bad(14);
    bad[0].scale = 0;
    bad[1].scale = -2;
    bad[2].scale = nan;
    bad[3].scale = inf;
    bad[4].scale = -inf;
    bad[5].angle = nan;
    bad[6].angle = inf;
    bad[7].pivotX = nan;
    bad[8].pivotY = -inf;
    // 0 is an empty size and must draw nothing, whereas a negative one would hand the axis back to
    // the scale.
    bad[9].width = 0;
    bad[10].height = 0;
    // Column 4 is the first one past the 4 x 4 image, so the part has nothing in it.
    bad[11].sx = 4;
    bad[12].sw = 0;
    bad[13].sy = kMax;
    for (std::size_t k = 0; k < bad.size(); ++k) {
        CImage target = back;
        DrawSprite(target, 2, 2, image, bad[k]);
        EXPECT_EQ("", Differences(back, target)) << "case " << k;
    }
    // Far off: nothing, and no overflow.
    for (std::int32_t x : {kMin, kMax})
        for (std::int32_t y : {kMin, kMax})
            for (float angle : {0.0f, 0.7f}) {
                CSpriteStyle st;
                st.angle = angle;
                // The sprite is 12 pixels a side, so at kMax its right or bottom edge lies past
                // the 32-bit range.
                st.scale = 3;
                CImage target = back;
                DrawSprite(target, x, y, image, st);
                EXPECT_EQ("", Differences(back, target)) << x << ", " << y;
            }
    // A sprite 2^31 - 1 pixels a side over the whole target: every pixel is
    // the source pixel under it, turned or not, at a cost of the target.
    for (float angle : {0.0f, kQuarter, 0.2f}) {
        CSpriteStyle st;
        st.width = kMax;
        st.height = kMax;
        st.angle = angle;
        // A float holds 1e9 exactly, so the pivot falls on the target's corner (0, 0) and the
        // sprite still covers the target at each of the angles. There 1e9 * 4 / (2^31 - 1) is
        // about 1.86, which is column and row 1 of the source.
        st.pivotX = st.pivotY = 1.0e9f;
        CImage target = back;
        DrawSprite(target, -1000000000, -1000000000, image, st);
        CImage want = back;
        DrawSprite(want, -1000000000, -1000000000, image, st);
        EXPECT_EQ("", Differences(ByTheRule(back, -1000000000, -1000000000, image, st), target));
        // The middle of the 4 x 4 image stretched: pixel (1 or 2, 1 or 2).
        const std::uint32_t p = target.GetPixel(5, 5).Packed();
        bool middle = false;
        for (std::int32_t j = 1; j <= 2; ++j)
            for (std::int32_t i = 1; i <= 2; ++i)
                middle = middle || image.GetPixel(i, j).Packed() == p;
        EXPECT_TRUE(middle) << angle;
    }
    // Into itself: from a copy.
    CImage self = Random(6, 6, 4);
    // Taken before the draw. Mirroring in place would read pixels already overwritten: column 5
    // would get back its own colour from column 0.
    const CImage before = self;
    CSpriteStyle st;
    st.flipX = true;
    DrawSprite(self, 0, 0, self, st);
    // The sprite covers this image entirely, so its starting colour doesn't matter.
    CImage want(6, 6);
    DrawSprite(want, 0, 0, before, st);
    EXPECT_EQ("", Differences(want, self));
}

TEST(Sprite, OntoTheScreenAsIntoAnImage)
{
    testsupport::GuardedBuffer buffer(20, 16, kBack.Packed());
    // Has to come before the DrawSprite without a target, which draws to the screen.
    buffer.AttachToScreen();
    const CImage image = Random(5, 4, 2);
    CSpriteStyle st;
    st.angle = 0.9f;
    st.scale = 2.5f;
    st.pivotX = 4;
    st.pivotY = 3;
    st.blend = true;
    st.tint = CColor(200, 180, 255, 220);
    DrawSprite(3, 2, image, st);
    // Same size and background as the buffer; as the style blends, another background would give
    // other colours.
    CImage target(20, 16, kBack);
    DrawSprite(target, 3, 2, image, st);
    EXPECT_EQ("", buffer.Differences([&target](std::int32_t x, std::int32_t y) {
        return testsupport::MemoryWord(target.GetPixel(x, y));
    }));
}

} // namespace
