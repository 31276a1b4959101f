// Files written whole or not at all, and read whole.
#include "platform/whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class WholeFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / (std::string("glowfield-whole-file-") + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        return names;
    }

    static std::string Contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir_;
};

TEST_F(WholeFile, WritesAndReplacesLeavingNothingBeside)
{
    std::string error;
    const std::string path = Path("s.txt");
    ASSERT_TRUE(WriteWholeFile(path, std::string("one\0two", 7), error)) << error;
    EXPECT_EQ(Contents(path), std::string("one\0two", 7));
    ASSERT_TRUE(WriteWholeFile(path, "three", error)) << error;
    EXPECT_EQ(Contents(path), "three");
    EXPECT_EQ(Names(), std::vector<std::string>{"s.txt"});

    std::string read = "what was there before";
    ASSERT_TRUE(ReadWholeFile(path, read, error)) << error;
    EXPECT_EQ(read, "three");
    const std::string big(100000, 'x');
    ASSERT_TRUE(WriteWholeFile(path, big, error));
    ASSERT_TRUE(ReadWholeFile(path, read, error));
    EXPECT_EQ(read, big);
}

TEST_F(WholeFile, APathThatCannotBeWrittenIsSaidAndChangesNothing)
{
    std::string error;
    const std::string path = Path("missing/s.txt");
    EXPECT_FALSE(CanWriteWholeFile(path, error));
    EXPECT_EQ(error.rfind("cannot write '" + path + "': ", 0), 0u) << error;
    error.clear();
    EXPECT_FALSE(WriteWholeFile(path, "x", error));
    EXPECT_EQ(error.rfind("cannot write '" + path + "': ", 0), 0u) << error;
    EXPECT_TRUE(CanWriteWholeFile(Path("s.txt"), error));
    EXPECT_TRUE(Names().empty()); // the trial left nothing behind

    std::string read = "kept";
    EXPECT_FALSE(ReadWholeFile(Path("none.txt"), read, error));
    EXPECT_EQ(error.rfind("cannot open '" + Path("none.txt") + "': ", 0), 0u) << error;
}

} // namespace
