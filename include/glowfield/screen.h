#pragma once

#include <glowfield/color.h>
#include <glowfield/image.h>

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
    CColor* pixels;     // width * height, row after row; null until CreateBuffer()
    std::int32_t scale; // window pixels per buffer pixel, as opened
    bool resizable;     // the user may resize the window
    bool integerScale;  // the picture is shown at a whole multiple of its size

    // Options of Init().
    static constexpr std::uint32_t kResizable = 1; // the user may resize the window

    // Nothing yet: zero sizes, null handles and no frame buffer.
    CScreen();

    // A window of width x height pixels, as big as the frame buffer. A side
    // below 1, a scale below 1, or a window side (side x scale) above 16384,
    // the most SDL2 opens, ends the process before any SDL2 call with the
    // fatal line "Error in CScreen::Init : no window of W x H pixels at
    // scale S: <why>" and status 1.
    void Init(const char* title, std::int32_t width, std::int32_t height);
    // A window showing a width x height frame buffer with each of its pixels
    // as a block of scale x scale (nearest neighbour, no smoothing): Init("",
    // 160, 120, 4) opens 640 x 480. `width`, `height`, the drawing functions
    // and the mouse position of g_input are all in buffer pixels. With
    // kResizable the user may resize the window: the picture keeps its
    // aspect, centred between black bars, at the largest whole scale that
    // fits, or shrunk below the buffer's size when not even scale 1 fits.
    // Scale 1 without kResizable is the plain Init above. The mouse is
    // mapped into the picture as WindowToBuffer says.
    void Init(const char* title, std::int32_t width, std::int32_t height, std::int32_t scale,
              std::uint32_t options = 0);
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

    // The window's own settings, any time after Init(). Without a window
    // (headless) each does nothing and the three results are false.
    //
    // Fullscreen on the window's display, at the display's own resolution:
    // the frame buffer and drawing stay as they are, and the picture keeps
    // its aspect at the largest whole scale that fits (shrunk below that),
    // centred between black bars, the mouse mapped into it. False, with the
    // window as it was, when the system refuses.
    bool SetFullscreen(bool on);
    bool Fullscreen() const
    {
        return fullscreen;
    }
    // Present() waiting for the display's refresh; false when the renderer
    // cannot (the frame rate is then as before).
    bool SetVSync(bool on);
    void SetTitle(const char* title);
    // The window's icon, from an image of any size (the system scales it);
    // false for an empty image or one SDL2 cannot take.
    bool SetIcon(const CImage& icon);
    // The mouse cursor over the window, shown (as it starts) or hidden.
    void ShowCursor(bool shown);

    // The buffer pixel that the picture shows at window point (x, y), as
    // g_input reports the mouse in a scaled or resized window. At a whole
    // scale s that is the floor of (x - left) / s from the picture's own
    // origin, so every buffer column covers s window pixels, none widened
    // at an edge; where the picture is shrunk below the buffer's size, the
    // pixel drawn at the window pixel's centre. Over the bars the result is
    // not clamped: it is below 0 left of and above the picture and `width`
    // or `height` or more right of and below it, so a point is over the
    // picture exactly when 0 <= x < width and 0 <= y < height (a point far
    // beyond the window reads some number beyond the edge on its side).
    // The picture is where the latest Present() put it. Without a scale or
    // kResizable, window and buffer pixels are the same and nothing changes.
    void WindowToBuffer(std::int32_t& x, std::int32_t& y) const;

private:
    // Where the scaled picture is, in the renderer's output pixels, and the
    // sizes that turn window points into them.
    bool fullscreen;
    SDL_Rect picture;
    std::int32_t outputWidth;
    std::int32_t outputHeight;
    std::int32_t windowWidth;
    std::int32_t windowHeight;

    // Whether the window shows the buffer scaled into a picture of its own.
    bool Scaled() const;
    void PrepareScaledTarget();
    void FitPicture(std::int32_t outputW, std::int32_t outputH);
};

extern CScreen g_screen;
