#pragma once

// Whether this CPU runs AVX2, asked of the CPU itself rather than of the
// framework, for the tests of the code built for it and picked at run time.

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define GLOWFIELD_TEST_AVX2 1
#include <cpuid.h>
#else
#define GLOWFIELD_TEST_AVX2 0
#endif

namespace testsupport {

// Whether this CPU runs AVX2 and the OS saves its registers: CPUID leaf 7
// for AVX2, leaf 1 for OSXSAVE and AVX, and XCR0 for the SSE and AVX state.
inline bool CpuRunsAvx2()
{
#if GLOWFIELD_TEST_AVX2
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    const bool osxsave = (c & (1u << 27)) != 0;
    const bool avx = (c & (1u << 28)) != 0;
    if (!osxsave || !avx)
        return false;
    unsigned xcr0 = 0, high = 0;
    __asm__("xgetbv" : "=a"(xcr0), "=d"(high) : "c"(0));
    if ((xcr0 & 6u) != 6u)
        return false;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
        return false;
    return (b & (1u << 5)) != 0;
#else
    return false;
#endif
}

} // namespace testsupport
