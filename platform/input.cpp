#include <glowfield/input.h>

#include <glowfield/gamepad.h>
#include <glowfield/sdl.h>

#include "platform/session.h"
#include "platform/utf8.h"

#include <cstring>
#include <limits>

CInput g_input;

// Every field at its start state, the stopwatch's mark included, so any
// instance starts as the global one does.
CInput::CInput()
    : buttons(0), pressed(0), released(0), mouseX(0), mouseY(0), quit(false), timerStart(0),
      extraButtons(0), extraPressed(0), extraReleased(0), wheelX(0), wheelY(0), keysHeld(),
      keysPressed(), keysReleased(), keyPresses(), keyCodes(), text(), textLength(0),
      textStarted(false), clock()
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

std::uint8_t ExtraButtonBit(std::uint8_t button)
{
    return button == SDL_BUTTON_MIDDLE ? CInput::kMiddleButton : 0;
}

// Wheel steps add up within a frame; a flood of huge pushed values stops at
// the ends of the range instead of wrapping.
std::int32_t AddSteps(std::int32_t sum, std::int64_t steps)
{
    const std::int64_t total = sum + steps;
    if (total > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (total < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(total);
}

constexpr int kKeyWords = CInput::kKeyCount / 64;

} // namespace

void CInput::Update()
{
    pressed = 0;
    released = 0;
    extraPressed = 0;
    extraReleased = 0;
    wheelX = 0;
    wheelY = 0;
    std::memset(keysPressed, 0, sizeof keysPressed);
    std::memset(keysReleased, 0, sizeof keysReleased);
    std::memset(keyPresses, 0, sizeof keyPresses);
    textLength = 0;
    text[0] = '\0';

    bool textFull = false;
    g_gamepads.BeginUpdate();

    // SDL2's queue, or in a replay the script's events of this frame.
    SDL_Event event;
    session::BeginUpdate();
    while (session::NextEvent(event)) {
        switch (event.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_MOUSEBUTTONDOWN: {
            const std::uint8_t bit = ButtonBit(event.button.button);
            pressed |= bit;
            buttons |= bit;
            const std::uint8_t extra = ExtraButtonBit(event.button.button);
            extraPressed |= extra;
            extraButtons |= extra;
            mouseX = event.button.x;
            mouseY = event.button.y;
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            const std::uint8_t bit = ButtonBit(event.button.button);
            released |= bit;
            buttons &= static_cast<std::uint8_t>(~bit);
            const std::uint8_t extra = ExtraButtonBit(event.button.button);
            extraReleased |= extra;
            extraButtons &= static_cast<std::uint8_t>(~extra);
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
        case SDL_MOUSEWHEEL: {
            // A flipped wheel (natural scrolling) reports its steps the other
            // way round; callers always get "up" and "right" as positive.
            const std::int64_t sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            wheelX = AddSteps(wheelX, sign * event.wheel.x);
            wheelY = AddSteps(wheelY, sign * event.wheel.y);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Unknown keys (0) and numbers beyond the table are not keys
            // anyone can ask for.
            // Read as a plain number: a pushed event may hold any value,
            // not only the scancodes SDL2 names.
            std::int32_t key = 0;
            static_assert(sizeof key == sizeof event.key.keysym.scancode, "scancodes are 32-bit");
            std::memcpy(&key, &event.key.keysym.scancode, sizeof key);
            if (key <= SDL_SCANCODE_UNKNOWN || key >= kKeyCount)
                break;
            const auto k = static_cast<std::uint32_t>(key);
            const std::uint64_t bit = std::uint64_t{1} << (k % 64);
            if (event.type == SDL_KEYUP) {
                keysHeld[k / 64] &= ~bit;
                keysReleased[k / 64] |= bit;
                break;
            }
            // A repeat is the OS typing the held key again, not a new press;
            // it still says the key is down (after the window had lost the
            // keyboard, say).
            if (event.key.repeat == 0 || (keysHeld[k / 64] & bit) == 0)
                keyCodes[k] = event.key.keysym.sym;
            if (event.key.repeat == 0) {
                keysPressed[k / 64] |= bit;
                if (keyPresses[k] < 255)
                    ++keyPresses[k];
            }
            keysHeld[k / 64] |= bit;
            break;
        }
        case SDL_TEXTINPUT:
            textLength = AppendUtf8(text, textLength, kTextCapacity, event.text.text,
                                    sizeof event.text.text, textFull);
            break;
        case SDL_WINDOWEVENT:
            // Keys released while another window has the keyboard are never
            // reported, so keys held now count as released.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                for (int w = 0; w < kKeyWords; ++w) {
                    keysReleased[w] |= keysHeld[w];
                    keysHeld[w] = 0;
                }
            }
            break;
        default:
            g_gamepads.HandleEvent(event);
            break;
        }
    }
}

bool CInput::AnyKeyWithCode(const std::uint64_t* set, std::int32_t code) const
{
    for (int w = 0; w < kKeyWords; ++w) {
        for (std::uint64_t bits = set[w]; bits != 0; bits &= bits - 1) {
            int bit = 0;
            while ((bits >> bit & 1u) == 0)
                ++bit;
            if (keyCodes[w * 64 + bit] == code)
                return true;
        }
    }
    return false;
}

const char* CInput::TextTyped()
{
    if (!textStarted) {
        // SDL2 starts text input with the video subsystem on desktops and
        // the web; this covers any platform where it does not.
        textStarted = true;
        // Headless there is no window to type into, nor video to ask.
        if (!session::Headless() && !g_sdl.IsTextInputActive())
            g_sdl.StartTextInput();
    }
    return text;
}

void CInput::StartTimer()
{
    timerStart = clock.Now();
}

float CInput::ElapsedMs() const
{
    return clock.MsSince(timerStart);
}

void CInput::Delay(std::uint32_t ms)
{
    clock.Delay(ms);
}
