// g_random: the same numbers from the same seed everywhere, a seed that a
// script can fix, and ranges that hold.
#include <glowfield/random.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

namespace {

// xorshift32 (Marsaglia, shifts 13, 17, 5), written out here on its own.
std::uint32_t Xorshift(std::uint32_t& x)
{
    x ^= static_cast<std::uint32_t>(x << 13);
    x ^= x >> 17;
    x ^= static_cast<std::uint32_t>(x << 5);
    return x;
}

TEST(Random, TheSequenceOfItsSeed)
{
    for (const std::uint32_t seed : {1u, 2u, 12345u, CRandom::kDefaultSeed, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        CRandom random(seed);
        std::uint32_t reference = seed;
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(random.Next(), Xorshift(reference)) << i;
        // Seeding again starts the same sequence again.
        random.Seed(seed);
        reference = seed;
        EXPECT_EQ(random.Next(), Xorshift(reference));
    }
    // 0, which xorshift never leaves, is the default seed; so is no seed.
    CRandom zero(0);
    CRandom none;
    CRandom byDefault(CRandom::kDefaultSeed);
    for (int i = 0; i < 10; ++i) {
        const std::uint32_t want = byDefault.Next();
        EXPECT_EQ(zero.Next(), want);
        EXPECT_EQ(none.Next(), want);
        EXPECT_NE(want, 0u);
    }
}

TEST(Random, AFixedSeedOutlivesTheGamesOwnSeeds)
{
    CRandom random(5);
    EXPECT_FALSE(random.SeedFixed());
    random.FixSeed(77);
    EXPECT_TRUE(random.SeedFixed());
    random.Seed(5); // the game's own, ignored
    std::uint32_t reference = 77;
    EXPECT_EQ(random.Next(), Xorshift(reference));
    // Fixing again takes the new seed.
    random.FixSeed(9);
    reference = 9;
    EXPECT_EQ(random.Next(), Xorshift(reference));
}

struct Range {
    std::int64_t lo, hi;
};

TEST(Random, BetweenStaysInItsRangeAndReachesBothEnds)
{
    for (const Range r : {Range{0, 0}, Range{0, 1}, Range{-3, 3}, Range{10, 17},
                          Range{std::numeric_limits<std::int64_t>::max() - 2,
                                std::numeric_limits<std::int64_t>::max()}}) {
        SCOPED_TRACE(r.lo);
        CRandom random(3);
        std::set<std::int64_t> seen;
        for (int i = 0; i < 2000; ++i) {
            const std::int64_t v = random.Between(r.lo, r.hi);
            ASSERT_GE(v, r.lo);
            ASSERT_LE(v, r.hi);
            seen.insert(v);
        }
        EXPECT_EQ(static_cast<std::int64_t>(seen.size()), r.hi - r.lo + 1);
    }
    // One number of the generator a draw up to 2^32 values, as the plain
    // modulo gives it; two beyond.
    CRandom a(11);
    std::uint32_t reference = 11;
    EXPECT_EQ(a.Between(100, 100 + 0xFFFFFFFFll), 100 + std::int64_t{Xorshift(reference)});
    const std::uint64_t high = Xorshift(reference);
    const std::uint64_t low = Xorshift(reference);
    EXPECT_EQ(a.Between(0, 0x1FFFFFFFFll),
              static_cast<std::int64_t>((high << 32 | low) % 0x200000000ull));
    // The whole range of int64 and an empty one.
    const std::uint64_t high2 = Xorshift(reference);
    const std::uint64_t low2 = Xorshift(reference);
    const std::int64_t least = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(a.Between(least, std::numeric_limits<std::int64_t>::max()),
              static_cast<std::int64_t>(static_cast<std::uint64_t>(least) + (high2 << 32 | low2)));
    EXPECT_EQ(a.Between(5, 4), 5);
    EXPECT_EQ(a.Between(5, -100), 5);
}

} // namespace
