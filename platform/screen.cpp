#include <glowfield/screen.h>

#include <glowfield/sdl.h>

#include "platform/session.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

CScreen g_screen;

// Nothing exists yet: no sizes, no handles, no buffer.
CScreen::CScreen()
    : width(0), height(0), window(nullptr), renderer(nullptr), texture(nullptr), pixels(nullptr),
      scale(1), resizable(false), integerScale(false), fullscreen(false), picture(), outputWidth(0),
      outputHeight(0), windowWidth(0), windowHeight(0)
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
    session::Start();
    if (session::Headless()) {
        // Events and time only: no display is needed, nor opened.
        g_sdl.Init(SDL_INIT_EVENTS | SDL_INIT_TIMER);
        width = w;
        height = h;
        scale = windowScale;
        resizable = (options & kResizable) != 0;
        return;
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
    // Until the first Present() the picture is where the window's size
    // puts it.
    windowWidth = width * scale;
    windowHeight = height * scale;
    FitPicture(windowWidth, windowHeight);
    integerScale = Scaled();
}

void CScreen::CreateBuffer()
{
    if (!session::Headless()) {
        texture = g_sdl.CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      width, height);
        // Blocks of whole pixels, whatever SDL_HINT_RENDER_SCALE_QUALITY says.
        if (Scaled())
            g_sdl.SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    }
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
        if (session::Headless())
            return; // no render target to clear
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
    if (session::Headless()) {
        session::Presented(pixels, width, height);
        return;
    }
    if (pixels != nullptr) {
        g_sdl.UpdateTexture(texture, nullptr, pixels,
                            width * static_cast<std::int32_t>(sizeof(CColor)));
        if (Scaled()) {
            PrepareScaledTarget();
            g_sdl.RenderCopy(renderer, texture, nullptr, &picture);
        } else {
            g_sdl.RenderCopy(renderer, texture, nullptr, nullptr);
        }
    }
    g_sdl.RenderPresent(renderer);
    session::Presented(pixels, width, height);
}

bool CScreen::Scaled() const
{
    return scale != 1 || resizable || fullscreen;
}

bool CScreen::SetFullscreen(bool on)
{
    if (window == nullptr)
        return false;
    if (on == fullscreen)
        return true;
    if (g_sdl.SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return false;
    fullscreen = on;
    // A window at scale 1 is scaled from now on: blocks of whole pixels.
    if (texture != nullptr)
        g_sdl.SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return true;
}

bool CScreen::SetVSync(bool on)
{
    return renderer != nullptr && g_sdl.RenderSetVSync(renderer, on ? 1 : 0) == 0;
}

void CScreen::SetTitle(const char* title)
{
    if (window != nullptr)
        g_sdl.SetWindowTitle(window, title);
}

bool CScreen::SetIcon(const CImage& icon)
{
    if (window == nullptr || icon.Width() < 1 || icon.Height() < 1 ||
        icon.Width() > std::numeric_limits<std::int32_t>::max() / 4)
        return false;
    // SDL2 copies the pixels into an icon of its own; the surface only lends
    // them, as the ARGB8888 words they are.
    SDL_Surface* surface = g_sdl.CreateRGBSurfaceWithFormatFrom(
        const_cast<CColor*>(icon.Pixels()), icon.Width(), icon.Height(), 32,
        icon.Width() * static_cast<std::int32_t>(sizeof(CColor)), SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
        return false;
    g_sdl.SetWindowIcon(window, surface);
    g_sdl.FreeSurface(surface);
    return true;
}

void CScreen::ShowCursor(bool shown)
{
    if (window != nullptr)
        g_sdl.ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void CScreen::FitPicture(std::int32_t outputW, std::int32_t outputH)
{
    outputWidth = outputW;
    outputHeight = outputH;
    // The largest whole scale that fits; below scale 1 the picture is
    // shrunk to fit, its aspect kept, rather than cropped.
    const std::int32_t whole = std::min(outputW / width, outputH / height);
    std::int64_t w = static_cast<std::int64_t>(width) * whole;
    std::int64_t h = static_cast<std::int64_t>(height) * whole;
    integerScale = whole >= 1;
    if (!integerScale) {
        if (static_cast<std::int64_t>(outputW) * height <=
            static_cast<std::int64_t>(outputH) * width) {
            w = outputW;
            h = std::max<std::int64_t>(1, static_cast<std::int64_t>(outputW) * height / width);
        } else {
            h = outputH;
            w = std::max<std::int64_t>(1, static_cast<std::int64_t>(outputH) * width / height);
        }
    }
    picture.w = static_cast<int>(w);
    picture.h = static_cast<int>(h);
    picture.x = static_cast<int>((outputW - w) / 2);
    picture.y = static_cast<int>((outputH - h) / 2);
}

void CScreen::PrepareScaledTarget()
{
    std::int32_t w = 0;
    std::int32_t h = 0;
    g_sdl.GetRendererOutputSize(renderer, &w, &h);
    g_sdl.GetWindowSize(window, &windowWidth, &windowHeight);
    // A window shrunk to nothing still gets a picture of one pixel, which
    // no one sees.
    FitPicture(std::max(w, 1), std::max(h, 1));
    // The bars around the picture, which the copy does not cover.
    g_sdl.SetRenderDrawColor(renderer, 0, 0, 0, 255);
    g_sdl.RenderClear(renderer);
}

namespace {

// Rounds toward minus infinity, for points left of or above the picture.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int32_t Saturate(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Window point p along one axis to the buffer pixel shown there: the centre
// of the point, into output pixels (window points and output pixels differ
// on high-density screens), from the picture's origin, into buffer pixels,
// all in one exact quotient. At a whole scale this is the floor of
// (p - origin) / scale; where the picture is shrunk, the pixel the renderer
// samples there. Points beyond any screen are first brought within 2^24 of
// it, which keeps them on their side and the products within 64 bits.
std::int32_t ToBuffer(std::int32_t p, std::int32_t window, std::int32_t output, std::int32_t origin,
                      std::int32_t shown, std::int32_t buffer)
{
    constexpr std::int64_t kFar = std::int64_t{1} << 24;
    if (window < 1)
        window = output;
    const std::int64_t point = std::clamp<std::int64_t>(p, -kFar, kFar);
    const std::int64_t numerator =
        ((2 * point + 1) * output - 2 * static_cast<std::int64_t>(origin) * window) * buffer;
    return Saturate(FloorDiv(numerator, 2 * static_cast<std::int64_t>(shown) * window));
}

} // namespace

void CScreen::WindowToBuffer(std::int32_t& x, std::int32_t& y) const
{
    if (!Scaled() || picture.w < 1 || picture.h < 1)
        return;
    x = ToBuffer(x, windowWidth, outputWidth, picture.x, picture.w, width);
    y = ToBuffer(y, windowHeight, outputHeight, picture.y, picture.h, height);
}

void CScreen::Shutdown()
{
    session::End();
    if (session::Headless()) {
        delete[] pixels;
        pixels = nullptr;
        g_sdl.Quit();
        return;
    }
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
