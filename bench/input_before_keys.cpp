#include "bench/input_before_keys.h"

#include <glowfield/input.h>
#include <glowfield/sdl.h>

namespace {

std::uint8_t ButtonBit(std::uint8_t button)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        return CInput::kLeftButton;
    case SDL_BUTTON_RIGHT:
        return CInput::kRightButton;
    default:
        return 0;
    }
}

} // namespace

void UpdateBeforeKeys()
{
    CInput& in = g_input;
    in.pressed = 0;
    in.released = 0;

    SDL_Event event;
    while (g_sdl.PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            in.quit = true;
            break;
        case SDL_MOUSEBUTTONDOWN: {
            const std::uint8_t bit = ButtonBit(event.button.button);
            in.pressed |= bit;
            in.buttons |= bit;
            in.mouseX = event.button.x;
            in.mouseY = event.button.y;
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            const std::uint8_t bit = ButtonBit(event.button.button);
            in.released |= bit;
            in.buttons &= static_cast<std::uint8_t>(~bit);
            break;
        }
        case SDL_MOUSEMOTION:
            if (in.pressed == 0) {
                in.mouseX = event.motion.x;
                in.mouseY = event.motion.y;
            }
            break;
        default:
            break;
        }
    }
}
