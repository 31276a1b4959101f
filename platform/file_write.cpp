#include "platform/file_write.h"

#include <cerrno>
#include <cstring>
#include <string>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

std::string Reason(int error)
{
    return std::strerror(error);
}

// What is at a path now.
struct Found {
    bool exists;
    bool folder;
    bool regular;
    unsigned mode; // permission bits
};

#if defined(_WIN32)

constexpr const char* kSeparators = "/\\";

int ProcessId()
{
    return _getpid();
}

// What is at `path`: 0, or why it cannot be known. Windows programs rarely
// meet links; the path is the file. A name with nothing behind it yet (a new
// file) is found as such.
int Resolve(std::string& path, Found& found)
{
    struct _stat64 entry {};
    found = {};
    if (_stat64(path.c_str(), &entry) != 0)
        return errno == ENOENT ? 0 : errno;
    found.exists = true;
    found.folder = (entry.st_mode & _S_IFMT) == _S_IFDIR;
    found.regular = (entry.st_mode & _S_IFMT) == _S_IFREG;
    return 0;
}

bool Writable(const std::string& path)
{
    return _access(path.c_str(), 2) == 0;
}

int OpenNew(const std::string& path)
{
    return _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}

std::FILE* StreamOn(int fd, const Found&)
{
    std::FILE* file = _fdopen(fd, "wb");
    if (file == nullptr)
        _close(fd);
    return file;
}

bool SyncToDisk(std::FILE* file)
{
    return _commit(_fileno(file)) == 0;
}

std::string Replace(const std::string& temporary, const std::string& target)
{
    if (MoveFileExA(temporary.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0)
        return "the file could not be replaced (Windows error " + std::to_string(GetLastError()) +
               ")";
    return "";
}

#else

constexpr const char* kSeparators = "/";

#endif

// The folder that holds `path`, with its last separator ("" for the
// current folder), and the name in it. (With no separator, npos + 1 is 0.)
std::string FolderOf(const std::string& path)
{
    return path.substr(0, path.find_last_of(kSeparators) + 1);
}

std::string NameOf(const std::string& path)
{
    return path.substr(path.find_last_of(kSeparators) + 1);
}

#if !defined(_WIN32)

int ProcessId()
{
    return static_cast<int>(getpid());
}

// Follows the chain of symbolic links that `path` may start, to the file at
// its end, and says what that is: 0, or why it cannot. A name with nothing
// behind it yet (a new file) is an end too. At most 40 links, as the kernel
// follows in one path.
int Resolve(std::string& path, Found& found)
{
    found = {};
    for (int links = 0;; ++links) {
        struct stat entry {};
        if (lstat(path.c_str(), &entry) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(entry.st_mode)) {
            found.exists = true;
            found.folder = S_ISDIR(entry.st_mode);
            found.regular = S_ISREG(entry.st_mode);
            found.mode = entry.st_mode & 07777u;
            return 0;
        }
        if (links == 40)
            return ELOOP;
        char target[4096];
        const ssize_t length = readlink(path.c_str(), target, sizeof target);
        // Only a link removed or changed since the lstat fails here, or one
        // longer than a path may be.
        if (length < 0 || static_cast<std::size_t>(length) == sizeof target)
            return length < 0 ? errno : ENAMETOOLONG;
        std::string next(target, static_cast<std::size_t>(length));
        // A relative link is relative to the folder the link is in.
        path = next[0] == '/' ? next : FolderOf(path) + next;
    }
}

bool Writable(const std::string& path)
{
    return access(path.c_str(), W_OK) == 0;
}

int OpenNew(const std::string& path)
{
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

// The new file gets the old one's permissions; a new name keeps the usual
// ones (0666 less the umask) that open gave it.
std::FILE* StreamOn(int fd, const Found& old)
{
    if (old.exists)
        fchmod(fd, static_cast<mode_t>(old.mode));
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr)
        close(fd);
    return file;
}

bool SyncToDisk(std::FILE* file)
{
    return fsync(fileno(file)) == 0;
}

std::string Replace(const std::string& temporary, const std::string& target)
{
    // One step: whoever looks finds the old file or the new one, whole.
    return std::rename(temporary.c_str(), target.c_str()) == 0 ? "" : Reason(errno);
}

#endif

} // namespace

std::string WriteFileWhole(const char* path, const std::function<std::string(std::FILE*)>& write)
{
    if (path == nullptr || path[0] == '\0')
        return "no file name given";
    std::string target = path;
    Found old{};
    if (const int error = Resolve(target, old))
        return Reason(error);
    if (old.folder)
        return "it is a folder";
    if (old.exists && !old.regular)
        return "it is not a regular file (a device, a pipe or a socket)";
    // A file the caller could not open for writing is not replaced either.
    if (old.exists && !Writable(target))
        return Reason(errno);

    // Beside the target, so the rename never crosses file systems; hidden,
    // and marked as ours by the process id.
    const std::string stem =
        FolderOf(target) + "." + NameOf(target).substr(0, 64) + "." + std::to_string(ProcessId());
    std::string temporary;
    int fd = -1;
    for (int n = 0;; ++n) {
        temporary = stem + "-" + std::to_string(n) + ".tmp";
        fd = OpenNew(temporary);
        if (fd != -1)
            break;
        // A name left by an earlier run of this process id is passed over.
        if (errno != EEXIST || n == 999)
            return Reason(errno);
    }
    std::FILE* file = StreamOn(fd, old);
    if (file == nullptr) {
        const std::string why = Reason(errno);
        std::remove(temporary.c_str());
        return why;
    }
    std::string why;
    try {
        why = write(file);
    } catch (...) {
        std::fclose(file);
        std::remove(temporary.c_str());
        throw;
    }
    if (why.empty() && (std::fflush(file) != 0 || !SyncToDisk(file)))
        why = Reason(errno);
    if (std::fclose(file) != 0 && why.empty())
        why = Reason(errno);
    if (why.empty())
        why = Replace(temporary, target);
    if (!why.empty())
        std::remove(temporary.c_str());
    return why;
}
