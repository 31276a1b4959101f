#pragma once

// SDL_Events as SDL2 queues them, one builder per kind, holding the fields
// CInput reads; and InputQueueTest, a fixture that pushes a batch through
// SDL2's real queue and runs one CInput::Update over it. Header only.

#include <glowfield/input.h>
#include <glowfield/sdl.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport {

inline SDL_Event OfType(Uint32 type)
{
    SDL_Event e{};
    e.type = type;
    return e;
}

inline SDL_Event KeyEvent(Uint32 type, std::int32_t scancode, SDL_Keycode sym = 0, Uint8 repeat = 0)
{
    SDL_Event e = OfType(type);
    // Stored as a plain number: the tests give values SDL2 has no name for.
    std::memcpy(&e.key.keysym.scancode, &scancode, sizeof scancode);
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}
inline SDL_Event KeyDown(std::int32_t scancode, SDL_Keycode sym = 0)
{
    return KeyEvent(SDL_KEYDOWN, scancode, sym);
}
inline SDL_Event KeyRepeat(std::int32_t scancode)
{
    return KeyEvent(SDL_KEYDOWN, scancode, 0, 1);
}
inline SDL_Event KeyUp(std::int32_t scancode, SDL_Keycode sym = 0)
{
    return KeyEvent(SDL_KEYUP, scancode, sym);
}

// Up to the whole field: 32 bytes fill it with no terminating zero, as SDL2
// may deliver them.
inline SDL_Event TextEvent(const std::string& bytes)
{
    SDL_Event e = OfType(SDL_TEXTINPUT);
    std::memcpy(e.text.text, bytes.data(), std::min(bytes.size(), sizeof e.text.text));
    return e;
}

inline SDL_Event ButtonEvent(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event e = OfType(type);
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return e;
}
inline SDL_Event ButtonDown(Uint8 button, int x, int y)
{
    return ButtonEvent(SDL_MOUSEBUTTONDOWN, button, x, y);
}
inline SDL_Event ButtonUp(Uint8 button, int x, int y)
{
    return ButtonEvent(SDL_MOUSEBUTTONUP, button, x, y);
}

inline SDL_Event MotionEvent(int x, int y)
{
    SDL_Event e = OfType(SDL_MOUSEMOTION);
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

inline SDL_Event WheelEvent(int x, int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL)
{
    SDL_Event e = OfType(SDL_MOUSEWHEEL);
    e.wheel.x = x;
    e.wheel.y = y;
    e.wheel.direction = direction;
    return e;
}

inline SDL_Event WindowEvent(Uint8 what)
{
    SDL_Event e = OfType(SDL_WINDOWEVENT);
    e.window.event = what;
    return e;
}

// SDL2 on its video subsystem (the test's environment names the dummy
// driver, which adds no events of its own) and a fresh g_input.
class InputQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_sdl.Init(SDL_INIT_VIDEO);
        g_input = CInput();
    }
    void TearDown() override { g_sdl.Quit(); }

    // Queues a batch and runs one update over it.
    static void Update(std::vector<SDL_Event> batch)
    {
        for (SDL_Event& e : batch)
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        g_input.Update();
    }
};

} // namespace testsupport
