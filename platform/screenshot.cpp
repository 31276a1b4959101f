// SaveScreenshot (<glowfield/image.h>): the screen's frame buffer as a PNG.
// It lives beside the screen, so that the image library needs nothing of
// the platform and the platform's replay checks can use images.
#include <glowfield/image.h>
#include <glowfield/screen.h>

#include "image/png_write.h"

#include <cstddef>
#include <new>
#include <string>
#include <vector>

namespace {

bool Fail(std::string* error, const std::string& message)
{
    if (error != nullptr)
        *error = message;
    return false;
}

} // namespace

bool SaveScreenshot(const char* path, std::string* error)
{
    if (g_screen.pixels == nullptr || g_screen.width <= 0 || g_screen.height <= 0)
        return Fail(error, "cannot save a screenshot: the screen has no frame buffer");
    if (!PngSizeToSave(path, g_screen.width, g_screen.height, error))
        return false;
    const CColor* pixels = g_screen.pixels;
    const auto count =
        static_cast<std::size_t>(g_screen.width) * static_cast<std::size_t>(g_screen.height);
    std::vector<unsigned char> rgb;
    try {
        rgb.resize(3 * count);
    } catch (const std::bad_alloc&) {
        return Fail(error, "out of memory");
    }
    for (std::size_t i = 0; i < count; ++i) {
        rgb[3 * i] = pixels[i].r;
        rgb[3 * i + 1] = pixels[i].g;
        rgb[3 * i + 2] = pixels[i].b;
    }
    return WritePngFile(path, g_screen.width, g_screen.height, 3, rgb.data(), error);
}
