// The fast shading: the plain loop of shade.cpp, built so the compiler
// vectorises it, and on x86 built twice: once for every x86-64 CPU, once for
// AVX2. Each pixel still gets its own difference, length and grey, every
// frame; the bytes are the plain loop's (tests/app/shade_paths_test.cpp
// compares them).
//
// Each trick is named beside it; what each gains is in docs/performance.md
// (bench/shade_bench.cpp measures it). One more is a build flag,
// -fno-math-errno, in app/CMakeLists.txt.

#include "app/shade_fast.h"

#include <glowfield/screen.h>

// GCC and Clang on x86 can build one function for AVX2 and pick it at run
// time; this works with MinGW-w64 too, which has no ifunc for target_clones.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define GLOWFIELD_SHADE_AVX2 1
#define GLOWFIELD_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define GLOWFIELD_SHADE_AVX2 0
#define GLOWFIELD_ALWAYS_INLINE inline
#endif

namespace {

// The frame, pixel by pixel, in buffer order. Inlined into each build below
// so that each is vectorised for its own instruction set.
GLOWFIELD_ALWAYS_INLINE void ShadeRows(const CVector2& centreRef)
{
    // A pixel store may alias any object, the global screen and the centre
    // included. Private copies that nothing else can reach let the compiler
    // keep the width, the buffer pointer and the centre in registers, and so
    // vectorise the row. They name the same buffer as g_screen.
    CScreen screen = g_screen;
    const CVector2 centre = centreRef;
    for (std::int32_t y = 0; y < screen.height; ++y) {
        for (std::int32_t x = 0; x < screen.width; ++x) {
            const CVector2 point(static_cast<float>(x), static_cast<float>(y));
            const float length = (point - centre).Length();
            // The clamp and the pixel word are tricks too: see shade_fast.h.
            screen.SetPixel(x, y, DistanceGreyColour(length));
        }
    }
}

void ShadeBaseline(const CVector2& centre)
{
    ShadeRows(centre);
}

#if GLOWFIELD_SHADE_AVX2
// Four doubles at a time instead of two.
// AVX2 alone, not FMA: the products and sums must stay separately rounded.
__attribute__((target("avx2"))) void ShadeAvx2(const CVector2& centre)
{
    ShadeRows(centre);
}

bool CpuHasAvx2()
{
    // Also checks that the OS saves the wide registers.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
#endif

} // namespace

bool ShadePathSupported(ShadePath path)
{
    switch (path) {
    case ShadePath::kBaseline:
        return true;
    case ShadePath::kAvx2:
#if GLOWFIELD_SHADE_AVX2
        return CpuHasAvx2();
#else
        return false;
#endif
    }
    return false;
}

ShadePath ShadeDistancePath()
{
    static const ShadePath path =
        ShadePathSupported(ShadePath::kAvx2) ? ShadePath::kAvx2 : ShadePath::kBaseline;
    return path;
}

void ShadeDistanceWith(ShadePath path, const CVector2& centre)
{
#if GLOWFIELD_SHADE_AVX2
    if (path == ShadePath::kAvx2) {
        ShadeAvx2(centre);
        return;
    }
#endif
    (void)path;
    ShadeBaseline(centre);
}

const char* ShadePathName(ShadePath path)
{
    switch (path) {
    case ShadePath::kBaseline:
        return "baseline";
    case ShadePath::kAvx2:
        return "avx2";
    }
    return "?";
}
