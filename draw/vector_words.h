#pragma once

#include <cstdint>
#include <cstring>

// Four 32-bit pixels, or eight 16-bit halves of them, in one 128-bit vector:
// GCC's and Clang's vector types, which each target turns into its own
// vector instructions (SSE2 on x86-64, NEON on arm64, SIMD128 in the web
// build) at every optimisation level, where a plain loop is vectorised only
// at some. The fast stores and blend are written with these; this is the
// one place that says whether they are there. The pixel words are in memory
// order, so only where that is the order of the numbers (little-endian).
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define GLOWFIELD_VECTOR_WORDS 1
#else
#define GLOWFIELD_VECTOR_WORDS 0
#endif

#if GLOWFIELD_VECTOR_WORDS
namespace draw::vec {

typedef std::uint32_t Words __attribute__((vector_size(16)));
typedef std::uint16_t Halves __attribute__((vector_size(16)));

constexpr long kWords = 4;

inline Words Splat(std::uint32_t word)
{
    return Words{word, word, word, word};
}

// Unaligned loads and stores of four pixels.
inline Words Load(const void* p)
{
    Words v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store(void* p, Words v)
{
    std::memcpy(p, &v, sizeof v);
}

} // namespace draw::vec
#endif
