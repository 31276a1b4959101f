// A long run of pixels in vector stores on 16-byte boundaries, for the
// targets where the build knows no faster fill (store_fast.h).

#include "draw/store_fast.h"

#include <cstdint>
#include <cstring>

namespace draw {

void StoreLongRun(CColor* p, std::int64_t count, std::uint32_t word)
{
#if GLOWFIELD_VECTOR_WORDS
    const vec::Words v = vec::Splat(word);
    // The first four unaligned, then from the next 16-byte boundary on; a
    // buffer whose pixels are not on 4-byte boundaries never reaches one,
    // and is stored unaligned all the way.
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
#else
    for (std::int64_t i = 0; i < count; ++i)
        std::memcpy(static_cast<void*>(p + i), &word, sizeof word);
#endif
}

} // namespace draw
