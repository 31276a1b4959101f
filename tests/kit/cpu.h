#pragma once

// Whether this CPU runs AVX2, asked of the CPU itself rather than of the
// framework, for the tests of the code built for it and picked at run time.
// The instruction is used directly: <cpuid.h> defines a __cpuid macro that
// breaks MinGW-w64's own intrinsics when it comes first.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define GLOWFIELD_TEST_AVX2 1
#else
#define GLOWFIELD_TEST_AVX2 0
#endif

namespace testsupport {

#if GLOWFIELD_TEST_AVX2
// Registers a, b, c and d of CPUID for a leaf and sub-leaf.
inline void Cpuid(unsigned leaf, unsigned sub, unsigned r[4])
{
    __asm__("cpuid" : "=a"(r[0]), "=b"(r[1]), "=c"(r[2]), "=d"(r[3]) : "a"(leaf), "c"(sub));
}
#endif

// Whether this CPU runs AVX2 and the OS saves its registers: CPUID leaf 7
// for AVX2, leaf 1 for OSXSAVE and AVX, and XCR0 for the SSE and AVX state.
inline bool CpuRunsAvx2()
{
#if GLOWFIELD_TEST_AVX2
    unsigned r[4] = {};
    Cpuid(0, 0, r);
    const unsigned highest = r[0];
    if (highest < 7)
        return false;
    Cpuid(1, 0, r);
    const bool osxsave = (r[2] & (1u << 27)) != 0;
    const bool avx = (r[2] & (1u << 28)) != 0;
    if (!osxsave || !avx)
        return false;
    unsigned xcr0 = 0, high = 0;
    __asm__("xgetbv" : "=a"(xcr0), "=d"(high) : "c"(0));
    if ((xcr0 & 6u) != 6u)
        return false;
    Cpuid(7, 0, r);
    return (r[1] & (1u << 5)) != 0;
#else
    return false;
#endif
}

} // namespace testsupport
