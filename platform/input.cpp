#include "platform/input.h"

#include "platform/sdl.h"
#include "platform/stopwatch.h"

CInput g_input;

// timerStart is the stopwatch's and is left alone here; the global instance
// has it zeroed by static storage.
CInput::CInput() : buttons(0), pressed(0), released(0), mouseX(0), mouseY(0), quit(false) {}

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

void CInput::StartTimer()
{
    timerStart = g_sdl.GetPerformanceCounter();
}

float CInput::ElapsedMs() const
{
    // Counter first, then the frequency, asked afresh every time.
    const std::uint64_t now = g_sdl.GetPerformanceCounter();
    const std::uint64_t frequency = g_sdl.GetPerformanceFrequency();
    return CountsToMs(timerStart, now, frequency);
}

void CInput::Delay(std::uint32_t ms)
{
    g_sdl.Delay(ms);
}
