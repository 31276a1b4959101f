/*
 * Puts one byte string through the PNG loader and turns the outcome into a verdict: an empty
 * string, or text naming the first promise found broken. A refused input is checked for its
 * message and an unchanged image, an accepted one for its limits and then for a round trip through
 * a file on disk.
 */
#include "tests/image/fuzz/png_fuzz.h"

#include "platform/printable.h"
#include "tests/kit/image_pixels.h"
#include <glowfield/image.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace pngfuzz {

namespace {

bool SameImage(const CImage& a, const CImage& b)
{
    // The pixel counts are compared as well as the sides, so the loop can index both images with
    // one count.
    if (a.Width() != b.Width() || a.Height() != b.Height() ||
        testsupport::Area(a) != testsupport::Area(b))
        return false;
    for (std::size_t i = 0; i < testsupport::Area(a); ++i)
        if (a.Pixels()[i].Packed() != b.Pixels()[i].Packed())
            return false;
    return true;
}

std::string Size(const CImage& image)
{
    return std::to_string(image.Width()) + " x " + std::to_string(image.Height());
}

} // namespace

std::string CheckLoad(const unsigned char* data, std::size_t size)
{
    // Starts with a size and colour of its own, so a refused load that cleared, resized or partly
    // filled the image shows up.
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
    // The product is taken in 64 bits, where two 32-bit sides cannot overflow.
    if (image.Width() < 1 || image.Height() < 1 || image.Width() > kImageMaxSide ||
        image.Height() > kImageMaxSide ||
        std::int64_t{image.Width()} * image.Height() > kImageMaxPixels ||
        testsupport::Area(image) !=
            static_cast<std::size_t>(image.Width()) * static_cast<std::size_t>(image.Height()))
        return "loaded an image of " + Size(image) + " with " +
               std::to_string(testsupport::Area(image)) + " pixels";
    // One name a process, so runs side by side do not meet.
    const std::string path = "png_fuzz_" + std::to_string(getpid()) + ".png";
    if (!image.SavePng(path.c_str(), &error))
        return "a loaded " + Size(image) + " image does not save: " + error;
    CImage again;
    const bool loaded = again.LoadPng(path.c_str(), &error);
    // Removed before the result is looked at, so a failed load leaves no file behind either.
    std::remove(path.c_str());
    if (!loaded)
        return "a saved " + Size(image) + " image does not load: " + error;
    if (!SameImage(image, again))
        return "a " + Size(image) + " image saved and loaded again is another: " + Size(again);
    return "";
}

} // namespace pngfuzz
