#pragma once

#include <cstdint>

// A small random number generator (xorshift32) that gives the same numbers
// in the same order on every platform, from a seed:
//
//     g_random.Seed(1234);
//     int x = g_random.Between(0, 319);
//
// A game that draws its random numbers from g_random replays exactly: while
// an input script is recorded or replayed (GLOWFIELD_RECORD,
// GLOWFIELD_REPLAY), the script's seed is fixed at the start and the game's
// own Seed() calls are ignored, so even a game seeded from the time plays
// the same game again.
class CRandom {
public:
    // The seed a fresh generator and a script without a seed line start from.
    static constexpr std::uint32_t kDefaultSeed = 20261224u;

    explicit CRandom(std::uint32_t seed = kDefaultSeed);

    // Starts the sequence again from `seed` (0, which xorshift cannot leave,
    // is taken as kDefaultSeed); ignored once the seed is fixed.
    void Seed(std::uint32_t seed);
    // Seeds the generator and ignores every later Seed(): what an input
    // script's seed line does.
    void FixSeed(std::uint32_t seed);
    bool SeedFixed() const { return fixed_; }

    // The next number, any of 1 ... 2^32 - 1.
    std::uint32_t Next();
    // lo ... hi, both included; lo when hi < lo. One Next() for a span of
    // up to 2^32 numbers, two for a wider one.
    std::int64_t Between(std::int64_t lo, std::int64_t hi);

private:
    std::uint32_t state_;
    bool fixed_;
};

extern CRandom g_random;
