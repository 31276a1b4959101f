// The eighth-circle walk against the row-by-row way it speeds up, on every
// radius up to 64 and on a stride to 200 in a 401 x 401 buffer, at the
// centre and against two edges.

#include "draw/circle_paths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kSize = 401;
constexpr std::uint32_t kWord = 0x89ABCDEFu;

std::vector<std::uint32_t> Drawn(bool fill, bool octants, std::int64_t cx, std::int64_t cy,
                                 std::int64_t r)
{
    std::vector<std::uint32_t> words(kSize * kSize, 0);
    const draw::Surface s = draw::Whole(reinterpret_cast<CColor*>(words.data()), kSize, kSize);
    if (fill)
        (octants ? circle::FillOctants : circle::FillRows)(s, cx, cy, r, kWord);
    else
        (octants ? circle::DrawOctants : circle::DrawRows)(s, cx, cy, r, kWord);
    return words;
}

TEST(CirclePaths, OctantWalkStoresWhatTheRowsStore)
{
    for (bool fill : {false, true})
        for (std::int64_t r = 0; r <= 200; r += r < 64 ? 1 : 7) {
            // The centre, and one that puts the circle against two edges.
            for (std::int64_t c : {std::int64_t{200}, r}) {
                const draw::Surface s{nullptr, kSize, kSize, 0, 0, kSize, kSize};
                ASSERT_TRUE(circle::WhollyInside(s, c, c, r));
                ASSERT_EQ(Drawn(fill, false, c, c, r), Drawn(fill, true, c, c, r))
                    << (fill ? "fill" : "outline") << " r " << r << " at " << c;
            }
        }
}

TEST(CirclePaths, WhollyInsideIsTheSquareInside)
{
    const draw::Surface s{nullptr, 10, 8, 0, 0, 10, 8};
    EXPECT_TRUE(circle::WhollyInside(s, 4, 3, 3));
    EXPECT_TRUE(circle::WhollyInside(s, 6, 4, 3));
    EXPECT_FALSE(circle::WhollyInside(s, 7, 4, 3)); // right edge at 10
    EXPECT_FALSE(circle::WhollyInside(s, 2, 4, 3)); // left edge at -1
    EXPECT_FALSE(circle::WhollyInside(s, 5, 5, 3)); // bottom at 8
    EXPECT_FALSE(circle::WhollyInside(s, 5, 2, 3)); // top at -1
}

} // namespace
