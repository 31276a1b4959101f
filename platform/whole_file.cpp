#include "platform/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <SDL.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

std::string Reason()
{
    return std::strerror(errno);
}

// Whether `from` took the name `to`, an existing file of that name
// replaced.
bool Rename(const std::string& from, const std::string& to)
{
#ifdef _WIN32
    // Names are UTF-8 here, as SDL2 gives them; Windows wants UTF-16.
    wchar_t* wideFrom = reinterpret_cast<wchar_t*>(
        SDL_iconv_string("UTF-16LE", "UTF-8", from.c_str(), from.size() + 1));
    wchar_t* wideTo = reinterpret_cast<wchar_t*>(
        SDL_iconv_string("UTF-16LE", "UTF-8", to.c_str(), to.size() + 1));
    const bool moved = wideFrom != nullptr && wideTo != nullptr &&
                       MoveFileExW(wideFrom, wideTo, MOVEFILE_REPLACE_EXISTING) != 0;
    SDL_free(wideFrom);
    SDL_free(wideTo);
    return moved;
#else
    return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

long ProcessId()
{
#ifdef _WIN32
    return static_cast<long>(GetCurrentProcessId());
#else
    return static_cast<long>(getpid());
#endif
}

std::string TemporaryBeside(const std::string& path)
{
    return path + ".tmp" + std::to_string(ProcessId());
}

} // namespace

bool CanWriteWholeFile(const std::string& path, std::string& error)
{
    const std::string temporary = TemporaryBeside(path);
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write '" + path + "': " + Reason();
        return false;
    }
    std::fclose(file);
    std::remove(temporary.c_str());
    return true;
}

bool WriteWholeFile(const std::string& path, const std::string& data, std::string& error)
{
    const std::string temporary = TemporaryBeside(path);
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write '" + path + "': " + Reason();
        return false;
    }
    const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    const std::string reason = Reason();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = "cannot write '" + path + "': " + (written ? Reason() : reason);
        std::remove(temporary.c_str());
        return false;
    }
    if (!Rename(temporary, path)) {
        error = "cannot write '" + path + "': " + Reason();
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& data, std::string& error)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot open '" + path + "': " + Reason();
        return false;
    }
    data.clear();
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        data.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = "cannot read '" + path + "'";
        return false;
    }
    return true;
}
