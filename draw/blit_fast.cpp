// BlendRowFast of blit_rows.h: the blend of BlendRowPlain (blit.cpp), four
// pixels at a time. A vector's eight 16-bit halves each hold two channels;
// the low bytes are blended side by side, then the high bytes, each sum
// exact in 16 bits, and the division by 255 is the exact shift form below.

#include "draw/blit_rows.h"
#include "draw/vector_words.h"

#include <cstdint>

namespace draw {

#if GLOWFIELD_VECTOR_WORDS
namespace {

// x / 255 for 0 <= x <= 255 * 255 + 127, exactly.
inline vec::Halves Div255(vec::Halves x)
{
    return (x + 1 + (x >> 8)) >> 8;
}

// Four pixels, each channel (s * a + d * (255 - a) + 127) / 255, the
// source's alpha channel taken as 255.
inline vec::Words Blend4(vec::Words s, vec::Words d)
{
    const vec::Words a = s >> 24;
    // The source's alpha in both halves of its pixel.
    const auto alpha = reinterpret_cast<vec::Halves>(a | (a << 16));
    const vec::Halves rest = 255 - alpha;
    const auto sh = reinterpret_cast<vec::Halves>(s | 0xFF000000u);
    const auto dh = reinterpret_cast<vec::Halves>(d);
    const vec::Halves low = Div255((sh & 255) * alpha + (dh & 255) * rest + 127);
    const vec::Halves high = Div255((sh >> 8) * alpha + (dh >> 8) * rest + 127);
    return reinterpret_cast<vec::Words>(low | (high << 8));
}

} // namespace

void BlendRowFast(CColor* dst, const CColor* src, Coord count)
{
    Coord i = 0;
    for (; i + vec::kWords <= count; i += vec::kWords)
        vec::Store(dst + i, Blend4(vec::Load(src + i), vec::Load(dst + i)));
    // The last one to three pixels, through a vector of their own.
    if (i < count) {
        const auto left = static_cast<std::size_t>(count - i) * sizeof(CColor);
        vec::Words s{}, d{};
        std::memcpy(&s, src + i, left);
        std::memcpy(&d, dst + i, left);
        const vec::Words out = Blend4(s, d);
        std::memcpy(static_cast<void*>(dst + i), &out, left);
    }
}
#else
void BlendRowFast(CColor* dst, const CColor* src, Coord count)
{
    BlendRowPlain(dst, src, count);
}
#endif

} // namespace draw
