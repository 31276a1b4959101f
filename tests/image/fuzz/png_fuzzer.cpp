// libFuzzer's target for the PNG loader (clang's -fsanitize=fuzzer, with
// AddressSanitizer and UndefinedBehaviorSanitizer): every input must keep
// the promises pngfuzz::CheckLoad checks, and no input may reach a fault the
// sanitizers see. Its seeds are in corpus/.

#include "tests/image/fuzz/png_fuzz.h"
#include "tests/image/png_build.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string problem = pngfuzz::CheckLoad(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "PNG loader: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}

// libFuzzer's own mutations, then, for three inputs in four, the chunk CRCs
// put right: otherwise nearly every mutant stops at the CRC check and the
// decoder behind it is never reached. The fourth keeps the check covered.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed)
{
    size = LLVMFuzzerMutate(data, size, maxSize);
    if (seed % 4 != 0)
        testsupport::FixPngCrcs(data, size);
    return size;
}
