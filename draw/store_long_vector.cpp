// A long run of pixels in vector stores on 16-byte boundaries, for the
// targets where the build knows no faster fill (store_fast.h).

#include "draw/store_fast.h"

#include <cstdint>

namespace draw {

void StoreLongRun(CColor* p, std::int64_t count, std::uint32_t word)
{
#if GLOWFIELD_VECTOR_WORDS
    StoreRunAligned(p, count, word);
#else
    // Without vector words the fast run is the plain loop.
    StoreRunFast(p, count, word);
#endif
}

} // namespace draw
