// Saving over what is already there, when the write fails and when the path
// is not a plain file: the old file stays byte for byte, no temporary file is
// left beside it, and what is not a regular file is refused and left alone.
// Real files in a private folder; the failing writes come from a file-size
// limit (setrlimit) and, where the test may mount one, a full tmpfs, each in
// a child process so the limit and the mount end with it.

#include <glowfield/image.h>

#include "tests/harness/files.h"
#include "tests/kit/guarded.h"
#include "tests/kit/image_pixels.h"
#include <glowfield/screen.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::Names;
using testsupport::RandomImage;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

std::string NoiseBytes(std::size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xFF);
    return bytes;
}

bool SamePixels(const CImage& a, const CImage& b, std::int32_t w, std::int32_t h)
{
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            if (a.GetPixel(x, y).Packed() != b.GetPixel(x, y).Packed())
                return false;
    return true;
}

// The two ways the framework writes an image file. The screenshot is of a
// frame buffer that holds `image`, made opaque.
struct Saver {
    const char* name;
    std::function<bool(const CImage&, std::int32_t, std::int32_t, const std::string&, std::string*)>
        save;
};

const Saver kSavers[] = {
    {"SavePng", [](const CImage& image, std::int32_t, std::int32_t, const std::string& path,
                   std::string* error) { return image.SavePng(path.c_str(), error); }},
    {"SaveScreenshot",
     [](const CImage& image, std::int32_t w, std::int32_t h, const std::string& path,
        std::string* error) {
         testsupport::GuardedBuffer buffer(w, h, 0);
         buffer.AttachToScreen();
         DrawImage(0, 0, image);
         return SaveScreenshot(path.c_str(), error);
     }},
};

// Runs `body` in a child process and returns what it returned; a child that
// died says how.
std::string InChild(const std::function<std::string()>& body)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return std::string("pipe: ") + std::strerror(errno);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const std::string report = body();
        std::size_t sent = 0;
        while (sent < report.size()) {
            const ssize_t n = write(pipeEnds[1], report.data() + sent, report.size() - sent);
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string report;
    char chunk[512];
    for (ssize_t n; (n = read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        report.append(chunk, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return "no child";
    if (WIFSIGNALED(status))
        return report + "killed by signal " + std::to_string(WTERMSIG(status));
    return report;
}

// Every file the framework writes replaces what was there whole, keeps its
// permissions and leaves nothing else in the folder. A file under the name
// its temporary file would take first (left by an earlier process of the
// same id) is passed over and left as it is; a name as long as a name can
// be is saved like any other.
TEST(Save, ReplacesAnExistingFileWhole)
{
    for (const Saver& saver : kSavers) {
        SCOPED_TRACE(saver.name);
        TempDir dir;
        const std::string path = dir.File("picture.png");
        WriteFile(path, NoiseBytes(10000, 1));
        const std::string stale = ".picture.png." + std::to_string(getpid()) + "-0.tmp";
        WriteFile(dir.File(stale), "not ours");
        ASSERT_EQ(0, chmod(path.c_str(), 0741));
        const CImage image = RandomImage(31, 17, 2);
        std::string error;
        ASSERT_TRUE(saver.save(image, 31, 17, path, &error)) << error;
        CImage loaded;
        ASSERT_TRUE(loaded.LoadPng(path.c_str(), &error)) << error;
        ASSERT_FALSE(loaded.Empty());
        if (std::string(saver.name) == "SavePng")
            EXPECT_TRUE(SamePixels(image, loaded, 31, 17));
        else
            EXPECT_EQ(image.GetPixel(30, 16).Packed() | 0xFF000000u,
                      loaded.GetPixel(30, 16).Packed());
        struct stat entry {};
        ASSERT_EQ(0, stat(path.c_str(), &entry));
        EXPECT_EQ(0741u, entry.st_mode & 07777u);
        EXPECT_EQ((std::set<std::string>{"picture.png", stale}), Names(dir.Path()));
        EXPECT_EQ("not ours", ReadFile(dir.File(stale)));

        const std::string longName = std::string(251, 'n') + ".png";
        ASSERT_TRUE(saver.save(image, 31, 17, dir.File(longName), &error)) << error;
        ASSERT_TRUE(loaded.LoadPng(dir.File(longName).c_str(), &error)) << error;
        EXPECT_EQ((std::set<std::string>{"picture.png", stale, longName}), Names(dir.Path()));
    }
}

// A write that fails part of the way (a file-size limit, with the signal it
// raises ignored, so the write reports EFBIG) leaves the old file byte for
// byte and nothing else; so does one that kills the process outright, which
// only leaves its temporary file behind. A large file fails in a write, a
// small one when the stream is flushed. Straight to the file and through a
// symbolic link.
TEST(Save, AFailedWriteKeepsTheOldFile)
{
    const struct {
        const char* what;
        std::int32_t side;
        rlim_t limit;
    } sizes[] = {{"in a write", 100, 4096}, {"at the flush", 6, 64}};
    for (const auto& size : sizes)
        for (const Saver& saver : kSavers)
            for (bool throughLink : {false, true})
                for (bool killed : {false, true}) {
                    SCOPED_TRACE(std::string(saver.name) + ", failing " + size.what +
                                 (throughLink ? ", through a link" : "") +
                                 (killed ? ", killed by the limit" : ""));
                    const CImage image = RandomImage(size.side, size.side, 3);
                    TempDir dir;
                    const std::string target = dir.File("old.png");
                    const std::string old = NoiseBytes(10000, 4);
                    WriteFile(target, old);
                    std::string path = target;
                    if (throughLink) {
                        path = dir.File("link.png");
                        ASSERT_EQ(0, symlink("old.png", path.c_str()));
                    }
                    const std::string report = InChild([&] {
                        const rlimit limit{size.limit, size.limit};
                        const rlimit noCore{0, 0};
                        if (setrlimit(RLIMIT_FSIZE, &limit) != 0 ||
                            setrlimit(RLIMIT_CORE, &noCore) != 0)
                            return std::string("setrlimit failed");
                        if (!killed)
                            signal(SIGXFSZ, SIG_IGN);
                        std::string error;
                        if (saver.save(image, size.side, size.side, path, &error))
                            return std::string("saved past the limit");
                        return error;
                    });
                    if (killed) {
                        EXPECT_EQ("killed by signal " + std::to_string(SIGXFSZ), report);
                    } else {
                        EXPECT_EQ("cannot write '" + path + "': " + std::strerror(EFBIG), report);
                    }
                    EXPECT_EQ(old, ReadFile(target));
                    std::set<std::string> names = Names(dir.Path());
                    if (throughLink) {
                        char to[64] = {};
                        EXPECT_EQ(7, readlink(path.c_str(), to, sizeof to - 1));
                        EXPECT_STREQ("old.png", to);
                        EXPECT_EQ(1u, names.erase("link.png"));
                    }
                    EXPECT_EQ(1u, names.erase("old.png"));
                    if (killed) {
                        // The one temporary file, cut at the limit, hidden
                        // beside the target.
                        ASSERT_EQ(1u, names.size());
                        EXPECT_EQ(0u, names.begin()->rfind(".old.png.", 0)) << *names.begin();
                        EXPECT_EQ(size.limit, ReadFile(dir.File(*names.begin())).size());
                    } else {
                        EXPECT_TRUE(names.empty()) << *names.begin();
                    }
                }
}

// A file system that runs out of room: a 64 KiB tmpfs, mounted in a mount
// namespace of the child's own, so it goes when the child does. Only where
// the test may mount (as root, with the capability to).
TEST(Save, AFullFileSystemKeepsTheOldFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    TempDir dir;
    const std::string mountPoint = dir.File("small");
    ASSERT_EQ(0, mkdir(mountPoint.c_str(), 0700));
    const CImage image = RandomImage(200, 200, 5);
    for (const Saver& saver : kSavers) {
        SCOPED_TRACE(saver.name);
        const std::string report = InChild([&]() -> std::string {
            if (unshare(CLONE_NEWNS) != 0)
                return std::string("skip: unshare(CLONE_NEWNS): ") + std::strerror(errno);
            if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return std::string("skip: making the mounts private: ") + std::strerror(errno);
            if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0)
                return std::string("skip: mount -t tmpfs: ") + std::strerror(errno);
            const std::string path = mountPoint + "/old.png";
            const std::string old = NoiseBytes(10000, 6);
            WriteFile(path, old);
            std::string error;
            std::string problems;
            if (saver.save(image, 200, 200, path, &error))
                problems += "saved 160 KB into 64 KiB; ";
            else if (error != "cannot write '" + path + "': " + std::strerror(ENOSPC))
                problems += "the error is " + error + "; ";
            if (ReadFile(path) != old)
                problems += "the old file changed; ";
            if (Names(mountPoint) != std::set<std::string>{"old.png"})
                problems += "other files are left; ";
            umount(mountPoint.c_str());
            return problems;
        });
        if (report.rfind("skip: ", 0) == 0)
            GTEST_SKIP() << report.substr(6);
        EXPECT_EQ("", report);
    }
}

// A path that is not a regular file is refused with its reason, and left as
// it was: a folder (with what is in it), a pipe, a socket, and, as root, a
// device node of our own (the same device as /dev/full), also through a
// symbolic link. The framework never writes into /dev here.
TEST(Save, WhatIsNotARegularFileIsRefusedAndLeftAlone)
{
    const std::string notRegular = "it is not a regular file (a device, a pipe or a socket)";
    struct Case {
        const char* what;
        std::function<bool(const std::string&)> make; // false: cannot be made here
        std::string why;
        mode_t type;
    };
    const Case cases[] = {
        {"a folder",
         [](const std::string& p) {
             if (mkdir(p.c_str(), 0700) != 0)
                 return false;
             WriteFile(p + "/inside", "kept");
             return true;
         },
         "it is a folder", S_IFDIR},
        {"a pipe", [](const std::string& p) { return mkfifo(p.c_str(), 0600) == 0; }, notRegular,
         S_IFIFO},
        {"a socket",
         [](const std::string& p) {
             const int s = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             if (s < 0 || p.size() >= sizeof address.sun_path)
                 return false;
             std::memcpy(address.sun_path, p.c_str(), p.size() + 1);
             const bool bound =
                 bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
             close(s);
             return bound;
         },
         notRegular, S_IFSOCK},
        {"a device",
         [](const std::string& p) { return mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0; },
         notRegular, S_IFCHR},
    };
    const CImage image = RandomImage(8, 8, 7);
    for (const Case& c : cases)
        for (bool throughLink : {false, true})
            for (const Saver& saver : kSavers) {
                SCOPED_TRACE(std::string(c.what) + (throughLink ? " through a link, " : ", ") +
                             saver.name);
                TempDir dir;
                const std::string thing = dir.File("thing");
                if (!c.make(thing)) {
                    std::printf("%s cannot be made here (%s): not tried\n", c.what,
                                std::strerror(errno));
                    continue;
                }
                const std::string path = throughLink ? dir.File("link") : thing;
                if (throughLink) {
                    ASSERT_EQ(0, symlink(thing.c_str(), path.c_str()));
                }
                const std::set<std::string> before = Names(dir.Path());
                std::string error;
                EXPECT_FALSE(saver.save(image, 8, 8, path, &error));
                EXPECT_EQ("cannot write '" + path + "': " + c.why, error);
                struct stat entry {};
                ASSERT_EQ(0, lstat(thing.c_str(), &entry));
                EXPECT_EQ(c.type, entry.st_mode & S_IFMT);
                if (throughLink) {
                    ASSERT_EQ(0, lstat(path.c_str(), &entry));
                    EXPECT_TRUE(S_ISLNK(entry.st_mode));
                }
                EXPECT_EQ(before, Names(dir.Path()));
                if (c.type == S_IFDIR) {
                    EXPECT_EQ("kept", ReadFile(thing + "/inside"));
                }
            }
}

// A symbolic link is followed to the file it names, which is replaced; the
// links themselves stay as they were. Relative and absolute, a chain of
// two, into another folder, and one whose target does not exist yet; a loop
// of links is refused.
TEST(Save, LinksAreFollowedToTheirTarget)
{
    const CImage image = RandomImage(9, 5, 8);
    for (const Saver& saver : kSavers) {
        SCOPED_TRACE(saver.name);
        TempDir dir;
        ASSERT_EQ(0, mkdir(dir.File("other").c_str(), 0700));
        const struct {
            const char* link;
            const char* to; // relative to the folder, or "/" for the folder's own path
            const char* target;
            bool exists;
        } cases[] = {
            {"relative.png", "a.png", "a.png", true},
            {"absolute.png", "/b.png", "b.png", true},
            {"chain.png", "relative2.png", "c.png", true},
            {"elsewhere.png", "other/d.png", "other/d.png", true},
            {"dangling.png", "e.png", "e.png", false},
        };
        ASSERT_EQ(0, symlink("c.png", dir.File("relative2.png").c_str()));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.link);
            if (c.exists)
                WriteFile(dir.File(c.target), "old");
            const std::string to = c.to[0] == '/' ? dir.Path() + c.to : std::string(c.to);
            ASSERT_EQ(0, symlink(to.c_str(), dir.File(c.link).c_str()));
            std::string error;
            ASSERT_TRUE(saver.save(image, 9, 5, dir.File(c.link), &error)) << error;
            struct stat entry {};
            ASSERT_EQ(0, lstat(dir.File(c.link).c_str(), &entry));
            EXPECT_TRUE(S_ISLNK(entry.st_mode));
            char read[4096] = {};
            ASSERT_GT(readlink(dir.File(c.link).c_str(), read, sizeof read - 1), 0);
            EXPECT_EQ(to, read);
            CImage loaded;
            ASSERT_TRUE(loaded.LoadPng(dir.File(c.target).c_str(), &error)) << error;
            EXPECT_FALSE(loaded.Empty());
        }
        // Nothing but the links and their targets, in both folders.
        EXPECT_EQ((std::set<std::string>{"a.png", "absolute.png", "b.png", "c.png", "chain.png",
                                         "dangling.png", "e.png", "elsewhere.png", "other",
                                         "relative.png", "relative2.png"}),
                  Names(dir.Path()));
        EXPECT_EQ(std::set<std::string>{"d.png"}, Names(dir.File("other")));
        // A chain of 40 links is followed, as the kernel follows it; one of
        // 41 is refused as a loop would be.
        for (int links : {40, 41}) {
            const std::string chain = "chain" + std::to_string(links) + "-";
            for (int i = 0; i < links; ++i)
                ASSERT_EQ(
                    0,
                    symlink(
                        (i + 1 < links ? chain + std::to_string(i + 1) : chain + "end.png").c_str(),
                        dir.File(chain + std::to_string(i)).c_str()));
            std::string error;
            const bool saved = saver.save(image, 9, 5, dir.File(chain + "0"), &error);
            EXPECT_EQ(links == 40, saved) << links << " links: " << error;
            CImage loaded;
            EXPECT_EQ(links == 40, loaded.LoadPng(dir.File(chain + "end.png").c_str()));
            if (links == 41) {
                EXPECT_EQ("cannot write '" + dir.File(chain + "0") + "': " + std::strerror(ELOOP),
                          error);
            }
            for (int i = 0; i < links; ++i)
                std::remove(dir.File(chain + std::to_string(i)).c_str());
            std::remove(dir.File(chain + "end.png").c_str());
        }
        // A path through a file is no path.
        WriteFile(dir.File("plain.png"), "plain");
        std::string notFolder;
        EXPECT_FALSE(saver.save(image, 9, 5, dir.File("plain.png/x.png"), &notFolder));
        EXPECT_EQ("cannot write '" + dir.File("plain.png/x.png") + "': " + std::strerror(ENOTDIR),
                  notFolder);
        std::remove(dir.File("plain.png").c_str());
        // A loop has no target.
        ASSERT_EQ(0, symlink("loop-b", dir.File("loop-a").c_str()));
        ASSERT_EQ(0, symlink("loop-a", dir.File("loop-b").c_str()));
        std::string error;
        EXPECT_FALSE(saver.save(image, 9, 5, dir.File("loop-a"), &error));
        EXPECT_EQ("cannot write '" + dir.File("loop-a") + "': " + std::strerror(ELOOP), error);
    }
}

// A file the caller may not write is not replaced, even in a folder it may
// write to.
TEST(Save, ReadOnlyFilesAreNotReplaced)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write any file, read-only or not";
    const CImage image = RandomImage(4, 4, 9);
    TempDir dir;
    std::string error;
    const std::string path = dir.File("read-only.png");
    WriteFile(path, "old");
    ASSERT_EQ(0, chmod(path.c_str(), 0444));
    EXPECT_FALSE(image.SavePng(path.c_str(), &error));
    EXPECT_EQ("cannot write '" + path + "': " + std::strerror(EACCES), error);
    EXPECT_EQ("old", ReadFile(path));
}

} // namespace
