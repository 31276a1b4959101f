// A long run of pixels by the C library's word fill, where the build found
// it the fastest store there is (store_fast.h): wchar_t is 32 bits there.

#include "draw/store_fast.h"

#include <cstdint>
#include <cwchar>

namespace draw {

static_assert(sizeof(wchar_t) == sizeof(std::uint32_t), "the word fill needs 32-bit wchar_t");

void StoreLongRun(CColor* p, std::int64_t count, std::uint32_t word)
{
    if (reinterpret_cast<std::uintptr_t>(p) % alignof(wchar_t) == 0) {
        std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(word),
                     static_cast<std::size_t>(count));
        return;
    }
    StoreRunAligned(p, count, word);
}

} // namespace draw
