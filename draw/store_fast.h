#pragma once

#include "draw/vector_words.h"

#include <glowfield/color.h>

#include <cstdint>
#include <cstring>

// The fast run of pixels behind draw::StoreRun (surface.h): the same words
// in the same pixels, four at a time in vector stores, and a long run by the
// fill of the file the build picks (store_long_*.cpp).
namespace draw {

// From this many pixels on a run goes to StoreLongRun; from kAlignedFrom
// on, below that, its stores are aligned, which shorter runs do not repay.
constexpr std::int64_t kLongRunFrom = 256;
constexpr std::int64_t kAlignedFrom = 48;

// A run of at least kLongRunFrom pixels: the C library's word fill where
// the build found it to be the fastest (store_long_library.cpp), the aligned
// vector stores of StoreRunAligned elsewhere (store_long_vector.cpp).
void StoreLongRun(CColor* p, std::int64_t count, std::uint32_t word);

#if GLOWFIELD_VECTOR_WORDS
// count >= 4 pixels: four at a time, the last four over what the loop has
// already stored rather than one by one.
inline void StoreRunVectors(CColor* p, std::int64_t count, std::uint32_t word)
{
    const vec::Words v = vec::Splat(word);
    CColor* const last = p + (count - vec::kWords);
    for (; p < last; p += vec::kWords)
        vec::Store(p, v);
    vec::Store(last, v);
}

// count >= 8 pixels four at a time: the first four and the last four
// unaligned, over what the stores between them store, and those on 16-byte
// boundaries, so that none of them straddles two cache lines. Pixels that
// are not on 4-byte boundaries never reach one, and are stored unaligned
// all the way.
inline void StoreRunAligned(CColor* p, std::int64_t count, std::uint32_t word)
{
    const vec::Words v = vec::Splat(word);
    vec::Store(p, v);
    const auto misaligned = static_cast<std::int64_t>(
        (reinterpret_cast<std::uintptr_t>(p) / sizeof(CColor)) % vec::kWords);
    CColor* q = p + (vec::kWords - misaligned);
    CColor* const end = p + count;
    for (; end - q >= 2 * vec::kWords; q += 2 * vec::kWords) {
        vec::Store(q, v);
        vec::Store(q + vec::kWords, v);
    }
    if (end - q >= vec::kWords)
        vec::Store(q, v);
    vec::Store(end - vec::kWords, v);
}
#endif

inline void StoreRunFast(CColor* p, std::int64_t count, std::uint32_t word)
{
#if GLOWFIELD_VECTOR_WORDS
    // Short runs, as a triangle's or a small circle's rows are, by a few
    // stores that overlap rather than a loop whose count varies from one
    // row to the next: one to three pixels by the first, middle and last,
    // four to eight by the first four and the last four.
    if (count < vec::kWords) {
        if (count > 0) {
            std::memcpy(static_cast<void*>(p), &word, sizeof word);
            std::memcpy(static_cast<void*>(p + count / 2), &word, sizeof word);
            std::memcpy(static_cast<void*>(p + count - 1), &word, sizeof word);
        }
        return;
    }
    const vec::Words v = vec::Splat(word);
    if (count <= 2 * vec::kWords) {
        vec::Store(p, v);
        vec::Store(p + count - vec::kWords, v);
        return;
    }
    if (count >= kLongRunFrom)
        StoreLongRun(p, count, word);
    else if (count >= kAlignedFrom)
        StoreRunAligned(p, count, word);
    else
        StoreRunVectors(p, count, word);
#else
    for (std::int64_t i = 0; i < count; ++i)
        std::memcpy(static_cast<void*>(p + i), &word, sizeof word);
#endif
}

} // namespace draw
