#include <glowfield/random.h>

CRandom g_random;

CRandom::CRandom(std::uint32_t seed) : state_(seed == 0 ? kDefaultSeed : seed), fixed_(false) {}

void CRandom::Seed(std::uint32_t seed)
{
    if (!fixed_)
        state_ = seed == 0 ? kDefaultSeed : seed;
}

void CRandom::FixSeed(std::uint32_t seed)
{
    fixed_ = false;
    Seed(seed);
    fixed_ = true;
}

std::uint32_t CRandom::Next()
{
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

std::int64_t CRandom::Between(std::int64_t lo, std::int64_t hi)
{
    if (hi <= lo)
        return lo;
    // The span in 64 bits: hi - lo can exceed what int64 holds.
    const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo) + 1;
    // Spans beyond 32 bits take two numbers; the usual ones take one, so
    // their sequences stay those of the plain generator.
    std::uint64_t draw = Next();
    if (span == 0 || span > (std::uint64_t{1} << 32))
        draw = draw << 32 | Next();
    const std::uint64_t pick = span == 0 ? draw : draw % span;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + pick);
}
