#include <glowfield/input.h>

#include <glowfield/sdl.h>

CInput g_input;

// Every field at its start state, the stopwatch's mark included, so any
// instance starts as the global one does.
CInput::CInput()
    : buttons(0), pressed(0), released(0), mouseX(0), mouseY(0), quit(false), timerStart(0)
{
}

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

void CInput::Update()
{
    pressed = 0;
    released = 0;

    SDL_Event event;
    while (g_sdl.PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_MOUSEBUTTONDOWN: {
            const std::uint8_t bit = ButtonBit(event.button.button);
            pressed |= bit;
            buttons |= bit;
            mouseX = event.button.x;
            mouseY = event.button.y;
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            const std::uint8_t bit = ButtonBit(event.button.button);
            released |= bit;
            buttons &= static_cast<std::uint8_t>(~bit);
            break;
        }
        case SDL_MOUSEMOTION:
            // Once a press has been seen this frame the position stays where
            // the press happened, so a click is not smeared by later motion.
            if (pressed == 0) {
                mouseX = event.motion.x;
                mouseY = event.motion.y;
            }
            break;
        default:
            break;
        }
    }
}
