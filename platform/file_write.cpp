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

#if defined(_WIN32)
constexpr const char* kSeparators = "/\\";
#else
constexpr const char* kSeparators = "/";
#endif

std::string Reason(int error)
{
    return std::strerror(error);
}

// The folder that holds `path`, and the name in it.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of(kSeparators);
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of(kSeparators);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int ProcessId()
{
#if defined(_WIN32)
    return _getpid();
#else
    return static_cast<int>(getpid());
#endif
}

#if defined(_WIN32)

// Windows programs rarely meet links; the path is the file.
bool Resolve(std::string&, int& error)
{
    error = 0;
    return true;
}

int OpenNew(const std::string& path)
{
    return _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}

bool IsRegular(const struct _stat64& entry)
{
    return (entry.st_mode & _S_IFMT) == _S_IFREG;
}

bool IsFolder(const struct _stat64& entry)
{
    return (entry.st_mode & _S_IFMT) == _S_IFDIR;
}

bool Writable(const std::string& path)
{
    return _access(path.c_str(), 2) == 0;
}

#else

// Follows the chain of symbolic links that `path` may start, to the file at
// its end. A name with nothing behind it yet (a new file) is an end too.
bool Resolve(std::string& path, int& error)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat entry {};
        if (lstat(path.c_str(), &entry) != 0) {
            error = errno;
            return error == ENOENT;
        }
        if (!S_ISLNK(entry.st_mode))
            return true;
        char target[4096];
        const ssize_t length = readlink(path.c_str(), target, sizeof target);
        if (length < 0) {
            error = errno;
            return false;
        }
        if (static_cast<std::size_t>(length) == sizeof target) {
            error = ENAMETOOLONG;
            return false;
        }
        std::string next(target, static_cast<std::size_t>(length));
        // A relative link is relative to the folder the link is in.
        path = next[0] == '/' ? next : FolderOf(path) + "/" + next;
    }
    error = ELOOP;
    return false;
}

int OpenNew(const std::string& path)
{
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

bool IsRegular(const struct stat& entry)
{
    return S_ISREG(entry.st_mode);
}

bool IsFolder(const struct stat& entry)
{
    return S_ISDIR(entry.st_mode);
}

bool Writable(const std::string& path)
{
    return access(path.c_str(), W_OK) == 0;
}

#endif

// Flushes what the stream holds down to the disk.
bool Sync(std::FILE* file)
{
    if (std::fflush(file) != 0)
        return false;
#if defined(_WIN32)
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

// Puts the temporary file in the target's place in one step.
std::string Replace(const std::string& temporary, const std::string& target)
{
#if defined(_WIN32)
    if (MoveFileExA(temporary.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0)
        return "the file could not be replaced (Windows error " + std::to_string(GetLastError()) +
               ")";
#else
    if (std::rename(temporary.c_str(), target.c_str()) != 0)
        return Reason(errno);
    // The new name reaches the disk too; a folder that cannot be synced
    // still holds the file.
    const int folder = open(FolderOf(target).c_str(), O_RDONLY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
#endif
    return "";
}

} // namespace

std::string WriteFileWhole(const char* path, const std::function<std::string(std::FILE*)>& write)
{
    if (path == nullptr || path[0] == '\0')
        return "no file name given";
    std::string target = path;
    int error = 0;
    if (!Resolve(target, error))
        return Reason(error);
#if defined(_WIN32)
    struct _stat64 existing {};
    const bool exists = _stat64(target.c_str(), &existing) == 0;
#else
    struct stat existing {};
    const bool exists = stat(target.c_str(), &existing) == 0;
#endif
    if (!exists && errno != ENOENT)
        return Reason(errno);
    if (exists && IsFolder(existing))
        return "it is a folder";
    if (exists && !IsRegular(existing))
        return "it is not a regular file (a device, a pipe or a socket)";
    // A file the caller could not open for writing is not replaced either.
    if (exists && !Writable(target))
        return Reason(errno);

    // Beside the target, so the rename never crosses file systems; hidden,
    // and marked as ours by the process id.
    const std::string stem =
        FolderOf(target) + "/." + NameOf(target).substr(0, 64) + "." + std::to_string(ProcessId());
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
#if !defined(_WIN32)
    // The new file gets the old one's permissions; a new name gets the usual
    // ones (0666 less the umask), as open gave it.
    if (exists)
        fchmod(fd, existing.st_mode & 07777);
    std::FILE* file = fdopen(fd, "wb");
#else
    std::FILE* file = _fdopen(fd, "wb");
#endif
    if (file == nullptr) {
        const std::string why = Reason(errno);
#if defined(_WIN32)
        _close(fd);
#else
        close(fd);
#endif
        std::remove(temporary.c_str());
        return why;
    }
    std::string why = write(file);
    if (why.empty() && !Sync(file))
        why = Reason(errno);
    if (std::fclose(file) != 0 && why.empty())
        why = Reason(errno);
    if (why.empty())
        why = Replace(temporary, target);
    if (!why.empty())
        std::remove(temporary.c_str());
    return why;
}
