#include <glowfield/gamepad.h>

#include <glowfield/sdl.h>

#include "platform/script.h"
#include "platform/session.h"

#include <algorithm>
#include <cmath>
#include <iterator>

CGamepads g_gamepads;

static_assert(CGamepads::kButtonCount <= 32, "the buttons are bits of a 32-bit word");
static_assert(static_cast<int>(CGamepads::kDpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
              "the buttons are SDL2's numbers");
static_assert(static_cast<int>(CGamepads::kRightTrigger) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
              "the axes are SDL2's numbers");

namespace {

script::PadEvent PadChange(script::PadEvent::Kind kind, int player)
{
    script::PadEvent e{};
    e.kind = kind;
    e.player = player;
    return e;
}

} // namespace

void CGamepads::Start()
{
    if (started)
        return;
    started = true;
    // A replay's pads are the script's alone: the system's are not asked.
    if (session::Replaying()) {
        TakeReplayed(true);
        // Whatever the script had plugged in before is there, held, not
        // pressed, as a real pad found now would be.
        for (Pad& pad : pads) {
            pad.pressed = 0;
            pad.released = 0;
        }
        return;
    }
    // Without it there are simply no pads.
    if (g_sdl.InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return;
    const std::int32_t count = g_sdl.NumJoysticks();
    for (std::int32_t i = 0; i < count; ++i)
        Add(i, true);
}

void CGamepads::Add(std::int32_t deviceIndex, bool present)
{
    if (!g_sdl.IsGameController(deviceIndex))
        return;
    SDL_GameController* controller = g_sdl.GameControllerOpen(deviceIndex);
    if (controller == nullptr)
        return;
    const std::int32_t instance =
        g_sdl.JoystickInstanceID(g_sdl.GameControllerGetJoystick(controller));
    // SDL2 also announces the pads that were there when Start() took them;
    // opening one again only counted it twice.
    Pad* slot = Find(instance);
    if (slot != nullptr || (slot = Find(-1)) == nullptr) {
        g_sdl.GameControllerClose(controller);
        return;
    }
    *slot = Pad();
    slot->controller = controller;
    slot->instance = instance;
    for (int b = 0; b < kButtonCount; ++b) {
        if (g_sdl.GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(b)))
            slot->held |= 1u << b;
    }
    for (int a = 0; a < kAxisCount; ++a)
        slot->axes[a] =
            g_sdl.GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(a));
    Plugged(*slot, present);
}

void CGamepads::Plugged(const Pad& pad, bool present)
{
    script::PadEvent e = PadChange(present ? script::PadEvent::kPresent : script::PadEvent::kAdded,
                                   static_cast<int>(&pad - pads));
    e.held = pad.held;
    std::copy(std::begin(pad.axes), std::end(pad.axes), e.axes);
    session::RecordPad(e);
}

void CGamepads::Remove(std::int32_t instance)
{
    Pad* pad = Find(instance);
    if (pad == nullptr)
        return;
    g_sdl.GameControllerClose(pad->controller);
    Unplug(*pad);
}

void CGamepads::Unplug(Pad& pad)
{
    session::RecordPad(PadChange(script::PadEvent::kRemoved, static_cast<int>(&pad - pads)));
    // The place is free for the next pad, but what was held is released in
    // this frame; Player() still reports the buttons' release.
    const std::uint32_t held = pad.held;
    const std::uint32_t pressed = pad.pressed;
    const std::uint32_t released = pad.released;
    pad = Pad();
    pad.pressed = pressed;
    pad.released = released | held;
}

void CGamepads::SetButton(Pad& pad, int button, bool down)
{
    script::PadEvent e =
        PadChange(down ? script::PadEvent::kButtonDown : script::PadEvent::kButtonUp,
                  static_cast<int>(&pad - pads));
    e.control = button;
    session::RecordPad(e);
    const std::uint32_t bit = 1u << button;
    if (!down) {
        if ((pad.held & bit) != 0)
            pad.released |= bit;
        pad.held &= ~bit;
    } else {
        // A second down without an up between is not a new press.
        if ((pad.held & bit) == 0)
            pad.pressed |= bit;
        pad.held |= bit;
    }
}

void CGamepads::SetAxis(Pad& pad, int axis, std::int16_t value)
{
    script::PadEvent e = PadChange(script::PadEvent::kAxis, static_cast<int>(&pad - pads));
    e.control = axis;
    e.value = value;
    session::RecordPad(e);
    pad.axes[axis] = value;
}

void CGamepads::TakeReplayed(bool starting)
{
    script::PadEvent e{};
    // The script names only places in range and pads it has plugged in.
    while (session::NextPadEvent(starting, e)) {
        Pad& pad = pads[e.player];
        switch (e.kind) {
        case script::PadEvent::kAdded:
        case script::PadEvent::kPresent:
            pad = Pad();
            pad.instance = e.player;
            pad.held = e.held;
            std::copy(std::begin(e.axes), std::end(e.axes), pad.axes);
            break;
        case script::PadEvent::kRemoved:
            Unplug(pad);
            break;
        case script::PadEvent::kButtonDown:
        case script::PadEvent::kButtonUp:
            SetButton(pad, e.control, e.kind == script::PadEvent::kButtonDown);
            break;
        case script::PadEvent::kAxis:
            SetAxis(pad, e.control, e.value);
            break;
        }
    }
}

CGamepads::Pad* CGamepads::Find(std::int32_t instance)
{
    for (Pad& pad : pads) {
        if (pad.instance == instance)
            return &pad;
    }
    return nullptr;
}

const CGamepads::Pad* CGamepads::Player(int player)
{
    Start();
    if (player < 0 || player >= kMaxPlayers)
        return nullptr;
    return &pads[player];
}

void CGamepads::BeginUpdate()
{
    for (Pad& pad : pads) {
        pad.pressed = 0;
        pad.released = 0;
    }
    TakeReplayed(false);
}

void CGamepads::HandleEvent(const SDL_Event& event)
{
    if (!started)
        return;
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        Add(event.cdevice.which, false);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        Remove(event.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        Pad* pad = Find(event.cbutton.which);
        if (pad != nullptr && event.cbutton.button < kButtonCount)
            SetButton(*pad, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        Pad* pad = Find(event.caxis.which);
        if (pad != nullptr && event.caxis.axis < kAxisCount)
            SetAxis(*pad, event.caxis.axis, event.caxis.value);
        break;
    }
    default:
        break;
    }
}

bool CGamepads::Connected(int player)
{
    const Pad* pad = Player(player);
    // A replayed pad has no controller of SDL2's.
    return pad != nullptr && pad->instance >= 0;
}

int CGamepads::Count()
{
    int n = 0;
    for (int p = 0; p < kMaxPlayers; ++p)
        n += Connected(p) ? 1 : 0;
    return n;
}

namespace {

bool Bit(std::uint32_t set, int button)
{
    return button >= CGamepads::kA && button <= CGamepads::kDpadRight && (set >> button & 1u) != 0;
}

} // namespace

bool CGamepads::ButtonHeld(int player, Button button)
{
    const Pad* pad = Player(player);
    return pad != nullptr && Bit(pad->held, button);
}

bool CGamepads::ButtonPressed(int player, Button button)
{
    const Pad* pad = Player(player);
    return pad != nullptr && Bit(pad->pressed, button);
}

bool CGamepads::ButtonReleased(int player, Button button)
{
    const Pad* pad = Player(player);
    return pad != nullptr && Bit(pad->released, button);
}

float CGamepads::AxisValue(int player, Axis axis)
{
    const Pad* pad = Player(player);
    if (pad == nullptr || pad->instance < 0 || axis < kLeftX || axis > kRightTrigger)
        return 0.0f;
    // SDL2's range is -32768 .. 32767 (triggers 0 .. 32767).
    float v = static_cast<float>(pad->axes[axis]) / 32767.0f;
    v = v < -1.0f ? -1.0f : v;
    const float size = std::fabs(v);
    if (size <= deadZone)
        return 0.0f;
    const float stretched = (size - deadZone) / (1.0f - deadZone);
    return v < 0.0f ? -stretched : stretched;
}

void CGamepads::SetDeadZone(float fraction)
{
    if (std::isnan(fraction))
        fraction = 0.2f;
    deadZone = fraction < 0.0f ? 0.0f : (fraction > 0.95f ? 0.95f : fraction);
}
