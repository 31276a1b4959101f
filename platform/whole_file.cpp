#include "platform/whole_file.h"

#include "platform/file_write.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// What a probe's writer answers: everything up to the write went well.
constexpr const char* kProbed = "probed";

} // namespace

bool CanWriteWholeFile(const std::string& path, std::string& error)
{
    // The same steps as a real write, stopped before anything is written, so
    // the temporary file goes again and the path stays as it was.
    const std::string why =
        WriteFileWhole(path.c_str(), [](std::FILE*) { return std::string(kProbed); });
    if (why == kProbed)
        return true;
    error = "cannot write '" + path + "': " + why;
    return false;
}

bool WriteWholeFile(const std::string& path, const std::string& data, std::string& error)
{
    const std::string why = WriteFileWhole(path.c_str(), [&data](std::FILE* file) {
        return std::fwrite(data.data(), 1, data.size(), file) == data.size()
                   ? std::string()
                   : std::string(std::strerror(errno));
    });
    if (why.empty())
        return true;
    error = "cannot write '" + path + "': " + why;
    return false;
}

bool ReadWholeFile(const std::string& path, std::string& data, std::string& error)
{
    // The same reader as the images' and fonts', with no limit of its own.
    std::vector<unsigned char> bytes;
    const std::string why = ReadFileWhole(path.c_str(), SIZE_MAX, "", bytes);
    if (!why.empty()) {
        error = why;
        return false;
    }
    data.assign(bytes.begin(), bytes.end());
    return true;
}

std::string ReadFileWhole(const char* path, std::size_t limit, const char* limitText,
                          std::vector<unsigned char>& bytes, bool* tooLarge)
{
    if (tooLarge != nullptr)
        *tooLarge = false;
    if (path == nullptr)
        return "no file name given";
    const std::string quoted = std::string("'") + path + "'";
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return "cannot open " + quoted + ": " + std::strerror(errno);
    constexpr std::size_t kBlock = std::size_t{1} << 16;
    bytes.clear();
    std::string failure;
    try {
        for (;;) {
            const std::size_t had = bytes.size();
            bytes.resize(had + kBlock);
            const std::size_t got = std::fread(bytes.data() + had, 1, kBlock, file);
            bytes.resize(had + got);
            if (bytes.size() > limit) {
                failure = "cannot load " + quoted + ": the file is larger than " + limitText;
                if (tooLarge != nullptr)
                    *tooLarge = true;
                break;
            }
            if (got < kBlock) {
                if (std::ferror(file) != 0)
                    failure = "cannot read " + quoted + ": " + std::strerror(errno);
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        failure = "cannot load " + quoted + ": out of memory";
    }
    std::fclose(file);
    return failure;
}
