#include <glowfield/image.h>

#include "image/png_check.h"
#include "image/png_write.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// A PNG file larger than this is refused before it is read whole.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 30;

bool Fail(std::string* error, const std::string& message)
{
    if (error != nullptr)
        *error = message;
    return false;
}

std::string Quoted(const char* path)
{
    return std::string("'") + path + "'";
}

bool ReadWholeFile(const char* path, std::vector<unsigned char>& bytes, std::string* error)
{
    if (path == nullptr)
        return Fail(error, "no file name given");
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return Fail(error, "cannot open " + Quoted(path) + ": " + std::strerror(errno));
    std::string failure;
    try {
        unsigned char chunk[1 << 16];
        for (;;) {
            const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
            if (bytes.size() + got > kMaxFileBytes) {
                failure = "cannot load " + Quoted(path) + ": the file is larger than 1 GiB";
                break;
            }
            bytes.insert(bytes.end(), chunk, chunk + got);
            if (got < sizeof chunk) {
                if (std::ferror(file) != 0)
                    failure = "cannot read " + Quoted(path) + ": " + std::strerror(errno);
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        failure = "cannot load " + Quoted(path) + ": out of memory";
    }
    std::fclose(file);
    return failure.empty() ? true : Fail(error, failure);
}

// stb's writer hands its output over in pieces; the first failed write is
// kept, the rest are skipped.
struct Writer {
    std::FILE* file;
    bool failed;
    int failedErrno;
};

void WritePiece(void* context, void* data, int size)
{
    auto* writer = static_cast<Writer*>(context);
    if (writer->failed || size <= 0)
        return;
    if (std::fwrite(data, 1, static_cast<std::size_t>(size), writer->file) !=
        static_cast<std::size_t>(size)) {
        writer->failed = true;
        writer->failedErrno = errno;
    }
}

// `bytes` is width * height pixels of `channels` bytes, red first.
bool WritePng(const char* path, std::int32_t width, std::int32_t height, int channels,
              const unsigned char* bytes, std::string* error)
{
    if (path == nullptr)
        return Fail(error, "no file name given");
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return Fail(error, "cannot write " + Quoted(path) + ": " + std::strerror(errno));
    Writer writer{file, false, 0};
    const int encoded = stbi_write_png_to_func(WritePiece, &writer, width, height, channels, bytes,
                                               width * channels);
    const bool closed = std::fclose(file) == 0;
    const int closeErrno = errno;
    if (encoded != 0 && !writer.failed && closed)
        return true;
    // Nothing half-written is left behind under the name.
    std::remove(path);
    if (encoded == 0)
        return Fail(error, "cannot write " + Quoted(path) + ": the PNG could not be encoded");
    return Fail(error, "cannot write " + Quoted(path) + ": " +
                           std::strerror(writer.failed ? writer.failedErrno : closeErrno));
}

} // namespace

CImage::CImage() : width(0), height(0) {}

CImage::CImage(std::int32_t w, std::int32_t h, CColor colour)
    : width(w > 0 && h > 0 ? w : 0), height(w > 0 && h > 0 ? h : 0),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour)
{
}

bool CImage::LoadPng(const char* path, std::string* error)
{
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(path, bytes, error))
        return false;
    std::string why;
    if (LoadPngFromMemory(bytes.data(), bytes.size(), &why))
        return true;
    return Fail(error, "cannot load " + Quoted(path) + ": " + why);
}

bool CImage::LoadPngFromMemory(const void* data, std::size_t size, std::string* error)
{
    if (data == nullptr && size != 0)
        return Fail(error, "no data given");
    if (size > static_cast<std::size_t>(INT_MAX))
        return Fail(error, "the data is larger than 2 GiB");
    const auto* bytes = static_cast<const unsigned char*>(data);
    const std::string structure = png::CheckStructure(bytes, size);
    if (!structure.empty())
        return Fail(error, structure);
    // The size is checked before anything is decoded or allocated.
    const std::uint32_t headerWidth = png::HeaderWidth(bytes);
    const std::uint32_t headerHeight = png::HeaderHeight(bytes);
    if (headerWidth == 0 || headerHeight == 0)
        return Fail(error, "corrupt PNG (it has no pixels)");
    if (headerWidth > kImageMaxSide || headerHeight > kImageMaxSide ||
        std::uint64_t{headerWidth} * headerHeight > kImageMaxPixels)
        return Fail(error, "the image is too large: " + std::to_string(headerWidth) + " x " +
                               std::to_string(headerHeight) + " pixels (at most " +
                               std::to_string(kImageMaxSide) + " a side and " +
                               std::to_string(kImageMaxPixels) + " in all)");
    const int length = static_cast<int>(size);
    int w = 0;
    int h = 0;
    int channels = 0;
    unsigned char* rgba = stbi_load_from_memory(bytes, length, &w, &h, &channels, 4);
    if (rgba == nullptr)
        return Fail(error, std::string("corrupt PNG (") + stbi_failure_reason() + ")");
    if (static_cast<std::uint32_t>(w) != headerWidth ||
        static_cast<std::uint32_t>(h) != headerHeight) {
        stbi_image_free(rgba);
        return Fail(error, "corrupt PNG (it decoded to another size than its header gives)");
    }
    std::vector<CColor> decoded;
    try {
        decoded.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    } catch (const std::bad_alloc&) {
        stbi_image_free(rgba);
        return Fail(error, "out of memory for a " + std::to_string(w) + " x " + std::to_string(h) +
                               " image");
    }
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        const unsigned char* p = rgba + 4 * i;
        decoded[i] = CColor(p[0], p[1], p[2], p[3]);
    }
    stbi_image_free(rgba);
    width = w;
    height = h;
    pixels.swap(decoded);
    return true;
}

bool CImage::SavePng(const char* path, std::string* error) const
{
    if (pixels.empty())
        return Fail(error,
                    "cannot save " + Quoted(path == nullptr ? "" : path) + ": the image is empty");
    std::vector<unsigned char> rgba;
    try {
        rgba.resize(4 * pixels.size());
    } catch (const std::bad_alloc&) {
        return Fail(error, "out of memory");
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        rgba[4 * i] = pixels[i].r;
        rgba[4 * i + 1] = pixels[i].g;
        rgba[4 * i + 2] = pixels[i].b;
        rgba[4 * i + 3] = pixels[i].a;
    }
    return WritePng(path, width, height, 4, rgba.data(), error);
}

bool WritePngFile(const char* path, std::int32_t width, std::int32_t height, int channels,
                  const unsigned char* bytes, std::string* error)
{
    return WritePng(path, width, height, channels, bytes, error);
}
