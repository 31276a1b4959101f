#include <glowfield/screen.h>

#include <glowfield/sdl.h>

#include <cstdio>
#include <cstring>
#include <new>

CScreen g_screen;

// Nothing exists yet: no sizes, no handles, no buffer.
CScreen::CScreen()
    : width(0), height(0), window(nullptr), renderer(nullptr), texture(nullptr), pixels(nullptr),
      scale(1), resizable(false), integerScale(false)
{
}

namespace {

// SDL2 opens no window larger than this a side, on any platform.
constexpr std::int32_t kLargestWindow = 16384;

// Why a window of w x h buffer pixels at `scale` cannot be opened, or null.
const char* WindowRefusal(std::int32_t w, std::int32_t h, std::int32_t scale)
{
    if (scale < 1)
        return "the scale must be at least 1";
    if (w < 1 || h < 1)
        return "each side must be at least 1 pixel";
    if (static_cast<std::int64_t>(w) * scale > kLargestWindow ||
        static_cast<std::int64_t>(h) * scale > kLargestWindow)
        return "SDL2 opens no window larger than 16384 pixels a side";
    return nullptr;
}

} // namespace

void CScreen::Init(const char* title, std::int32_t w, std::int32_t h)
{
    Init(title, w, h, 1, 0);
}

void CScreen::Init(const char* title, std::int32_t w, std::int32_t h, std::int32_t windowScale,
                   std::uint32_t options)
{
    // A size no window can have is the caller's mistake: say so, before any
    // SDL2 call, rather than fail later on a texture or a size that wraps.
    if (const char* why = WindowRefusal(w, h, windowScale)) {
        char message[160];
        std::snprintf(message, sizeof message, "no window of %d x %d pixels at scale %d: %s",
                      static_cast<int>(w), static_cast<int>(h), static_cast<int>(windowScale), why);
        g_sdl.Fatal("CScreen::Init", message);
    }
    g_sdl.Init(SDL_INIT_VIDEO | SDL_INIT_TIMER);
    width = w;
    height = h;
    scale = windowScale;
    resizable = (options & kResizable) != 0;
    const std::uint32_t shown = SDL_WINDOW_SHOWN;
    const std::uint32_t flags = resizable ? shown | SDL_WINDOW_RESIZABLE : shown;
    window = g_sdl.CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                width * scale, height * scale, flags);
    // No present-vsync: the frame loop runs unpaced.
    renderer = g_sdl.CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    integerScale = false;
    if (Scaled()) {
        // SDL2 maps the buffer onto the window, letterboxed, and the mouse
        // events back into buffer pixels.
        g_sdl.RenderSetLogicalSize(renderer, width, height);
        g_sdl.RenderSetIntegerScale(renderer, true);
        integerScale = true;
    }
}

void CScreen::CreateBuffer()
{
    texture = g_sdl.CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                  width, height);
    // Blocks of whole pixels, whatever SDL_HINT_RENDER_SCALE_QUALITY says.
    if (Scaled())
        g_sdl.SetTextureScaleMode(texture, SDL_ScaleModeNearest);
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
        if (Scaled())
            PrepareScaledTarget();
        g_sdl.RenderCopy(renderer, texture, nullptr, nullptr);
    }
    g_sdl.RenderPresent(renderer);
}

bool CScreen::Scaled() const
{
    return scale != 1 || resizable;
}

void CScreen::PrepareScaledTarget()
{
    // A whole scale where one fits; below that SDL2 would crop the picture,
    // so it is shrunk to fit instead.
    if (resizable) {
        std::int32_t w = 0;
        std::int32_t h = 0;
        g_sdl.GetRendererOutputSize(renderer, &w, &h);
        const bool fits = w >= width && h >= height;
        if (fits != integerScale) {
            g_sdl.RenderSetIntegerScale(renderer, fits);
            integerScale = fits;
        }
    }
    // The bars around the picture, which the copy does not cover.
    g_sdl.SetRenderDrawColor(renderer, 0, 0, 0, 255);
    g_sdl.RenderClear(renderer);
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
