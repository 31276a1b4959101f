#pragma once

#include <glowfield/screen.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// g_screen pointed at a plain buffer of its own for as long as this lives:
// drawing and shading touch nothing but the pixels, so no window is needed.
class ScreenBuffer {
public:
    ScreenBuffer(std::int32_t width, std::int32_t height)
        : pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    {
        g_screen.width = width;
        g_screen.height = height;
        g_screen.pixels = pixels_.data();
    }
    ~ScreenBuffer() { g_screen.pixels = nullptr; }
    ScreenBuffer(const ScreenBuffer&) = delete;
    ScreenBuffer& operator=(const ScreenBuffer&) = delete;

private:
    std::vector<CColor> pixels_;
};
