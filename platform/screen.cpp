#include <glowfield/screen.h>

#include <glowfield/sdl.h>

#include <cstdio>
#include <cstring>
#include <new>

CScreen g_screen;

// Nothing exists yet: no sizes, no handles, no buffer.
CScreen::CScreen()
    : width(0), height(0), window(nullptr), renderer(nullptr), texture(nullptr), pixels(nullptr)
{
}

void CScreen::Init(const char* title, std::int32_t w, std::int32_t h)
{
    g_sdl.Init(SDL_INIT_VIDEO | SDL_INIT_TIMER);
    width = w;
    height = h;
    window = g_sdl.CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                height, SDL_WINDOW_SHOWN);
    // No present-vsync: the frame loop runs unpaced.
    renderer = g_sdl.CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
}

void CScreen::CreateBuffer()
{
    texture = g_sdl.CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                  width, height);
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Running out of memory here ends the program like a failed SDL2 call:
    // one line and status 1, nothing released, rather than an abort.
    pixels = new (std::nothrow) CColor[count];
    if (pixels == nullptr) {
        char text[96];
        std::snprintf(text, sizeof text, "out of memory for a frame buffer of %d x %d pixels",
                      static_cast<int>(width), static_cast<int>(height));
        g_sdl.Fatal("CScreen::CreateBuffer", text);
    }
    // A fresh buffer holds the word 0 (transparent black), not the default
    // opaque black of CColor.
    std::memset(static_cast<void*>(pixels), 0, count * sizeof(CColor));
}

void CScreen::Clear(CColor colour)
{
    if (pixels == nullptr) {
        g_sdl.SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
        g_sdl.RenderClear(renderer);
        return;
    }
    const std::int64_t count = static_cast<std::int64_t>(width) * height;
    for (std::int64_t i = 0; i < count; ++i)
        pixels[i] = colour;
}

void CScreen::Present()
{
    if (pixels != nullptr) {
        g_sdl.UpdateTexture(texture, nullptr, pixels,
                            width * static_cast<std::int32_t>(sizeof(CColor)));
        g_sdl.RenderCopy(renderer, texture, nullptr, nullptr);
    }
    g_sdl.RenderPresent(renderer);
}

void CScreen::Shutdown()
{
    if (pixels != nullptr) {
        delete[] pixels;
        pixels = nullptr;
        g_sdl.DestroyTexture(texture);
        texture = nullptr;
    }
    g_sdl.DestroyRenderer(renderer);
    renderer = nullptr;
    g_sdl.DestroyWindow(window);
    window = nullptr;
    g_sdl.Quit();
}
