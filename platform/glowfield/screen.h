#pragma once

#include <glowfield/color.h>

#include <SDL.h>

#include <cassert>
#include <cstdint>
#include <cstring>

// Owns the window, its renderer, the static texture and the CPU
// frame buffer. Pixels are drawn into `pixels` and reach the window at
// Present(). Resources are released by Shutdown(), never by a destructor.
class CScreen {
public:
    std::int32_t width;
    std::int32_t height;
    SDL_Window* window;
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    CColor* pixels; // width * height, row after row; null until CreateBuffer()

    // Nothing yet: zero sizes, null handles and no frame buffer.
    CScreen();

    void Init(const char* title, std::int32_t width, std::int32_t height);
    void CreateBuffer();
    // With a frame buffer fills it; without one clears the render target.
    void Clear(CColor colour);
    void Present();
    void Shutdown();

    // No bounds checks: callers keep 0 <= x < width and 0 <= y < height.
    std::int32_t PixelIndex(std::int32_t x, std::int32_t y) const { return x + y * width; }

    void SetPixel(std::int32_t x, std::int32_t y, CColor colour)
    {
        assert(pixels != nullptr && x >= 0 && x < width && y >= 0 && y < height);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
        pixels[PixelIndex(x, y)] = colour;
#else
        // One 32-bit store of the same four bytes. Stored field by field,
        // the pixel would be four byte stores, which keep loops of SetPixel
        // from being vectorised.
        const std::uint32_t word = colour.Packed();
        std::memcpy(static_cast<void*>(&pixels[PixelIndex(x, y)]), &word, sizeof word);
#endif
    }

    CColor GetPixel(std::int32_t x, std::int32_t y) const
    {
        assert(pixels != nullptr && x >= 0 && x < width && y >= 0 && y < height);
        return pixels[PixelIndex(x, y)];
    }
};

extern CScreen g_screen;
