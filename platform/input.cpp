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
      buttonsHeld(0), buttonsPressed(0), buttonsReleased(0), pointerX(0), pointerY(0), deltaX(0),
      deltaY(0), moved(false), wheelX(0), wheelY(0), keysHeld(), keysPressed(), keysReleased(),
      keyPresses(), keyRepeats(), keyCodes(), text(), textLength(0), textStarted(false), events(),
      eventCount(0), eventsDropped(false), clock()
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

// Any of the three buttons the members read.
std::uint8_t AnyButtonBit(std::uint8_t button)
{
    return button == SDL_BUTTON_MIDDLE ? CInput::kMiddleButton : ButtonBit(button);
}

std::int32_t Difference(std::int32_t to, std::int32_t from)
{
    const std::int64_t d = static_cast<std::int64_t>(to) - from;
    if (d > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (d < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(d);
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
    buttonsPressed = 0;
    buttonsReleased = 0;
    const std::int32_t startX = pointerX;
    const std::int32_t startY = pointerY;
    moved = false;
    eventCount = 0;
    eventsDropped = false;
    std::memset(keyRepeats, 0, sizeof keyRepeats);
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
            const std::uint8_t any = AnyButtonBit(event.button.button);
            buttonsPressed |= any;
            buttonsHeld |= any;
            mouseX = event.button.x;
            mouseY = event.button.y;
            AddButton(Event::kButtonDown, any, event.button.x, event.button.y);
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            const std::uint8_t bit = ButtonBit(event.button.button);
            released |= bit;
            buttons &= static_cast<std::uint8_t>(~bit);
            const std::uint8_t any = AnyButtonBit(event.button.button);
            buttonsReleased |= any;
            buttonsHeld &= static_cast<std::uint8_t>(~any);
            AddButton(Event::kButtonUp, any, event.button.x, event.button.y);
            break;
        }
        case SDL_MOUSEMOTION:
            // Once a press has been seen this frame the position stays where
            // the press happened, so a click is not smeared by later motion.
            if (pressed == 0) {
                mouseX = event.motion.x;
                mouseY = event.motion.y;
            }
            if (event.motion.x != pointerX || event.motion.y != pointerY)
                moved = true;
            pointerX = event.motion.x;
            pointerY = event.motion.y;
            if (Event* e = AddEvent(Event::kMotion)) {
                e->x = pointerX;
                e->y = pointerY;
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
            } else if (keyRepeats[k] < 255) {
                ++keyRepeats[k];
            }
            keysHeld[k / 64] |= bit;
            if (Event* e = AddEvent(Event::kKeyDown)) {
                e->key = key;
                e->repeat = event.key.repeat != 0;
            }
            break;
        }
        case SDL_TEXTINPUT:
            textLength = AppendUtf8(text, textLength, kTextCapacity, event.text.text,
                                    sizeof event.text.text, textFull);
            AddText(event.text.text, sizeof event.text.text);
            break;
        case SDL_WINDOWEVENT:
            // Keys released while another window has the keyboard are never
            // reported, so keys held now count as released.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                for (int w = 0; w < kKeyWords; ++w) {
                    keysReleased[w] |= keysHeld[w];
                    keysHeld[w] = 0;
                }
                // Nor are buttons released there; the fields keep their
                // own rule, the members see the release.
                buttonsReleased |= buttonsHeld;
                buttonsHeld = 0;
            }
            break;
        default:
            g_gamepads.HandleEvent(event);
            break;
        }
    }
    deltaX = Difference(pointerX, startX);
    deltaY = Difference(pointerY, startY);
}

CInput::Event* CInput::AddEvent(Event::Type type)
{
    if (eventCount == kEventCapacity) {
        eventsDropped = true;
        return nullptr;
    }
    Event& e = events[eventCount++];
    e = Event{};
    e.type = type;
    return &e;
}

void CInput::AddButton(Event::Type type, std::uint8_t bit, std::int32_t x, std::int32_t y)
{
    // Buttons beyond the three have no bit to report.
    if (bit == 0)
        return;
    if (Event* e = AddEvent(type)) {
        e->button = bit;
        e->x = x;
        e->y = y;
    }
}

void CInput::AddText(const char* typed, std::size_t size)
{
    // As TextTyped() has it (U+FFFD for bytes that are not UTF-8), then
    // one event a character.
    char clean[sizeof(SDL_TextInputEvent::text) * 3 + 1];
    bool full = false;
    const std::int32_t n =
        AppendUtf8(clean, 0, static_cast<std::int32_t>(sizeof clean), typed, size, full);
    const auto* s = reinterpret_cast<const unsigned char*>(clean);
    std::int32_t i = 0;
    while (i < n) {
        const int length = Utf8Sequence(s + i, static_cast<std::size_t>(n - i));
        Event* e = AddEvent(Event::kText);
        if (e == nullptr)
            return;
        std::memcpy(e->text, clean + i, static_cast<std::size_t>(length));
        i += length;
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
