#include "tests/image/fuzz/png_fuzz.h"

#include "platform/printable.h"
#include <glowfield/image.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace pngfuzz {

namespace {

bool SameImage(const CImage& a, const CImage& b)
{
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size())
        return false;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        if (a.pixels[i].Packed() != b.pixels[i].Packed())
            return false;
    return true;
}

std::string Size(const CImage& image)
{
    return std::to_string(image.width) + " x " + std::to_string(image.height);
}

} // namespace

std::string CheckLoad(const unsigned char* data, std::size_t size)
{
    const CImage before(2, 3, CColor(0x01020304u));
    CImage image = before;
    std::string error;
    if (!image.LoadPngFromMemory(data, size, &error)) {
        if (error.empty())
            return "refused without a message";
        if (PrintableText(error) != error)
            return "the message is not one printable line: " + PrintableText(error);
        if (!SameImage(before, image))
            return "a refused load changed the image (" + error + ")";
        return "";
    }
    if (image.width < 1 || image.height < 1 || image.width > kImageMaxSide ||
        image.height > kImageMaxSide ||
        std::int64_t{image.width} * image.height > kImageMaxPixels ||
        image.pixels.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        return "loaded an image of " + Size(image) + " with " +
               std::to_string(image.pixels.size()) + " pixels";
    // One name a process, so runs side by side do not meet.
    const std::string path = "png_fuzz_" + std::to_string(getpid()) + ".png";
    if (!image.SavePng(path.c_str(), &error))
        return "a loaded " + Size(image) + " image does not save: " + error;
    CImage again;
    const bool loaded = again.LoadPng(path.c_str(), &error);
    std::remove(path.c_str());
    if (!loaded)
        return "a saved " + Size(image) + " image does not load: " + error;
    if (!SameImage(image, again))
        return "a " + Size(image) + " image saved and loaded again is another: " + Size(again);
    return "";
}

} // namespace pngfuzz
