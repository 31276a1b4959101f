#include "app/shade_fast.h"

#include <glowfield/screen.h>

#include <cmath>
#include <cstddef>
#include <vector>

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
//
// A pixel's squared distance is dx * dx + dy * dy in double, each square
// exact (a float's square always is), so the sum is rounded once. The squares
// of the columns' dx are the same on every row: they are worked out once a
// frame into `columns`, one per column, and the row loop adds each to the
// row's dy * dy and takes the square root, which gives the very same double
// as working out the square in the loop.
GLOWFIELD_ALWAYS_INLINE void ShadeRows(const CVector2& centreRef, double* columns)
{
    // A pixel store may alias any object, the global screen and the centre
    // included. Private copies that nothing else can reach let the compiler
    // keep the width, the buffer pointer and the centre in registers, and so
    // vectorise the row. They name the same buffer as g_screen.
    CScreen screen = g_screen;
    const CVector2 centre = centreRef;
    const std::int32_t width = screen.width;
    const std::int32_t height = screen.height;
    for (std::int32_t x = 0; x < width; ++x) {
        const double dx = static_cast<float>(x) - centre.x;
        columns[x] = dx * dx;
    }
    for (std::int32_t y = 0; y < height; ++y) {
        const double dy = static_cast<float>(y) - centre.y;
        const double rowSquared = dy * dy;
        for (std::int32_t x = 0; x < width; ++x) {
            const auto length = static_cast<float>(std::sqrt(columns[x] + rowSquared));
            screen.SetPixel(x, y, DistanceGreyColour(length));
        }
    }
}

void ShadeBaseline(const CVector2& centre, double* columns)
{
    ShadeRows(centre, columns);
}

#if GLOWFIELD_SHADE_AVX2
// AVX2 alone, not FMA: the products and sums must stay separately rounded.
__attribute__((target("avx2"))) void ShadeAvx2(const CVector2& centre, double* columns)
{
    ShadeRows(centre, columns);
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
    // The columns' squares, kept from frame to frame so that a frame does
    // not allocate; one set a thread, as each thread may shade its own screen.
    thread_local std::vector<double> columns;
    if (g_screen.width <= 0)
        return;
    if (columns.size() < static_cast<std::size_t>(g_screen.width))
        columns.resize(static_cast<std::size_t>(g_screen.width));
#if GLOWFIELD_SHADE_AVX2
    if (path == ShadePath::kAvx2) {
        ShadeAvx2(centre, columns.data());
        return;
    }
#endif
    (void)path;
    ShadeBaseline(centre, columns.data());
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
