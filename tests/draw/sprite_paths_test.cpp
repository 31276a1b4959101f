// The quarter turns' fast way (sprite_fast.cpp), with each of its row
// copies, against the plain way of the rule (sprite.cpp), pixel for pixel:
// every quarter turn and flip, over a table of sizes, pivots, parts of the
// image, clips, places and inks.

#include "draw/sprite_paths.h"
#include "draw/surface.h"
#include "tests/kit/cpu.h"
#include <glowfield/image.h>
#include <glowfield/sprite.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr float kQuarter = 1.57079632679489661923f;

CImage Random(std::int32_t w, std::int32_t h, unsigned seed)
{
    std::mt19937 random(seed);
    CImage image(w, h);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            image.SetPixel(x, y, CColor(static_cast<std::uint32_t>(random())));
    return image;
}

std::string FirstDifference(const CImage& want, const CImage& got)
{
    for (std::int32_t y = 0; y < want.Height(); ++y)
        for (std::int32_t x = 0; x < want.Width(); ++x)
            if (want.GetPixel(x, y).Packed() != got.GetPixel(x, y).Packed())
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
}

struct Size {
    const char* name;
    float scale;
    std::int32_t width, height;
};

struct Pivot {
    float x, y;
};

struct Part {
    std::int32_t sx, sy, sw, sh;
};

struct Place {
    std::int32_t x, y;
};

TEST(SpritePaths, QuarterTurnsDrawThePlainRulesPixels)
{
    const CImage image = Random(11, 7, 21);
    const CImage back = Random(44, 36, 22);
    const std::vector<Size> sizes = {{"as is", 1, -1, -1},        {"scale 2", 2, -1, -1},
                                     {"scale 3", 3, -1, -1},      {"scale 0.5", 0.5f, -1, -1},
                                     {"scale 1.5", 1.5f, -1, -1}, {"13 x 9", 1, 13, 9},
                                     {"22 x 7", 1, 22, 7},        {"4 x 20", 1, 4, 20},
                                     {"11 x 14", 1, 11, 14},      {"11 x 10", 1, 11, 10}};
    // On a pixel corner, on a centre, a quarter off both, and a corner and a centre.
    const std::vector<Pivot> pivots = {{0, 0}, {5.5f, 3.5f}, {2.25f, -1.75f}, {3, 4.5f}};
    const std::vector<Part> parts = {{0, 0, -1, -1}, {2, 1, 6, 5}, {9, 0, 5, 3}};
    const std::vector<Place> places = {{10, 8}, {-6, -4}, {38, 30}, {20, 2}};
    // No clip, and one that cuts through every place's sprite.
    const std::vector<CClip> clips = {{0, 0, 44, 36}, {7, 5, 29, 23}};
    std::vector<sprite::Copies> copies = {sprite::Copies::kBaseline};
    if (sprite::CopiesSupported(sprite::Copies::kAvx2))
        copies.push_back(sprite::Copies::kAvx2);
    int round = 0;
    for (int quarter = 0; quarter < 4; ++quarter)
        for (int flips = 0; flips < 4; ++flips)
            for (const Size& size : sizes)
                for (const Pivot& pivot : pivots)
                    for (const Part& part : parts)
                        for (const CClip& clip : clips) {
                            CSpriteStyle st;
                            st.angle = static_cast<float>(quarter) * kQuarter;
                            st.flipX = (flips & 1) != 0;
                            st.flipY = (flips & 2) != 0;
                            st.scale = size.scale;
                            st.width = size.width;
                            st.height = size.height;
                            st.pivotX = pivot.x;
                            st.pivotY = pivot.y;
                            st.sx = part.sx;
                            st.sy = part.sy;
                            st.sw = part.sw;
                            st.sh = part.sh;
                            // Plain copies most of the time, each other ink in turn.
                            const int ink = ++round % 8;
                            st.keyed = ink == 1;
                            st.key = image.GetPixel(part.sx + 1, part.sy + 1);
                            st.tint = ink == 2 ? CColor(200, 90, 255, 130) : st.tint;
                            st.blend = ink == 3;
                            const Place& at =
                                places[static_cast<std::size_t>(round) % places.size()];
                            sprite::Sprite s;
                            ASSERT_TRUE(sprite::Prepare(at.x, at.y, image, st, s));
                            ASSERT_EQ(quarter, s.quarter);
                            CImage plain = back;
                            plain.SetClip(clip);
                            sprite::DrawPlain(draw::ImageSurface(plain), s);
                            for (sprite::Copies c : copies) {
                                CImage fast = back;
                                fast.SetClip(clip);
                                sprite::DrawQuarter(draw::ImageSurface(fast), s, c);
                                EXPECT_EQ("", FirstDifference(plain, fast))
                                    << "quarter " << quarter << ", flips " << flips << ", "
                                    << size.name << ", pivot " << pivot.x << ", " << pivot.y
                                    << ", part " << part.sx << ", at " << at.x << ", " << at.y
                                    << ", clip " << clip.x0 << ", ink " << ink << ", copies "
                                    << static_cast<int>(c);
                            }
                            // DrawSprite takes the fast way.
                            CImage public_ = back;
                            public_.SetClip(clip);
                            DrawSprite(public_, at.x, at.y, image, st);
                            EXPECT_EQ("", FirstDifference(plain, public_)) << "round " << round;
                        }
}

// Rows wider than a vector's few pixels and of every length around their
// multiples, mirrored and doubled (and mirrored with the rows doubled, so
// that each row is copied on its own), each kind of row copy against the
// plain way: the vector passes and the pixels left after them.
TEST(SpritePaths, RowCopiesOfEveryLength)
{
    const CImage image = Random(70, 3, 23);
    std::vector<sprite::Copies> copies = {sprite::Copies::kBaseline};
    if (sprite::CopiesSupported(sprite::Copies::kAvx2))
        copies.push_back(sprite::Copies::kAvx2);
    for (std::int32_t width = 1; width <= 70; ++width)
        for (int kind = 0; kind < 5; ++kind) {
            CSpriteStyle st;
            st.sw = width;
            st.flipX = kind == 1 || kind >= 3;
            st.scale = kind == 2 || kind == 3 ? 2.0f : 1.0f;
            if (kind == 4) {
                st.width = width;
                st.height = 6;
            }
            // Some start a column left of the target, so a doubled row starts inside a pixel.
            const std::int32_t x = width % 3 == 0 ? -1 : 1;
            sprite::Sprite s;
            ASSERT_TRUE(sprite::Prepare(x, 1, image, st, s));
            const CImage back = Random(150, 8, 24);
            CImage plain = back;
            sprite::DrawPlain(draw::ImageSurface(plain), s);
            for (sprite::Copies c : copies) {
                CImage fast = back;
                sprite::DrawQuarter(draw::ImageSurface(fast), s, c);
                EXPECT_EQ("", FirstDifference(plain, fast))
                    << "width " << width << ", kind " << kind << ", copies " << static_cast<int>(c);
            }
        }
}

// The AVX2 copies are built for x86-64 with GCC or Clang, Windows left out,
// and DrawSprite takes them exactly where the CPU runs them.
TEST(SpritePaths, TheWidestCopiesTheCpuRuns)
{
#if defined(__GNUC__) && defined(__x86_64__) && !defined(_WIN32)
    const bool built = true;
#else
    const bool built = false;
#endif
    EXPECT_TRUE(sprite::CopiesSupported(sprite::Copies::kBaseline));
    EXPECT_EQ(built && testsupport::CpuRunsAvx2(), sprite::CopiesSupported(sprite::Copies::kAvx2));
    EXPECT_EQ(sprite::CopiesSupported(sprite::Copies::kAvx2) ? sprite::Copies::kAvx2
                                                             : sprite::Copies::kBaseline,
              sprite::BestCopies());
}

} // namespace
