// WriteFileWhole, the one way the framework writes a file, with writers of
// our own: what the writer wrote is the file, byte for byte; a writer that
// fails or throws leaves the old file, no temporary file and no open
// descriptor behind.

#include "platform/file_write.h"

#include "tests/harness/files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>

namespace {

using testsupport::Names;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

std::size_t OpenDescriptors()
{
    return Names("/proc/self/fd").size();
}

TEST(FileWrite, TheFileIsWhatTheWriterWrote)
{
    TempDir dir;
    const std::string path = dir.File("out.bin");
    WriteFile(path, "old contents, longer than the new");
    for (const std::string& bytes : {std::string("new\0bytes\n", 10), std::string()}) {
        EXPECT_EQ("", WriteFileWhole(path.c_str(), [&](std::FILE* f) {
                      return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size()
                                 ? ""
                                 : "short write";
                  }));
        EXPECT_EQ(bytes, ReadFile(path));
        EXPECT_EQ(std::set<std::string>{"out.bin"}, Names(dir.Path()));
    }
}

TEST(FileWrite, AFailingOrThrowingWriterLeavesTheOldFile)
{
    TempDir dir;
    const std::string path = dir.File("out.bin");
    WriteFile(path, "old");
    const std::size_t descriptors = OpenDescriptors();
    EXPECT_EQ("the encoder gave up", WriteFileWhole(path.c_str(), [](std::FILE* f) {
                  std::fputs("half", f);
                  return "the encoder gave up";
              }));
    EXPECT_THROW(WriteFileWhole(path.c_str(),
                                [](std::FILE* f) -> std::string {
                                    std::fputs("half", f);
                                    throw std::runtime_error("out of something");
                                }),
                 std::runtime_error);
    EXPECT_EQ("old", ReadFile(path));
    EXPECT_EQ(std::set<std::string>{"out.bin"}, Names(dir.Path()));
    EXPECT_EQ(descriptors, OpenDescriptors());
}

// A new file gets 0666 less the umask, as fopen would give it.
TEST(FileWrite, NewFilesTakeTheUsualPermissions)
{
    TempDir dir;
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
        const std::string path = dir.File("new" + std::to_string(mask));
        const mode_t before = umask(mask);
        const std::string why = WriteFileWhole(path.c_str(), [](std::FILE*) { return ""; });
        umask(before);
        ASSERT_EQ("", why);
        struct stat entry {};
        ASSERT_EQ(0, stat(path.c_str(), &entry));
        EXPECT_EQ(0666u & ~mask, entry.st_mode & 07777u) << mask;
    }
}

// A name of one character is a name; none at all is not.
TEST(FileWrite, NamesOfOneCharacterAndNone)
{
    TempDir dir;
    char here[4096];
    ASSERT_NE(nullptr, getcwd(here, sizeof here));
    ASSERT_EQ(0, chdir(dir.Path().c_str()));
    // The temporary file is made beside it, here.
    std::set<std::string> during;
    const std::string one = WriteFileWhole("p", [&](std::FILE* f) {
        during = Names(".");
        return std::fputs("p", f) >= 0 ? "" : "no";
    });
    const std::string none = WriteFileWhole("", [](std::FILE*) { return ""; });
    const std::string null = WriteFileWhole(nullptr, [](std::FILE*) { return ""; });
    ASSERT_EQ(0, chdir(here));
    EXPECT_EQ("", one);
    EXPECT_EQ(std::set<std::string>{".p." + std::to_string(getpid()) + "-0.tmp"}, during);
    EXPECT_EQ("p", ReadFile(dir.File("p")));
    EXPECT_EQ("no file name given", none);
    EXPECT_EQ("no file name given", null);
    EXPECT_EQ(std::set<std::string>{"p"}, Names(dir.Path()));
}

// What a process that dies mid-write leaves: its temporary file, hidden
// beside the target and named for it (its first 64 bytes), the process and
// the attempt, so that it is plain whose it is.
TEST(FileWrite, ATemporaryFileIsNamedForItsTarget)
{
    TempDir dir;
    const std::string name = std::string(70, 'a') + std::string(30, 'b') + ".png";
    std::string seen;
    EXPECT_EQ("stopped", WriteFileWhole(dir.File(name).c_str(), [&](std::FILE*) {
                  for (const std::string& n : Names(dir.Path()))
                      seen += n;
                  return "stopped";
              }));
    EXPECT_EQ("." + name.substr(0, 64) + "." + std::to_string(getpid()) + "-0.tmp", seen);
    EXPECT_TRUE(Names(dir.Path()).empty());
}

} // namespace
