// The fuzz target's check over its seed corpus (tests/image/fuzz/corpus),
// in every build, so an input that once went wrong stays a test here too.

#include "tests/image/fuzz/png_fuzz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

TEST(PngCorpus, EveryInputLoadsWholeOrIsRefusedCleanly)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(GLOWFIELD_PNG_CORPUS))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << GLOWFIELD_PNG_CORPUS;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                               std::istreambuf_iterator<char>());
        EXPECT_EQ("", pngfuzz::CheckLoad(bytes.data(), bytes.size())) << file.filename();
    }
}

} // namespace
