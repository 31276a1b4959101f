#include <glowfield/image.h>

#include "geometry/png_check.h"
#include "geometry/surface.h"
#include <glowfield/screen.h>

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

using draw::Coord;
using draw::Surface;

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

bool SaveScreenshot(const char* path, std::string* error)
{
    const Surface s = draw::ScreenSurface();
    if (s.Empty())
        return Fail(error, "cannot save a screenshot: the screen has no frame buffer");
    const auto count = static_cast<std::size_t>(s.width * s.height);
    std::vector<unsigned char> rgb;
    try {
        rgb.resize(3 * count);
    } catch (const std::bad_alloc&) {
        return Fail(error, "out of memory");
    }
    for (std::size_t i = 0; i < count; ++i) {
        rgb[3 * i] = s.pixels[i].r;
        rgb[3 * i + 1] = s.pixels[i].g;
        rgb[3 * i + 2] = s.pixels[i].b;
    }
    return WritePng(path, static_cast<std::int32_t>(s.width), static_cast<std::int32_t>(s.height),
                    3, rgb.data(), error);
}

// Drawing images.

namespace {

// Where a part of an image lands: source pixel (sx + i, sy + j) goes to
// target pixel (x + i, y + j) for 0 <= i < w, 0 <= j < h, everything inside
// both the image and the target.
struct Blit {
    Coord x, y, sx, sy, w, h;
    bool Empty() const { return w <= 0 || h <= 0; }
};

// Cuts [start, start + size) at the low end of one axis to 0, moving the
// other end's start along with it.
void CutLow(Coord& start, Coord& other, Coord& size)
{
    if (start < 0) {
        other -= start;
        size += start;
        start = 0;
    }
}

Blit ClipBlit(const Surface& target, Coord x, Coord y, const CImage& image, Coord sx, Coord sy,
              Coord sw, Coord sh)
{
    Blit b{x, y, sx, sy, sw, sh};
    if (target.Empty() || image.Empty())
        return {0, 0, 0, 0, 0, 0};
    CutLow(b.sx, b.x, b.w);
    CutLow(b.sy, b.y, b.h);
    CutLow(b.x, b.sx, b.w);
    CutLow(b.y, b.sy, b.h);
    b.w = std::min({b.w, Coord{image.width} - b.sx, target.width - b.x});
    b.h = std::min({b.h, Coord{image.height} - b.sy, target.height - b.y});
    return b;
}

const CColor* SourceRow(const CImage& image, const Blit& b, Coord j)
{
    return image.pixels.data() + (b.sy + j) * image.width + b.sx;
}

void Copy(const Surface& target, Coord x, Coord y, const CImage& image, Coord sx, Coord sy,
          Coord sw, Coord sh)
{
    const Blit b = ClipBlit(target, x, y, image, sx, sy, sw, sh);
    if (b.Empty())
        return;
    const auto bytes = static_cast<std::size_t>(b.w) * sizeof(CColor);
    // An image drawn into itself: rows go in the order that reads each
    // before it is overwritten, and memmove takes care of each row.
    const bool upward = target.pixels == image.pixels.data() && b.y > b.sy;
    for (Coord n = 0; n < b.h; ++n) {
        const Coord j = upward ? b.h - 1 - n : n;
        std::memmove(static_cast<void*>(target.Row(b.y + j) + b.x), SourceRow(image, b, j), bytes);
    }
}

// One row of the blend of the header, the alpha blending as if the source's
// were 255. Pixel by pixel on whole words, the channel sums in 16 bits
// (they stay below 65536), which the compiler turns into vector code twice
// as fast as byte by byte in 32 bits.
inline std::uint32_t Word(const CColor* p)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
    return p->Packed();
#else
    // The same word as one 32-bit load, which the fields one by one are not.
    std::uint32_t word;
    std::memcpy(&word, static_cast<const void*>(p), sizeof word);
    return word;
#endif
}

inline void SetWord(CColor* p, std::uint32_t word)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
    *p = CColor(word);
#else
    std::memcpy(static_cast<void*>(p), &word, sizeof word);
#endif
}

void BlendRow(CColor* dst, const CColor* src, Coord count)
{
    for (Coord i = 0; i < count; ++i) {
        const std::uint32_t s = Word(src + i);
        const std::uint32_t d = Word(dst + i);
        const std::uint32_t a = s >> 24;
        std::uint32_t out = 0;
        for (unsigned shift = 0; shift < 32; shift += 8) {
            const std::uint32_t sv = shift == 24 ? 255u : (s >> shift) & 255u;
            const std::uint32_t dv = (d >> shift) & 255u;
            const auto sum = static_cast<std::uint16_t>(sv * a + dv * (255u - a) + 127u);
            out |= static_cast<std::uint32_t>(sum / 255u) << shift;
        }
        SetWord(dst + i, out);
    }
}

void Blend(const Surface& target, Coord x, Coord y, const CImage& image, Coord sx, Coord sy,
           Coord sw, Coord sh)
{
    if (target.pixels != nullptr && target.pixels == image.pixels.data()) {
        // Into itself: blend from a copy, so no source pixel is read after
        // it has been blended.
        const CImage copy = image;
        Blend(target, x, y, copy, sx, sy, sw, sh);
        return;
    }
    const Blit b = ClipBlit(target, x, y, image, sx, sy, sw, sh);
    if (b.Empty())
        return;
    for (Coord j = 0; j < b.h; ++j) {
        BlendRow(target.Row(b.y + j) + b.x, SourceRow(image, b, j), b.w);
    }
}

} // namespace

void DrawImage(std::int32_t x, std::int32_t y, const CImage& image)
{
    Copy(draw::ScreenSurface(), x, y, image, 0, 0, image.width, image.height);
}

void DrawImage(CImage& target, std::int32_t x, std::int32_t y, const CImage& image)
{
    Copy(draw::ImageSurface(target), x, y, image, 0, 0, image.width, image.height);
}

void DrawImage(std::int32_t x, std::int32_t y, const CImage& image, std::int32_t sx,
               std::int32_t sy, std::int32_t sw, std::int32_t sh)
{
    Copy(draw::ScreenSurface(), x, y, image, sx, sy, sw, sh);
}

void DrawImage(CImage& target, std::int32_t x, std::int32_t y, const CImage& image, std::int32_t sx,
               std::int32_t sy, std::int32_t sw, std::int32_t sh)
{
    Copy(draw::ImageSurface(target), x, y, image, sx, sy, sw, sh);
}

void DrawImageAlpha(std::int32_t x, std::int32_t y, const CImage& image)
{
    Blend(draw::ScreenSurface(), x, y, image, 0, 0, image.width, image.height);
}

void DrawImageAlpha(CImage& target, std::int32_t x, std::int32_t y, const CImage& image)
{
    Blend(draw::ImageSurface(target), x, y, image, 0, 0, image.width, image.height);
}

void DrawImageAlpha(std::int32_t x, std::int32_t y, const CImage& image, std::int32_t sx,
                    std::int32_t sy, std::int32_t sw, std::int32_t sh)
{
    Blend(draw::ScreenSurface(), x, y, image, sx, sy, sw, sh);
}

void DrawImageAlpha(CImage& target, std::int32_t x, std::int32_t y, const CImage& image,
                    std::int32_t sx, std::int32_t sy, std::int32_t sw, std::int32_t sh)
{
    Blend(draw::ImageSurface(target), x, y, image, sx, sy, sw, sh);
}
