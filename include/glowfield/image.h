#pragma once

#include <glowfield/color.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A picture in memory: Width() x Height() pixels of its own, row after row
// from the top, pixel (x, y) at Pixels()[x + y * Width()], in the frame
// buffer's format. The size and the pixels change only together, so the
// pixels always cover the size: the empty image is 0 x 0 with none. The
// rectangles, lines, circles, triangles, text and image drawing each have a
// form that draws into an image instead of the screen (the image is its
// first argument), so sprites can be built; images go onto the screen or
// another image with DrawImage and DrawImageAlpha.
//
//     CImage sprite(16, 16);                       // transparent black
//     FillCircle(sprite, 8, 8, 7, CColor(255, 200, 0, 255));
//     DrawImageAlpha(100, 80, sprite);             // onto the screen
//
// Loading and saving read and write PNG files. A failure is never fatal: the
// call returns false, leaves the image as it was, and, when `error` is given,
// puts there one line the caller can print ("cannot open 'x.png': No such
// file or directory"): printable ASCII only, any other byte of a name or a
// file shown as \xNN. A file that is not a PNG, a truncated or corrupt one,
// or one larger than kImageMaxSide a side or kImageMaxPixels in all is
// refused whole; no partly decoded image is ever kept.
//
// Saving writes the file whole or not at all: a new file beside it, renamed
// over the old one only once it is complete, so a full disk or a failed
// write leaves what was there byte for byte. A symbolic link is followed and
// its target replaced; a path that is a folder, a device, a pipe or a socket
// is refused and left alone.
// A clip rectangle: the pixels (x, y) with x0 <= x < x1 and y0 <= y < y1
// (<glowfield/clip.h> says how drawing honours it).
struct CClip {
    std::int32_t x0, y0, x1, y1;
};

class CImage {
public:
    // The empty image: no pixels.
    CImage();
    // width x height pixels of `colour`. A size of zero or less is empty,
    // and so is one that memory cannot hold (nothing is thrown): check
    // Empty() after asking for a large image.
    CImage(std::int32_t width, std::int32_t height, CColor colour = CColor(0, 0, 0, 0));

    CImage(const CImage&) = default;
    CImage& operator=(const CImage&) = default;
    // What an image is moved from is left empty, its size with its pixels.
    CImage(CImage&& other) noexcept;
    CImage& operator=(CImage&& other) noexcept;
    ~CImage() = default;

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    // Width() * Height() pixels, row after row from the top.
    CColor* Pixels() { return pixels_.data(); }
    const CColor* Pixels() const { return pixels_.data(); }
    bool Empty() const { return pixels_.empty(); }

    // No bounds checks: callers keep 0 <= x < Width() and 0 <= y < Height().
    CColor GetPixel(std::int32_t x, std::int32_t y) const { return pixels_[Index(x, y)]; }
    void SetPixel(std::int32_t x, std::int32_t y, CColor colour) { pixels_[Index(x, y)] = colour; }

    // Any PNG (grey, palette, RGB, with or without alpha, 8 or 16 bits,
    // interlaced); pixels without alpha come out opaque.
    bool LoadPng(const char* path, std::string* error = nullptr);
    bool LoadPngFromMemory(const void* data, std::size_t size, std::string* error = nullptr);
    // 8-bit RGBA, alpha included. An empty image cannot be saved, nor one
    // larger than LoadPng takes (kImageMaxSide, kImageMaxPixels), so every
    // saved file loads again.
    bool SavePng(const char* path, std::string* error = nullptr) const;

    // The clip rectangle of drawing into this image, as <glowfield/clip.h>
    // sets it; none (the whole image) at first. Copies keep it; loading
    // and resizing leave it as it is.
    bool Clipped() const { return clipped_; }
    CClip Clip() const { return clip_; }
    void SetClip(CClip clip)
    {
        clip_ = clip;
        clipped_ = true;
    }
    void ResetClip() { clipped_ = false; }

private:
    std::size_t Index(std::int32_t x, std::int32_t y) const
    {
        return static_cast<std::size_t>(x) +
               static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }

    std::int32_t width_;
    std::int32_t height_;
    std::vector<CColor> pixels_;
    bool clipped_ = false;
    CClip clip_{0, 0, 0, 0};
};

// The largest image LoadPng accepts and SavePng writes, a side and in all
// (256 MiB of pixels).
constexpr std::int32_t kImageMaxSide = 16384;
constexpr std::int64_t kImageMaxPixels = std::int64_t{1} << 26;

// The frame buffer of g_screen as an opaque 8-bit RGB PNG: what the window
// shows at the next Present. False, with the reason in `error`, when the
// screen has no frame buffer, is larger than kImageMaxSide or
// kImageMaxPixels, or the file cannot be written; written whole or not at all,
// as SavePng is. (It comes with the screen, in Glowfield::platform.)
bool SaveScreenshot(const char* path, std::string* error = nullptr);

// Copies `image` with its top-left pixel at (x, y), every byte as it is,
// alpha included. Clipped to the target: only what falls inside is stored.
void DrawImage(std::int32_t x, std::int32_t y, const CImage& image);
void DrawImage(CImage& target, std::int32_t x, std::int32_t y, const CImage& image);

// The same for the part of `image` with its top-left pixel at (sx, sy), sw
// wide and sh high (a sprite out of a sheet); what of that part lies outside
// the image is left out, as is what falls outside the target.
void DrawImage(std::int32_t x, std::int32_t y, const CImage& image, std::int32_t sx,
               std::int32_t sy, std::int32_t sw, std::int32_t sh);
void DrawImage(CImage& target, std::int32_t x, std::int32_t y, const CImage& image, std::int32_t sx,
               std::int32_t sy, std::int32_t sw, std::int32_t sh);

// Blends `image` over the target with each source pixel's alpha a (0 keeps
// the target, 255 replaces it). With source channel s and target channel d,
// exactly, in integers:
//
//     red, green, blue:  d' = (s * a + d * (255 - a) + 127) / 255
//     alpha:             d' = (255 * a + d * (255 - a) + 127) / 255
//
// that is the nearest integer to the real blend; an opaque target stays
// opaque. Clipped like DrawImage; the sub-rectangle forms likewise.
void DrawImageAlpha(std::int32_t x, std::int32_t y, const CImage& image);
void DrawImageAlpha(CImage& target, std::int32_t x, std::int32_t y, const CImage& image);
void DrawImageAlpha(std::int32_t x, std::int32_t y, const CImage& image, std::int32_t sx,
                    std::int32_t sy, std::int32_t sw, std::int32_t sh);
void DrawImageAlpha(CImage& target, std::int32_t x, std::int32_t y, const CImage& image,
                    std::int32_t sx, std::int32_t sy, std::int32_t sw, std::int32_t sh);

// One channel of that blend, for anyone who needs the formula by itself.
constexpr std::uint8_t BlendChannel(std::uint8_t s, std::uint8_t d, std::uint8_t a)
{
    return static_cast<std::uint8_t>((unsigned{s} * a + unsigned{d} * (255u - a) + 127u) / 255u);
}
