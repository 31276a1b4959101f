#include <glowfield/image.h>

#include "image/png_check.h"
#include "image/png_write.h"
#include "platform/file_write.h"
#include "platform/printable.h"
#include "platform/whole_file.h"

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
#include <utility>
#include <vector>

namespace {

// A PNG file larger than this is refused before it is read whole.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 30;

// Every message is one printable line, whatever bytes a name or a file
// brought into it.
bool Fail(std::string* error, const std::string& message)
{
    if (error != nullptr)
        *error = PrintableText(message);
    return false;
}

std::string Quoted(const char* path)
{
    return std::string("'") + path + "'";
}

bool ReadWholeFile(const char* path, std::vector<unsigned char>& bytes, std::string* error)
{
    const std::string why = ReadFileWhole(path, kMaxFileBytes, "1 GiB", bytes);
    return why.empty() ? true : Fail(error, why);
}

// Whether an image of w x h pixels is one LoadPng takes: what is saved must
// load again.
bool WithinLimits(std::uint64_t w, std::uint64_t h)
{
    return w <= kImageMaxSide && h <= kImageMaxSide && w * h <= kImageMaxPixels;
}

std::string TooLarge(std::uint64_t w, std::uint64_t h)
{
    return "the image is too large: " + std::to_string(w) + " x " + std::to_string(h) +
           " pixels (at most " + std::to_string(kImageMaxSide) + " a side and " +
           std::to_string(kImageMaxPixels) + " in all)";
}

// Checked before any arithmetic on the size: the encoder counts bytes in int.
bool SizeToSave(const char* path, std::int32_t w, std::int32_t h, std::string* error)
{
    const auto width = static_cast<std::uint64_t>(w);
    const auto height = static_cast<std::uint64_t>(h);
    if (WithinLimits(width, height))
        return true;
    return Fail(error, "cannot save " + Quoted(path == nullptr ? "" : path) + ": " +
                           TooLarge(width, height));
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
    // Whole or not at all: what was at the path stays until the new file is
    // complete.
    const std::string why = WriteFileWhole(path, [&](std::FILE* file) -> std::string {
        Writer writer{file, false, 0};
        if (stbi_write_png_to_func(WritePiece, &writer, width, height, channels, bytes,
                                   width * channels) == 0)
            return "the PNG could not be encoded";
        return writer.failed ? std::strerror(writer.failedErrno) : "";
    });
    return why.empty() ? true : Fail(error, "cannot write " + Quoted(path) + ": " + why);
}

} // namespace

CImage::CImage() : width_(0), height_(0) {}

CImage::CImage(std::int32_t w, std::int32_t h, CColor colour) : width_(0), height_(0)
{
    if (w <= 0 || h <= 0)
        return;
    // Counted in 64 bits: w * h can pass what a 32-bit size holds.
    const std::uint64_t count = std::uint64_t(w) * std::uint64_t(h);
    if (count > pixels_.max_size())
        return;
    try {
        pixels_.assign(static_cast<std::size_t>(count), colour);
    } catch (const std::bad_alloc&) {
        return;
    }
    width_ = w;
    height_ = h;
}

CImage::CImage(CImage&& other) noexcept
    : width_(other.width_), height_(other.height_), pixels_(std::move(other.pixels_)),
      clipped_(other.clipped_), clip_(other.clip_)
{
    other.width_ = 0;
    other.height_ = 0;
    other.pixels_.clear();
}

CImage& CImage::operator=(CImage&& other) noexcept
{
    if (this != &other) {
        width_ = other.width_;
        height_ = other.height_;
        pixels_ = std::move(other.pixels_);
        clipped_ = other.clipped_;
        clip_ = other.clip_;
        other.width_ = 0;
        other.height_ = 0;
        other.pixels_.clear();
    }
    return *this;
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
    if (!WithinLimits(headerWidth, headerHeight))
        return Fail(error, TooLarge(headerWidth, headerHeight));
    // PNG allows empty data chunks; the decoder copies from a null buffer
    // when the first one is, so they are left out of what it is given.
    std::vector<unsigned char> withoutEmpty;
    try {
        withoutEmpty = png::WithoutEmptyData(bytes, size);
    } catch (const std::bad_alloc&) {
        return Fail(error, "out of memory");
    }
    if (!withoutEmpty.empty()) {
        bytes = withoutEmpty.data();
        size = withoutEmpty.size();
    }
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
    width_ = w;
    height_ = h;
    pixels_.swap(decoded);
    return true;
}

bool CImage::SavePng(const char* path, std::string* error) const
{
    if (pixels_.empty())
        return Fail(error,
                    "cannot save " + Quoted(path == nullptr ? "" : path) + ": the image is empty");
    if (!SizeToSave(path, width_, height_, error))
        return false;
    std::vector<unsigned char> rgba;
    try {
        rgba.resize(4 * pixels_.size());
    } catch (const std::bad_alloc&) {
        return Fail(error, "out of memory");
    }
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        rgba[4 * i] = pixels_[i].r;
        rgba[4 * i + 1] = pixels_[i].g;
        rgba[4 * i + 2] = pixels_[i].b;
        rgba[4 * i + 3] = pixels_[i].a;
    }
    return WritePng(path, width_, height_, 4, rgba.data(), error);
}

bool PngSizeToSave(const char* path, std::int32_t width, std::int32_t height, std::string* error)
{
    return SizeToSave(path, width, height, error);
}

bool WritePngFile(const char* path, std::int32_t width, std::int32_t height, int channels,
                  const unsigned char* bytes, std::string* error)
{
    if (!SizeToSave(path, width, height, error))
        return false;
    return WritePng(path, width, height, channels, bytes, error);
}
