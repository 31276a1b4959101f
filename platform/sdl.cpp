#include <glowfield/sdl.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <stdlib.h>
#endif

CSDL g_sdl;

namespace {

// SDL2's video drivers that show nothing on any screen.
bool IsHeadless(const char* driver)
{
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

bool EqualNoCase(const char* a, const char* b, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Whether `driver` is one of the names in SDL_VIDEODRIVER's comma-separated
// list, compared without case as SDL2 itself compares them.
bool IsRequested(const char* list, const char* driver)
{
    if (list == nullptr)
        return false;
    const std::size_t length = std::strlen(driver);
    for (const char* name = list;;) {
        const std::size_t n = std::strcspn(name, ",");
        if (n == length && EqualNoCase(name, driver, n))
            return true;
        if (name[n] == '\0')
            return false;
        name += n + 1;
    }
}

} // namespace

void CSDL::Fatal(const char* name)
{
    Fatal(name, SDL_GetError());
}

void CSDL::Fatal(const char* name, const char* text)
{
    // Nothing is released on purpose: the process is going away and SDL2's
    // state may be what failed.
    std::printf("Error in %s : %s\n", name, text);
    std::exit(1);
}

void CSDL::Init(std::uint32_t flags)
{
#ifdef __EMSCRIPTEN__
    // RenderPresent hands control back to the browser once a frame. SDL
    // would pause again inside every buffer swap, and each pause waits for a
    // turn of the browser's timers (about 4 ms), so SDL's own pauses are off.
    // They must be: the build lets Asyncify pause only in direct calls (see
    // cmake/GlowfieldWeb.cmake), and SDL's would come through its renderer's
    // function pointers.
    setenv("SDL_EMSCRIPTEN_ASYNCIFY", "0", 1);
#endif
    if (SDL_Init(flags) != 0)
        Fatal("CSDL::Init");
    // With no display to open, SDL2 quietly settles for a driver without a
    // screen, and the program would then run unseen until killed. Only a user
    // who names such a driver gets one.
    if ((flags & SDL_INIT_VIDEO) == 0)
        return;
    const char* driver = GetCurrentVideoDriver();
    if (driver != nullptr && IsHeadless(driver) &&
        !IsRequested(GetHint(SDL_HINT_VIDEODRIVER), driver))
        Fatal("CSDL::Init", "no display to open the window on; set DISPLAY or WAYLAND_DISPLAY, "
                            "or run under xvfb-run");
}

SDL_Window* CSDL::CreateWindow(const char* title, std::int32_t x, std::int32_t y, std::int32_t w,
                               std::int32_t h, std::uint32_t flags)
{
    SDL_Window* window = SDL_CreateWindow(title, x, y, w, h, flags);
    if (window == nullptr)
        Fatal("CSDL::CreateWindow");
    return window;
}

SDL_Renderer* CSDL::CreateRenderer(SDL_Window* window, std::int32_t index, std::uint32_t flags)
{
    SDL_Renderer* renderer = SDL_CreateRenderer(window, index, flags);
    if (renderer == nullptr)
        Fatal("CSDL::CreateRenderer");
    return renderer;
}

void CSDL::SetRenderDrawColor(SDL_Renderer* renderer, std::uint8_t r, std::uint8_t g,
                              std::uint8_t b, std::uint8_t a)
{
    if (SDL_SetRenderDrawColor(renderer, r, g, b, a) != 0)
        Fatal("CSDL::SetRenderDrawColor");
}

void CSDL::RenderClear(SDL_Renderer* renderer)
{
    if (SDL_RenderClear(renderer) != 0)
        Fatal("CSDL::RenderClear");
}

SDL_Texture* CSDL::CreateTexture(SDL_Renderer* renderer, std::uint32_t format, std::int32_t access,
                                 std::int32_t w, std::int32_t h)
{
    SDL_Texture* texture = SDL_CreateTexture(renderer, format, access, w, h);
    if (texture == nullptr)
        Fatal("CSDL::CreateTexture");
    return texture;
}

void CSDL::UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels,
                         std::int32_t pitch)
{
    if (SDL_UpdateTexture(texture, rect, pixels, pitch) != 0)
        Fatal("CSDL::UpdateTexture");
}

void CSDL::RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                      const SDL_Rect* dst)
{
    if (SDL_RenderCopy(renderer, texture, src, dst) != 0)
        Fatal("CSDL::RenderCopy");
}

void CSDL::GetRendererOutputSize(SDL_Renderer* renderer, std::int32_t* w, std::int32_t* h)
{
    if (SDL_GetRendererOutputSize(renderer, w, h) != 0)
        Fatal("CSDL::GetRendererOutputSize");
}

void CSDL::SetTextureScaleMode(SDL_Texture* texture, SDL_ScaleMode mode)
{
    if (SDL_SetTextureScaleMode(texture, mode) != 0)
        Fatal("CSDL::SetTextureScaleMode");
}

void CSDL::DestroyWindow(SDL_Window* window)
{
    SDL_DestroyWindow(window);
}

void CSDL::DestroyRenderer(SDL_Renderer* renderer)
{
    SDL_DestroyRenderer(renderer);
}

void CSDL::DestroyTexture(SDL_Texture* texture)
{
    SDL_DestroyTexture(texture);
}

void CSDL::Quit()
{
    SDL_Quit();
}

void CSDL::Delay(std::uint32_t ms)
{
#ifdef __EMSCRIPTEN__
    // Without SDL's pauses SDL_Delay would spin; this waits on the browser's
    // timer and lets the page run meanwhile.
    emscripten_sleep(ms);
#else
    SDL_Delay(ms);
#endif
}

std::int32_t CSDL::PollEvent(SDL_Event* event)
{
    return SDL_PollEvent(event);
}

void CSDL::RenderPresent(SDL_Renderer* renderer)
{
    SDL_RenderPresent(renderer);
#ifdef __EMSCRIPTEN__
    // A browser page shows nothing and handles no input until the script
    // returns to it, and the frame loop never returns. Under Asyncify a
    // zero-length sleep unwinds the loop to the browser and resumes it on the
    // next turn of its event loop, so the loop (and every program on this
    // framework) stays as it is on the desktop. This is the one pause per
    // frame, right after the frame has been presented.
    emscripten_sleep(0);
#endif
}

std::uint64_t CSDL::GetPerformanceCounter()
{
    return SDL_GetPerformanceCounter();
}

std::uint64_t CSDL::GetPerformanceFrequency()
{
    return SDL_GetPerformanceFrequency();
}

void CSDL::GetWindowSize(SDL_Window* window, std::int32_t* w, std::int32_t* h)
{
    SDL_GetWindowSize(window, w, h);
}

std::int32_t CSDL::SetWindowFullscreen(SDL_Window* window, std::uint32_t flags)
{
    return SDL_SetWindowFullscreen(window, flags);
}

std::int32_t CSDL::RenderSetVSync(SDL_Renderer* renderer, std::int32_t vsync)
{
    return SDL_RenderSetVSync(renderer, vsync);
}

void CSDL::SetWindowTitle(SDL_Window* window, const char* title)
{
    SDL_SetWindowTitle(window, title);
}

SDL_Surface* CSDL::CreateRGBSurfaceWithFormatFrom(void* pixels, std::int32_t w, std::int32_t h,
                                                  std::int32_t depth, std::int32_t pitch,
                                                  std::uint32_t format)
{
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, depth, pitch, format);
}

void CSDL::SetWindowIcon(SDL_Window* window, SDL_Surface* icon)
{
    SDL_SetWindowIcon(window, icon);
}

void CSDL::FreeSurface(SDL_Surface* surface)
{
    SDL_FreeSurface(surface);
}

std::int32_t CSDL::ShowCursor(std::int32_t toggle)
{
    return SDL_ShowCursor(toggle);
}

const char* CSDL::GetCurrentVideoDriver()
{
    return SDL_GetCurrentVideoDriver();
}

const char* CSDL::GetHint(const char* name)
{
    return SDL_GetHint(name);
}

bool CSDL::SetHint(const char* name, const char* value)
{
    return SDL_SetHint(name, value) == SDL_TRUE;
}

bool CSDL::IsTextInputActive()
{
    return SDL_IsTextInputActive() == SDL_TRUE;
}

void CSDL::StartTextInput()
{
    SDL_StartTextInput();
}

std::string CSDL::GetBasePath()
{
    char* path = SDL_GetBasePath();
    if (path == nullptr)
        return std::string();
    std::string copy = path;
    SDL_free(path);
    return copy;
}

std::int32_t CSDL::InitSubSystem(std::uint32_t flags)
{
    return SDL_InitSubSystem(flags);
}

void CSDL::QuitSubSystem(std::uint32_t flags)
{
    SDL_QuitSubSystem(flags);
}

const char* CSDL::GetError()
{
    return SDL_GetError();
}

SDL_RWops* CSDL::RWFromConstMem(const void* memory, std::int32_t size)
{
    return SDL_RWFromConstMem(memory, size);
}

std::int32_t CSDL::NumJoysticks()
{
    return SDL_NumJoysticks();
}

bool CSDL::IsGameController(std::int32_t index)
{
    return SDL_IsGameController(index) == SDL_TRUE;
}

SDL_GameController* CSDL::GameControllerOpen(std::int32_t index)
{
    return SDL_GameControllerOpen(index);
}

void CSDL::GameControllerClose(SDL_GameController* controller)
{
    SDL_GameControllerClose(controller);
}

SDL_Joystick* CSDL::GameControllerGetJoystick(SDL_GameController* controller)
{
    return SDL_GameControllerGetJoystick(controller);
}

std::int32_t CSDL::JoystickInstanceID(SDL_Joystick* joystick)
{
    return SDL_JoystickInstanceID(joystick);
}

std::int16_t CSDL::GameControllerGetAxis(SDL_GameController* controller,
                                         SDL_GameControllerAxis axis)
{
    return SDL_GameControllerGetAxis(controller, axis);
}

bool CSDL::GameControllerGetButton(SDL_GameController* controller, SDL_GameControllerButton button)
{
    return SDL_GameControllerGetButton(controller, button) != 0;
}
