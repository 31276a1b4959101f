#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

// The one door to SDL2. The checked wrappers end the process with a single
// line on standard output when SDL2 reports a failure, so callers never see
// one; the pass-throughs hand SDL2's result back untouched.
class CSDL {
public:
    // Checked: a non-zero status or a null object is fatal.
    void Init(std::uint32_t flags);
    SDL_Window* CreateWindow(const char* title, std::int32_t x, std::int32_t y, std::int32_t w,
                             std::int32_t h, std::uint32_t flags);
    SDL_Renderer* CreateRenderer(SDL_Window* window, std::int32_t index, std::uint32_t flags);
    void SetRenderDrawColor(SDL_Renderer* renderer, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                            std::uint8_t a);
    void RenderClear(SDL_Renderer* renderer);
    SDL_Texture* CreateTexture(SDL_Renderer* renderer, std::uint32_t format, std::int32_t access,
                               std::int32_t w, std::int32_t h);
    void UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels,
                       std::int32_t pitch);
    void RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                    const SDL_Rect* dst);
    // For windows that show the frame buffer scaled up (CScreen::Init with a
    // scale or kResizable).
    void GetRendererOutputSize(SDL_Renderer* renderer, std::int32_t* w, std::int32_t* h);
    void SetTextureScaleMode(SDL_Texture* texture, SDL_ScaleMode mode);

    // Unchecked pass-throughs.
    void DestroyWindow(SDL_Window* window);
    void DestroyRenderer(SDL_Renderer* renderer);
    void DestroyTexture(SDL_Texture* texture);
    void Quit();
    void Delay(std::uint32_t ms);
    std::int32_t PollEvent(SDL_Event* event);
    void RenderPresent(SDL_Renderer* renderer);
    std::uint64_t GetPerformanceCounter();
    std::uint64_t GetPerformanceFrequency();
    void GetWindowSize(SDL_Window* window, std::int32_t* w, std::int32_t* h);
    // For the window's own settings (CScreen::SetFullscreen and the rest):
    // a refusal is a result the caller reads, not a failure.
    std::int32_t SetWindowFullscreen(SDL_Window* window, std::uint32_t flags);
    std::int32_t RenderSetVSync(SDL_Renderer* renderer, std::int32_t vsync);
    void SetWindowTitle(SDL_Window* window, const char* title);
    SDL_Surface* CreateRGBSurfaceWithFormatFrom(void* pixels, std::int32_t w, std::int32_t h,
                                                std::int32_t depth, std::int32_t pitch,
                                                std::uint32_t format);
    void SetWindowIcon(SDL_Window* window, SDL_Surface* icon);
    void FreeSurface(SDL_Surface* surface);
    std::int32_t ShowCursor(std::int32_t toggle);
    const char* GetCurrentVideoDriver();
    const char* GetHint(const char* name);
    bool SetHint(const char* name, const char* value);
    bool IsTextInputActive();
    void StartTextInput();
    // Sound and gamepads start only when a game first uses them; their
    // failures are not fatal (a game runs on silent, or without gamepads),
    // so these are not checked here.
    // The folder the program runs from, ending in its separator ("" when
    // SDL2 cannot tell), for files installed beside it. SDL2's copy is
    // freed here.
    std::string GetBasePath();
    std::int32_t InitSubSystem(std::uint32_t flags);
    void QuitSubSystem(std::uint32_t flags);
    const char* GetError();
    SDL_RWops* RWFromConstMem(const void* memory, std::int32_t size);
    std::int32_t NumJoysticks();
    bool IsGameController(std::int32_t index);
    SDL_GameController* GameControllerOpen(std::int32_t index);
    void GameControllerClose(SDL_GameController* controller);
    SDL_Joystick* GameControllerGetJoystick(SDL_GameController* controller);
    std::int32_t JoystickInstanceID(SDL_Joystick* joystick);
    std::int16_t GameControllerGetAxis(SDL_GameController* controller, SDL_GameControllerAxis axis);
    bool GameControllerGetButton(SDL_GameController* controller, SDL_GameControllerButton button);

    // Prints "Error in <name> : <SDL2's error text>" and exits with status 1.
    [[noreturn]] void Fatal(const char* name);
    // The same line with a text of our own in place of SDL2's.
    [[noreturn]] void Fatal(const char* name, const char* text);
};

extern CSDL g_sdl;
