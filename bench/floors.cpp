#include "bench/floors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define GLOWFIELD_FLOOR_X86 1
#include <immintrin.h>
#else
#define GLOWFIELD_FLOOR_X86 0
#endif

namespace {

// Each loop keeps two vectors of inputs in flight and adds the roots into two
// sums: the inputs never depend on a root, so the roots are independent and
// only the square-root unit's throughput sets the pace.

double SqrtScalar(std::int64_t count)
{
#if GLOWFIELD_FLOOR_X86
    __m128d s0 = _mm_setzero_pd(), s1 = _mm_setzero_pd();
    __m128d v0 = _mm_set_sd(1.0), v1 = _mm_set_sd(2.0);
    const __m128d step = _mm_set_sd(2.0);
    for (std::int64_t i = 0; i < count; i += 2) {
        s0 = _mm_add_sd(s0, _mm_sqrt_sd(v0, v0));
        s1 = _mm_add_sd(s1, _mm_sqrt_sd(v1, v1));
        v0 = _mm_add_sd(v0, step);
        v1 = _mm_add_sd(v1, step);
    }
    return _mm_cvtsd_f64(_mm_add_sd(s0, s1));
#else
    double s0 = 0.0, s1 = 0.0, v0 = 1.0, v1 = 2.0;
    for (std::int64_t i = 0; i < count; i += 2) {
        s0 += std::sqrt(v0);
        s1 += std::sqrt(v1);
        v0 += 2.0;
        v1 += 2.0;
    }
    return s0 + s1;
#endif
}

#if GLOWFIELD_FLOOR_X86
double SqrtSse2(std::int64_t count)
{
    __m128d s0 = _mm_setzero_pd(), s1 = _mm_setzero_pd();
    __m128d v0 = _mm_set_pd(1.0, 2.0), v1 = _mm_set_pd(3.0, 4.0);
    const __m128d step = _mm_set1_pd(4.0);
    for (std::int64_t i = 0; i < count; i += 4) {
        s0 = _mm_add_pd(s0, _mm_sqrt_pd(v0));
        s1 = _mm_add_pd(s1, _mm_sqrt_pd(v1));
        v0 = _mm_add_pd(v0, step);
        v1 = _mm_add_pd(v1, step);
    }
    double out[2];
    _mm_storeu_pd(out, _mm_add_pd(s0, s1));
    return out[0] + out[1];
}

// vsqrtpd on 256-bit registers is AVX; the shading's AVX2 path uses the same.
__attribute__((target("avx"))) double SqrtAvx(std::int64_t count)
{
    __m256d s0 = _mm256_setzero_pd(), s1 = _mm256_setzero_pd();
    __m256d v0 = _mm256_set_pd(1.0, 2.0, 3.0, 4.0), v1 = _mm256_set_pd(5.0, 6.0, 7.0, 8.0);
    const __m256d step = _mm256_set1_pd(8.0);
    for (std::int64_t i = 0; i < count; i += 8) {
        s0 = _mm256_add_pd(s0, _mm256_sqrt_pd(v0));
        s1 = _mm256_add_pd(s1, _mm256_sqrt_pd(v1));
        v0 = _mm256_add_pd(v0, step);
        v1 = _mm256_add_pd(v1, step);
    }
    double out[4];
    _mm256_storeu_pd(out, _mm256_add_pd(s0, s1));
    return out[0] + out[1] + out[2] + out[3];
}
#endif

} // namespace

bool SqrtWidthSupported(SqrtWidth width)
{
    switch (width) {
    case SqrtWidth::kScalar:
        return true;
    case SqrtWidth::kSse2:
        return GLOWFIELD_FLOOR_X86 != 0;
    case SqrtWidth::kAvx:
#if GLOWFIELD_FLOOR_X86
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx");
#else
        return false;
#endif
    }
    return false;
}

SqrtWidth WidestSqrtWidth()
{
    for (SqrtWidth w : {SqrtWidth::kAvx, SqrtWidth::kSse2})
        if (SqrtWidthSupported(w))
            return w;
    return SqrtWidth::kScalar;
}

const char* SqrtWidthName(SqrtWidth width)
{
    switch (width) {
    case SqrtWidth::kScalar:
        return "scalar";
    case SqrtWidth::kSse2:
        return "sse2";
    case SqrtWidth::kAvx:
        return "avx";
    }
    return "?";
}

double SqrtFloor(SqrtWidth width, std::int64_t count)
{
#if GLOWFIELD_FLOOR_X86
    if (width == SqrtWidth::kAvx)
        return SqrtAvx(count);
    if (width == SqrtWidth::kSse2)
        return SqrtSse2(count);
#endif
    (void)width;
    return SqrtScalar(count);
}

void FillFloor(std::uint32_t* words, std::int64_t count, std::uint32_t word)
{
#if defined(__GLIBC__)
    // glibc's word fill picks the widest stores the CPU has at run time.
    if constexpr (sizeof(wchar_t) == sizeof word) {
        std::wmemset(reinterpret_cast<wchar_t*>(words), static_cast<wchar_t>(word),
                     static_cast<std::size_t>(count));
        return;
    }
#endif
    std::fill(words, words + count, word);
}

void FillRowsFloor(std::uint32_t* first, std::int64_t rows, std::int64_t columns,
                   std::int64_t stride, std::uint32_t word)
{
    for (std::int64_t y = 0; y < rows; ++y, first += stride)
        std::fill(first, first + columns, word);
}

void FillColumnFloor(std::uint32_t* first, std::int64_t count, std::int64_t stride,
                     std::uint32_t word)
{
    for (std::int64_t i = 0; i < count; ++i, first += stride)
        *first = word;
}

void FillColumnPairFloor(std::uint32_t* first, std::int64_t gap, std::int64_t count,
                         std::int64_t stride, std::uint32_t word)
{
    for (std::int64_t i = 0; i < count; ++i, first += stride) {
        first[0] = word;
        first[gap] = word;
    }
}

void StoreListFloor(std::uint32_t* words, const std::int64_t* at, std::int64_t count,
                    std::uint32_t word)
{
    for (std::int64_t i = 0; i < count; ++i)
        words[at[i]] = word;
}
