// Files written whole or not at all, and read whole.
#include "platform/whole_file.h"

#include <gtest/gtest.h>

#include <cstdint>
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
    // Many blocks, and one byte past a block.
    for (const std::size_t size : {std::size_t{100000}, std::size_t{4097}}) {
        const std::string big(size, 'x');
        ASSERT_TRUE(WriteWholeFile(path, big, error));
        ASSERT_TRUE(ReadWholeFile(path, read, error));
        EXPECT_EQ(read, big) << size;
    }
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

// Read whole in many blocks, the limit exact: at it the file is read, one
// byte past it refused with that said; what cannot be opened or read is
// said as such.
TEST_F(WholeFile, ReadsWholeUpToItsLimit)
{
    std::string data(3 * 65536 + 5, '\0');
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7 + i / 65536);
    std::string error;
    const std::string path = Path("b.bin");
    ASSERT_TRUE(WriteWholeFile(path, data, error)) << error;
    struct Case {
        std::size_t limit;
        bool read;
    };
    for (const Case c : {Case{data.size(), true}, Case{data.size() - 1, false}, Case{65536, false},
                         Case{SIZE_MAX, true}, Case{0, false}}) {
        SCOPED_TRACE(c.limit);
        std::vector<unsigned char> bytes(3, 0xEE); // replaced
        bool tooLarge = !c.read;
        const std::string why = ReadFileWhole(path.c_str(), c.limit, "the limit", bytes, &tooLarge);
        EXPECT_EQ(tooLarge, !c.read);
        if (c.read) {
            EXPECT_EQ(why, "");
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), data);
        } else {
            EXPECT_EQ(why, "cannot load '" + path + "': the file is larger than the limit");
        }
    }
    std::vector<unsigned char> empty;
    ASSERT_TRUE(WriteWholeFile(Path("e.bin"), "", error));
    EXPECT_EQ(ReadFileWhole(Path("e.bin").c_str(), 0, "0 bytes", empty), "");
    EXPECT_TRUE(empty.empty());

    // A folder: Linux opens it and then cannot read it, Windows cannot open it.
    struct Fault {
        std::string path;
        std::vector<std::string> begins; // any of them
    };
    const std::string none = Path("none.bin");
    const std::string folder = dir_.string();
    for (const Fault& f :
         {Fault{none, {"cannot open '" + none + "': "}},
          Fault{folder, {"cannot read '" + folder + "'", "cannot open '" + folder + "': "}}}) {
        const auto begins = [&f](const std::string& why) {
            bool any = false;
            for (const std::string& b : f.begins)
                any = any || why.rfind(b, 0) == 0;
            return any;
        };
        std::vector<unsigned char> bytes;
        bool tooLarge = true;
        const std::string why = ReadFileWhole(f.path.c_str(), SIZE_MAX, "-", bytes, &tooLarge);
        EXPECT_TRUE(begins(why)) << why;
        EXPECT_FALSE(tooLarge) << f.path;
        // The scripts' reader says the same.
        std::string text;
        std::string line;
        EXPECT_FALSE(ReadWholeFile(f.path, text, line)) << f.path;
        EXPECT_TRUE(begins(line)) << line;
    }
    std::vector<unsigned char> bytes;
    EXPECT_EQ(ReadFileWhole(nullptr, 10, "-", bytes), "no file name given");
}

} // namespace
